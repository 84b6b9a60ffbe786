#include "Sorrelby/interactions/DragState.h"

#include <utility>

#include "Sorrelby/model/AppModel.h"
#include "core/layout/Offers.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

bool DragState::canDragThing(AppModel& model, const std::string& trackerId) {
  if (!model.hasTimeGrid()) return false;
  const auto found = model.entry(trackerId);
  return found && Engine::offers(found->cycle, found->tracker.rule).weekDrop.has_value();
}

void DragState::startThing(AppModel& model, const std::string& trackerId, bool fromPanel) {
  model.setDraggingTrackerId(trackerId);
  model.setDragsFromPanel(fromPanel);
  model.setDraggingDoneId(std::nullopt);
}

void DragState::startDone(AppModel& model, const std::string& trackerId, const std::string& occurrenceId) {
  model.setDraggingTrackerId(trackerId);
  model.setDragsFromPanel(false);
  model.setDraggingDoneId(occurrenceId);
}

bool DragState::acceptTrackerDrop(AppModel& model, MainExecutor& main, bool hasText, const std::string& text,
                                  Handler handler) {
  const std::optional<std::string> id = model.draggingTrackerId();
  if (!id || !hasText) return false;
  Drop drop{*id, model.dragsFromPanel(), model.draggingDoneId()};
  model.setDraggingTrackerId(std::nullopt);
  if (text != *id || !handler) return true;
  main.post([handler = std::move(handler), drop = std::move(drop)] { handler(drop); });
  return true;
}

void DragState::ended(AppModel& model) {
  model.setDraggingTrackerId(std::nullopt);
  model.setDragsFromPanel(false);
  model.setDraggingDoneId(std::nullopt);
}

}  // namespace sorrelby
