#include "Sorrelby/views/detail/DetailStates.h"

#include <QJSEngine>

#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

ChooseDayState* DetailStates::chooseDay(const QString& trackerId) const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  if (!model) return nullptr;
  const auto entry = model->entry(trackerId.toStdString());
  if (!entry) return nullptr;
  auto* state = new ChooseDayState(*model, *entry);
  QJSEngine::setObjectOwnership(state, QJSEngine::JavaScriptOwnership);
  return state;
}

}  // namespace sorrelby
