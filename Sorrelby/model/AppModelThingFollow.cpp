// The least forms the thing actions read of the derived agenda record (its done
// slots) and of following a thing in the pile. The record is kept until the state
// revision, the links revision or today changes.

#include <algorithm>

#include <QUuid>

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/model/AppModel.h"
#include "core/engine/ListedThing.h"
#include "core/layout/BookingEvents.h"

namespace sorrelby {

const AppModel::Derived& AppModel::derived() {
  const CalendarDate day = today();
  if (derivedCache_ && derivedCache_->revision == stateRevision_ && derivedCache_->linksRevision == linksRevision_ &&
      derivedCache_->today == day) {
    return *derivedCache_;
  }
  const Listing& current = listing();
  const auto& occurrences = occurrencesByTracker();
  std::vector<Engine::ListedThing> things;
  things.reserve(current.entries.size());
  for (const Entry& listed : current.entries) {
    const auto found = occurrences.find(listed.tracker.id);
    things.emplace_back(listed.tracker, listed.cycle,
                        found == occurrences.end() ? std::vector<Occurrence>{} : found->second);
  }
  const BookingEvents::Display display = BookingEvents::display(things, day, now());

  Derived built;
  built.revision = stateRevision_;
  built.linksRevision = linksRevision_;
  built.today = day;
  for (const BookingEvents::Done& marker : display.done) {
    const Stamped<Tracker>* record = state_.trackers.lookup(marker.trackerId);
    if (record == nullptr) continue;
    const Tracker& tracker = record->value;
    DoneSlot slot{.trackerId = tracker.id,
                  .occurrenceId = marker.occurrenceId,
                  .title = tracker.title,
                  .category = tracker.category,
                  .once = tracker.rule.happensOnce(),
                  .day = marker.day,
                  .start = wallTimeFromText(marker.time)};
    built.doneByDay[slot.day].push_back(slot);
    built.doneById.emplace(slot.occurrenceId, std::move(slot));
  }
  derivedCache_ = std::move(built);
  return *derivedCache_;
}

std::optional<AppModel::DoneSlot> AppModel::doneSlot(const std::optional<std::string>& occurrenceId) {
  if (!occurrenceId) return std::nullopt;
  const Derived& record = derived();
  const auto found = record.doneById.find(*occurrenceId);
  if (found == record.doneById.end()) return std::nullopt;
  return found->second;
}

void AppModel::showFollowedInPile(const std::string& trackerId) {
  const std::vector<PanelView> views = panelViewsListing(trackerId);
  if (!views.empty() && std::ranges::find(views, panelView_) == views.end()) setPanelView(views.front());
  if (selection_ && selectionTrackerId(*selection_) != trackerId) setSelection(std::nullopt);
}

void AppModel::followChange(const std::string& trackerId, bool preferDone) {
  setChosenTrackerId(trackerId);
  const std::vector<PanelView> views = panelViewsListing(trackerId);
  if (preferDone && std::ranges::find(views, PanelView::done) != views.end()) {
    setPanelView(PanelView::done);
  } else {
    showFollowedInPile(trackerId);
  }
  setFollowedChange(FollowedChange{trackerId, QUuid::createUuid()});
}

}  // namespace sorrelby
