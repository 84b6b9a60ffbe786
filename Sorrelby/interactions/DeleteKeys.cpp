#include "Sorrelby/interactions/DeleteKeys.h"

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

void DeleteKeys::apply(AppModel& model, Decision decision) {
  switch (decision) {
    case Decision::pass:
      return;
    case Decision::clear:
      model.setSelection(std::nullopt);
      model.setChosenTrackerId(std::nullopt);
      return;
    case Decision::remove:
      deleteOrHint(model);
      return;
  }
}

void DeleteKeys::deleteOrHint(AppModel& model) {
  if (!model.deleteSelection()) model.hintForSelection();
}

}  // namespace sorrelby
