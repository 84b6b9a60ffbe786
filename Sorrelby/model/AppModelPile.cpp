// The pile panel beside the agenda: its four tabs with their titles and hints, which
// tabs hold a thing, the done list, the tab to suggest for the chosen thing, the
// following of a thing after a change, the groups of the estimated tab and the
// item to highlight. Everything reads the cached listing; nothing here is cached.

#include <algorithm>

#include <QUuid>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"

namespace sorrelby {
namespace {

bool holds(const std::vector<std::string>& ids, const std::string& id) { return std::ranges::find(ids, id) != ids.end(); }
bool holds(const IdList& ids, std::string_view id) { return std::ranges::find(ids, id) != ids.end(); }

const AppModel::Selection::Done* doneSelection(const std::optional<AppModel::Selection>& selection) {
  return selection ? std::get_if<AppModel::Selection::Done>(&selection->value) : nullptr;
}

}  // namespace

std::string AppModel::title(PanelView view) {
  switch (view) {
    case PanelView::done: return localizedString("pile.viewDone");
    case PanelView::toPlace: return localizedString("pile.title");
    case PanelView::planned: return localizedString("pile.viewPlanned");
    case PanelView::estimated: return localizedString("pile.viewEstimated");
  }
  return {};
}

std::string AppModel::hint(PanelView view) {
  switch (view) {
    case PanelView::done: return localizedString("pile.hint.done");
    case PanelView::toPlace: return localizedString("pile.hint.moment");
    case PanelView::planned: return localizedString("pile.hint.planned");
    case PanelView::estimated: return localizedString("pile.hint.estimated");
  }
  return {};
}

bool AppModel::panelViewContains(PanelView view, const std::string& trackerId) {
  const Listing& current = listing();
  switch (view) {
    case PanelView::done:
      // A done record counts only when its thing is listed, as in doneItems.
      return current.holds(trackerId) &&
             std::ranges::any_of(current.lists.done, [&](const DoneTime& done) { return done.trackerId == trackerId; });
    case PanelView::toPlace: return holds(current.lists.moment, trackerId);
    case PanelView::planned: return holds(current.lists.planned, trackerId);
    case PanelView::estimated: return holds(current.lists.estimated, trackerId);
  }
  return false;
}

std::vector<AppModel::PanelView> AppModel::panelViewsListing(const std::string& trackerId) {
  std::vector<PanelView> views;
  for (const PanelView view : allPanelViews) {
    if (panelViewContains(view, trackerId)) views.push_back(view);
  }
  return views;
}

std::vector<AppModel::DoneItem> AppModel::doneItems() {
  const Listing& current = listing();
  std::vector<DoneItem> items;
  items.reserve(current.lists.done.size());
  for (const DoneTime& done : current.lists.done) {
    const Entry* found = current.entryOf(done.trackerId);
    if (found == nullptr) continue;
    items.push_back(DoneItem{.id = std::string(done.id), .entry = *found, .day = done.day, .isPresumed = done.isPresumed});
  }
  return items;
}

std::optional<AppModel::DoneItem> AppModel::doneItem(const std::string& id) {
  const Listing& current = listing();
  for (const DoneTime& done : current.lists.done) {
    if (done.id != id) continue;
    if (const Entry* found = current.entryOf(done.trackerId)) {
      return DoneItem{.id = std::string(done.id), .entry = *found, .day = done.day, .isPresumed = done.isPresumed};
    }
  }
  return std::nullopt;
}

std::optional<AppModel::PanelView> AppModel::suggestedPanelView() {
  if (!chosenTrackerId_) return std::nullopt;
  const std::vector<PanelView> views = panelViewsListing(*chosenTrackerId_);
  if (std::ranges::find(views, panelView_) != views.end()) return std::nullopt;
  const bool inDone = std::ranges::find(views, PanelView::done) != views.end();
  if (doneSelection(selection_) && inDone) return PanelView::done;
  for (const PanelView view : views) {
    if (view != PanelView::done) return view;
  }
  if (inDone) return PanelView::done;
  return std::nullopt;
}

std::vector<AppModel::PanelView> AppModel::panelViewsElsewhere() {
  if (!chosenTrackerId_) return {};
  std::vector<PanelView> views = panelViewsListing(*chosenTrackerId_);
  if (std::ranges::find(views, panelView_) != views.end()) return {};
  return views;
}

void AppModel::chooseDoneItem(const DoneItem& item) {
  setChosenTrackerId(item.entry.tracker.id);
  setChosenDoneItemId(item.id);
  if (doneSlot(item.id)) {
    setSelection(Selection::done(item.id));
  } else if (doneSelection(selection_)) {
    setSelection(std::nullopt);
  }
}

std::optional<std::string> AppModel::chosenDoneItemInPile() {
  if (!chosenTrackerId_) return std::nullopt;
  std::vector<std::string> ids;
  for (const DoneTime& done : listing().lists.done) {
    if (done.trackerId == *chosenTrackerId_) ids.emplace_back(done.id);
  }
  if (ids.empty() || !listing().holds(*chosenTrackerId_)) return std::nullopt;
  if (const auto* selected = doneSelection(selection_); selected && holds(ids, selected->occurrenceId)) {
    return selected->occurrenceId;
  }
  if (chosenDoneItemId_ && holds(ids, *chosenDoneItemId_)) return chosenDoneItemId_;
  return ids.front();
}

void AppModel::showFollowedInPile(const std::string& trackerId) {
  const std::vector<PanelView> views = panelViewsListing(trackerId);
  const bool inDone = std::ranges::find(views, PanelView::done) != views.end();
  if (doneSelection(selection_) && inDone) {
    setPanelView(PanelView::done);  // told only when it changes
    return;
  }
  if (panelView_ != PanelView::done && std::ranges::find(views, panelView_) != views.end()) return;
  for (const PanelView view : views) {
    if (view != PanelView::done) {
      setPanelView(view);
      return;
    }
  }
}

void AppModel::followChange(const std::string& trackerId, bool showsDone) {
  setChosenTrackerId(trackerId);
  if (showsDone && panelViewContains(PanelView::done, trackerId)) {
    setPanelView(PanelView::done);
  } else {
    showFollowedInPile(trackerId);
  }
  setFollowedChange(FollowedChange{.trackerId = trackerId, .id = QUuid::createUuid()});
}

std::vector<AppModel::EstimatedGroup> AppModel::estimatedGroups() {
  const Lists& lists = listing().lists;
  const std::set<std::string_view> estimated(lists.estimated.begin(), lists.estimated.end());
  const struct {
    const char* id;
    const char* titleKey;
    const IdList& ids;
  } table[] = {
      {"soon", "pile.soon", lists.coming.soon},
      {"quarter", "todo.group.quarter", lists.coming.quarter},
      {"later", "todo.group.later", lists.coming.later},
  };
  std::vector<EstimatedGroup> groups;
  for (const auto& row : table) {
    std::vector<std::string> ids;
    for (std::string_view id : row.ids) {
      if (estimated.contains(id)) ids.emplace_back(id);
    }
    std::vector<const Entry*> entries = listedEntries(ids);
    if (entries.empty()) continue;
    groups.push_back(EstimatedGroup{.id = row.id, .title = localizedString(row.titleKey), .entries = std::move(entries)});
  }
  return groups;
}

std::vector<const AppModel::Entry*> AppModel::estimatedEntries() {
  std::vector<const Entry*> entries;
  for (EstimatedGroup& group : estimatedGroups()) {
    std::ranges::move(group.entries, std::back_inserter(entries));
  }
  return entries;
}

std::optional<std::string> AppModel::pileHighlightId() {
  std::vector<const Entry*> entries;
  switch (panelView_) {
    case PanelView::done: return std::nullopt;
    case PanelView::toPlace: entries = listedEntries(listing().lists.moment); break;
    case PanelView::planned: entries = listedEntries(listing().lists.planned); break;
    case PanelView::estimated: entries = estimatedEntries(); break;
  }
  const auto listsChosen = [&] {
    return chosenTrackerId_ &&
           std::ranges::any_of(entries, [&](const Entry* entry) { return entry->tracker.id == *chosenTrackerId_; });
  };
  if (panelView_ == PanelView::toPlace) {
    if (chosenTrackerId_) return listsChosen() ? chosenTrackerId_ : std::nullopt;
    if (selection_ || entries.empty()) return std::nullopt;
    return entries.front()->tracker.id;
  }
  return listsChosen() ? chosenTrackerId_ : std::nullopt;
}

}  // namespace sorrelby
