#include "Sorrelby/views/editor/EventEditorState.h"

#include <QJSEngine>

#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

EventEditorSheet* EventEditorStates::forOpenSheet() const {
  AppModel* model = sharedAppModel();
  AppServices* services = sharedServices();
  if (!model || !services || !model->eventSheet()) return nullptr;
  auto* state = new EventEditorSheet(*model, services->calendar(), services->clock(), *model->eventSheet());
  QJSEngine::setObjectOwnership(state, QJSEngine::JavaScriptOwnership);
  return state;
}

}  // namespace sorrelby
