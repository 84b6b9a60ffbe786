#pragma once
// The pile panel's decisions, as plain functions over the model: the ids its keys walk,
// the thing they act on, the walk itself, the answers to Down, Up, Return and Space,
// and where the list scrolls after a change of the model. PilePanel.qml forwards its
// keys and follows the scroll answers.

#include <optional>
#include <string>
#include <vector>

namespace sorrelby {

class AppModel;

namespace PilePanel {

// The tracker ids of the current view's rows, group after group in the estimated view;
// none in the done view (whose keys walk the done items).
std::vector<std::string> orderedIds(AppModel& model);

// The thing the keys act on: the chosen thing (or, without one, the highlighted thing)
// when the current view lists it; otherwise the highlighted thing.
std::optional<std::string> currentId(AppModel& model);

// One step forward (+1) or back (-1), held within the rows, never wrapping: the done
// item chosen in the done view, the thing chosen in the others; from no current row,
// the first. False (the key goes on) when the view has no row.
bool walk(AppModel& model, int step);

enum class Key { down, up, enter, space };

// A key while the panel has the keyboard: true when it was handled. Return opens the
// current thing; Space flips its bookmark when it offers one.
bool handleKey(AppModel& model, Key key);

// The row the list scrolls to: the chosen thing, or in the done view the chosen
// thing's done item as the pile shows it.
std::optional<std::string> scrollTarget(AppModel& model);

// What the list does after a change: scroll to a row (to the top of the list, or only
// into sight), and whether the panel takes the keyboard.
struct Reaction {
  std::optional<std::string> scrollTo;
  bool toTop = false;
  bool focuses = false;
  friend bool operator==(const Reaction&, const Reaction&) = default;
};

// The chosen thing became a thing: its row (to the top, but only into sight in the done
// view), and the keyboard in any case.
Reaction chosenThingChanged(AppModel& model);
// The view changed: the scroll target, once the new rows exist (the same placement).
Reaction panelViewChanged(AppModel& model);
// The chosen done item changed while the done view shows: into sight, and the keyboard.
Reaction chosenDoneItemChanged(AppModel& model);
// A change to follow: its thing, into sight; first, when the current view does not
// list it, the pile switches to a view that does (AppModel::showFollowedInPile).
Reaction followedChangeChanged(AppModel& model);

}  // namespace PilePanel
}  // namespace sorrelby
