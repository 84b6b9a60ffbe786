#include "Sorrelby/pile/PilePanel.h"

#include <algorithm>

#include "Sorrelby/model/AppModel.h"
#include "core/layout/Offers.h"

namespace sorrelby::PilePanel {
namespace {

using View = AppModel::PanelView;

std::vector<std::string> idsOf(const std::vector<const AppModel::Entry*>& entries) {
  std::vector<std::string> ids;
  ids.reserve(entries.size());
  for (const AppModel::Entry* entry : entries) ids.push_back(entry->tracker.id);
  return ids;
}

// The index after `step` from the one of `current`, held within `count`; 0 from none.
std::size_t stepped(std::optional<std::size_t> current, int step, std::size_t count) {
  if (!current) return 0;
  const auto next = static_cast<std::ptrdiff_t>(*current) + step;
  return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(next, 0, static_cast<std::ptrdiff_t>(count) - 1));
}

}  // namespace

std::vector<std::string> orderedIds(AppModel& model) {
  switch (model.panelView()) {
    case View::done: return {};
    case View::toPlace: return idsOf(model.listedEntries(model.listing().lists.moment));
    case View::planned: return idsOf(model.listedEntries(model.listing().lists.planned));
    case View::estimated: return idsOf(model.estimatedEntries());
  }
  return {};
}

std::optional<std::string> currentId(AppModel& model) {
  const std::optional<std::string> highlighted = model.pileHighlightId();
  const std::optional<std::string> candidate = model.chosenTrackerId() ? model.chosenTrackerId() : highlighted;
  if (candidate) {
    const auto views = model.panelViewsListing(*candidate);
    if (std::ranges::find(views, model.panelView()) != views.end()) return candidate;
  }
  return highlighted;
}

bool walk(AppModel& model, int step) {
  if (model.panelView() == View::done) {
    const std::vector<AppModel::DoneItem> items = model.doneItems();
    if (items.empty()) return false;
    const auto chosen = model.chosenDoneItemInPile();
    std::optional<std::size_t> at;
    if (chosen) {
      const auto found = std::ranges::find(items, *chosen, &AppModel::DoneItem::id);
      if (found != items.end()) at = static_cast<std::size_t>(found - items.begin());
    }
    model.chooseDoneItem(items[stepped(at, step, items.size())]);
    return true;
  }
  const std::vector<std::string> ids = orderedIds(model);
  if (ids.empty()) return false;
  std::optional<std::size_t> at;
  if (const auto current = currentId(model)) {
    const auto found = std::ranges::find(ids, *current);
    if (found != ids.end()) at = static_cast<std::size_t>(found - ids.begin());
  }
  model.setChosenTrackerId(ids[stepped(at, step, ids.size())]);
  return true;
}

bool handleKey(AppModel& model, Key key) {
  switch (key) {
    case Key::down: return walk(model, 1);
    case Key::up: return walk(model, -1);
    case Key::enter: {
      const auto current = currentId(model);
      if (!current) return false;
      model.setSelectedTrackerId(*current);
      return true;
    }
    case Key::space: {
      const auto entry = model.entry(currentId(model));
      if (!entry || !Engine::offers(entry->cycle, entry->tracker.rule).bookmark) return false;
      model.toggleBookmark(entry->tracker.id);
      return true;
    }
  }
  return false;
}

std::optional<std::string> scrollTarget(AppModel& model) {
  if (model.panelView() == View::done) return model.chosenDoneItemInPile();
  return model.chosenTrackerId();
}

Reaction chosenThingChanged(AppModel& model) {
  if (!model.chosenTrackerId()) return {};
  return {scrollTarget(model), model.panelView() != View::done, true};
}

Reaction panelViewChanged(AppModel& model) { return {scrollTarget(model), model.panelView() != View::done, false}; }

Reaction chosenDoneItemChanged(AppModel& model) {
  if (model.panelView() != View::done) return {};
  const auto item = model.chosenDoneItemInPile();
  if (!item) return {};
  return {item, false, true};
}

Reaction followedChangeChanged(AppModel& model) {
  const auto& change = model.followedChange();
  if (!change) return {};
  const std::string trackerId = change->trackerId;
  // A thing the current view does not list (a new thing that is due, while the pile
  // shows what is left to place) is shown in a view that lists it.
  const std::vector<View> views = model.panelViewsListing(trackerId);
  if (!views.empty() && std::ranges::find(views, model.panelView()) == views.end()) {
    model.showFollowedInPile(trackerId);
  }
  return {trackerId, false, false};
}

}  // namespace sorrelby::PilePanel
