#include "Sorrelby/editor/TypesSheetRequests.h"

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

static_assert(TypesSheetRequests::NewCategory == int(TypesSheetMode::newCategory) &&
              TypesSheetRequests::ManageCategories == int(TypesSheetMode::manage));

TypesSheetRequests::TypesSheetRequests(AppModel& model, QObject* parent) : QObject(parent), model_(&model) {
  model.setTypesSheetOpen(false);
}

void TypesSheetRequests::setMode(std::optional<TypesSheetMode> mode) {
  if (mode == mode_) return;
  mode_ = mode;
  if (model_) model_->setTypesSheetOpen(mode_.has_value());
  emit sheetChanged();
}

TypesSheetRequests::Sheet TypesSheetRequests::sheet() const noexcept {
  return mode_ ? static_cast<Sheet>(*mode_) : NoTypesSheet;
}

void TypesSheetRequests::open(Sheet sheet) {
  if (sheet == NewCategory || sheet == ManageCategories) setMode(static_cast<TypesSheetMode>(sheet));
}

}  // namespace sorrelby
