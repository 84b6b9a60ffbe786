#include "Sorrelby/views/todo/TodoRows.h"

#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

TodoRows::TodoRows(QObject* parent)
    : TodoListModel(sharedAppModel(), sharedServices() ? &sharedServices()->syncStatus() : nullptr, parent) {}

bool TodoRows::hintDelete(const QString& trackerId) {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  if (model == nullptr || trackerId.isEmpty()) return false;
  const auto found = model->entry(trackerId.toStdString());
  if (!found) return false;
  model->showToast(formatDeleteThingHint(found->tracker.title), std::nullopt, AppModel::Toast::Button::none);
  return true;
}

}  // namespace sorrelby
