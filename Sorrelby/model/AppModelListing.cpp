// The least forms of the listing, the pile's tabs of a thing, the open-sheet test
// and the contact lookups that the reminders and the dock badge read. The listing
// holds every thing whose cycle the engine computes for today, in list order, by
// id, and the lists; it is rebuilt only when the state revision, today or the
// passing revision changed.

#include <algorithm>
#include <utility>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/formatting/ContactName.h"
#include "core/engine/Engine.h"
#include "core/engine/EngineError.h"
#include "core/engine/ListedThing.h"
#include "core/layout/Lists.h"
#include "core/text/Text.h"
#include "core/values/CoreError.h"

namespace sorrelby {

const std::map<std::string, std::vector<Occurrence>, std::less<>>& AppModel::occurrencesByTracker() {
  if (occurrencesRevision_ == stateRevision_) return occurrencesByTracker_;
  // Copies of the state's one-walk gathering, in occurrencesOf's order.
  occurrencesByTracker_.clear();
  for (const auto& [trackerId, list] : state_.occurrencesByTracker()) {
    std::vector<Occurrence>& occurrences = occurrencesByTracker_[std::string(trackerId)];
    occurrences.reserve(list.size());
    for (const Occurrence* occurrence : list) occurrences.push_back(*occurrence);
  }
  occurrencesRevision_ = stateRevision_;
  return occurrencesByTracker_;
}

const AppModel::Listing& AppModel::listing() {
  const CalendarDate day = today();
  if (listingCache_ && listingCache_->revision == stateRevision_ && listingCache_->today == day &&
      listingCache_->passing == passingRevision_) {
    return listingCache_->listing;
  }
  const LocalDateTime moment = now();
  const auto& occurrences = occurrencesByTracker();
  std::map<std::string, AnchorDays, std::less<>> anchors;
  for (const auto& [rowId, row] : state_.anchors) anchors[row.value.trackerId].insert_or_assign(row.value.key, row.value.date);

  std::vector<Engine::ListedThing> things;
  for (const auto& [rowId, row] : state_.trackers) {
    const Tracker& tracker = row.value;
    EngineInput input{.today = day, .tracker = tracker, .occurrences = {}, .anchors = {}, .now = moment};
    if (const auto found = occurrences.find(tracker.id); found != occurrences.end()) input.occurrences = found->second;
    if (const auto found = anchors.find(tracker.id); found != anchors.end()) input.anchors = found->second;
    try {
      Cycle cycle = Engine::computeCycle(input);
      things.emplace_back(tracker, std::move(cycle), std::move(input.occurrences));
    } catch (const EngineError&) {
      // Left out: its own cycle cannot be computed.
    } catch (const CoreError&) {
    }
  }

  Listing built;
  for (const std::size_t index : Engine::listOrder(things)) {
    Entry entry{.tracker = things[index].tracker, .cycle = things[index].cycle};
    built.byId.emplace(entry.tracker.id, entry);
    built.entries.push_back(std::move(entry));
  }
  built.lists = Engine::lists(things, day);
  listingCache_ = ListingCache{.revision = stateRevision_, .today = day, .passing = passingRevision_, .listing = std::move(built)};
  return listingCache_->listing;
}

std::optional<AppModel::Entry> AppModel::entry(const std::optional<std::string>& trackerId) {
  if (!trackerId) return std::nullopt;
  const Listing& current = listing();
  const auto found = current.byId.find(*trackerId);
  if (found == current.byId.end()) return std::nullopt;
  return found->second;
}

std::vector<AppModel::PanelView> AppModel::panelViewsListing(const std::string& trackerId) {
  const Lists& lists = listing().lists;
  const auto holds = [&](const std::vector<std::string>& ids) { return std::ranges::find(ids, trackerId) != ids.end(); };
  std::vector<PanelView> views;
  if (std::ranges::any_of(lists.done, [&](const DoneTime& done) { return done.trackerId == trackerId; })) {
    views.push_back(PanelView::done);
  }
  if (holds(lists.moment)) views.push_back(PanelView::toPlace);
  if (holds(lists.planned)) views.push_back(PanelView::planned);
  if (holds(lists.estimated)) views.push_back(PanelView::estimated);
  return views;
}

bool AppModel::hasOpenSheet() const {
  return selectedTrackerId_ || isAdding_ || eventSheet_ || pendingEventMove_ || openedArticleId_ || contactSheet_ ||
         groupSheet_ || typesSheet_ || pendingMove_ || pendingPlace_ || pendingReplan_;
}

bool AppModel::contactPrecedes(const Contact& a, const Contact& b) const {
  const std::string locale = formattingLocale().getName();
  return Text::compareCanonical(Text::lowercased(displayName(a), locale), Text::lowercased(displayName(b), locale)) < 0;
}

std::optional<Contact> AppModel::contact(const std::string& id) const {
  if (const auto* row = state_.contacts.lookup(id)) return row->value;
  return std::nullopt;
}

std::optional<ContactGroup> AppModel::group(const std::optional<std::string>& id) const {
  if (!id) return std::nullopt;
  if (const auto* row = state_.groups.lookup(*id)) return row->value;
  // A built-in group exists without a row until the user deletes it.
  const bool builtIn = std::ranges::find(ContactGroup::originalIds, *id) != ContactGroup::originalIds.end();
  if (builtIn && !state_.tombstones.contains(GlobalState::tombstoneKey("groups", *id))) {
    ContactGroup builtInGroup;
    builtInGroup.id = *id;
    return builtInGroup;
  }
  return std::nullopt;
}

}  // namespace sorrelby
