// The model's part of the end of a run: the whole state written to the book before
// the program goes.

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/store/BookDatabase.h"
#include "Sorrelby/store/StateStore.h"

namespace sorrelby {

std::optional<BookDatabase::Failure> AppModel::saveBeforeQuit() {
  // On the book's queue, waited for.
  std::optional<BookDatabase::Failure> failure = stateStore_.database().writeBook(state_);
  if (!failure) stateStore_.setLastSavedAt(commitStamp());
  return failure;
}

}  // namespace sorrelby
