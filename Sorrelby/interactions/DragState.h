#pragma once
// The drag state of the model around a drag of a thing or a done item: written as a
// drag starts, read and cleared by the drop target that takes it, cleared when the
// drag ends. The drag carries only the tracker id as plain text.

#include <functional>
#include <optional>
#include <string>

namespace sorrelby {

class AppModel;
class MainExecutor;

struct DragState {
  // What a drop target learns of a drop it took, read at the moment of the drop.
  struct Drop {
    std::string trackerId;
    bool fromPanel = false;
    std::optional<std::string> doneId;
  };
  using Handler = std::function<void(const Drop&)>;

  // A thing can be dragged onto the week: a time grid is shown, the listing has it
  // and its offers hold a week drop. Otherwise a drag attempt explains why not.
  static bool canDragThing(AppModel& model, const std::string& trackerId);
  // A thing's drag starts (from the pile when `fromPanel`): its id, where it comes
  // from, and no done item.
  static void startThing(AppModel& model, const std::string& trackerId, bool fromPanel);
  // A done item's drag starts: its thing, not from the pile, its occurrence.
  static void startDone(AppModel& model, const std::string& trackerId, const std::string& occurrenceId);
  // A drop of this app's drag: refused (false) while no drag of this app goes on or
  // without text; otherwise taken (true), the dragged id cleared, and, when the text
  // is that id, `handler` posted to `main` so that it runs after the drop has
  // returned. A text that is not the id is taken and runs nothing.
  static bool acceptTrackerDrop(AppModel& model, MainExecutor& main, bool hasText, const std::string& text,
                                Handler handler);
  // A drag started here ended, dropped or not: the three fields are cleared, so that a
  // later drop of another program's text is refused.
  static void ended(AppModel& model);
};

}  // namespace sorrelby
