// What the item interactions need of the model: the open-sheet answer told once at
// each change.

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

void AppModel::watchOpenSheet() {
  openSheetTold_ = hasOpenSheet();
  const auto follow = [this] {
    const bool open = hasOpenSheet();
    if (open == openSheetTold_) return;
    openSheetTold_ = open;
    emit hasOpenSheetChanged();
  };
  for (auto signal : {&AppModel::selectedTrackerIdChanged, &AppModel::isAddingChanged, &AppModel::eventSheetChanged,
                      &AppModel::pendingEventMoveChanged, &AppModel::isArticleOpenChanged,
                      &AppModel::isContactSheetOpenChanged, &AppModel::isTypesSheetOpenChanged,
                      &AppModel::pendingMoveChanged, &AppModel::pendingPlaceChanged, &AppModel::pendingReplanChanged}) {
    connect(this, signal, this, follow);
  }
}

}  // namespace sorrelby
