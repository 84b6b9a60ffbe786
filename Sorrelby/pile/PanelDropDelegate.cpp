#include "Sorrelby/pile/PanelDropDelegate.h"

#include <QPointer>

#include "Sorrelby/interactions/DragState.h"
#include "Sorrelby/model/AppModel.h"

namespace sorrelby::PanelDropDelegate {

std::optional<PanelDrop> currentDrop(AppModel& model) {
  if (model.dragsFromPanel()) return std::nullopt;
  if (model.draggingDoneId()) return PanelDrop::notDone;
  const auto entry = model.entry(model.draggingTrackerId());
  if (!entry) return std::nullopt;
  return Engine::offers(entry->cycle, entry->tracker.rule).panelDrop;
}

bool perform(AppModel& model, MainExecutor& main, bool hasText, const std::string& text) {
  if (!currentDrop(model)) return false;
  QPointer<AppModel> weak(&model);
  if (const std::optional<std::string> doneId = model.draggingDoneId()) {
    model.setDraggingDoneId(std::nullopt);
    return DragState::acceptTrackerDrop(model, main, hasText, text, [weak, id = *doneId](const DragState::Drop&) {
      if (weak) weak->dropDoneOnPile(id);
    });
  }
  return DragState::acceptTrackerDrop(model, main, hasText, text, [weak](const DragState::Drop& drop) {
    if (weak) weak->takeBackBooking(drop.trackerId);
  });
}

}  // namespace sorrelby::PanelDropDelegate
