#include "Sorrelby/views/editor/EventEditorState.h"

#include <QJSEngine>

#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

EventEditorSheet* EventEditorStates::forOpenSheet() const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  if (!model || !model->eventSheet()) return nullptr;
  auto* state = new EventEditorSheet(*model, *model->eventSheet());
  QJSEngine::setObjectOwnership(state, QJSEngine::JavaScriptOwnership);
  return state;
}

}  // namespace sorrelby
