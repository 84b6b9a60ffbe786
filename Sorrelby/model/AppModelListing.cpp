// The cached listing and its lookups by thing, the open-sheet test and the contact
// lookups. The listing (ListingBuild.h) is made again only when the state revision,
// today or the passing revision changed, working out again only the things whose
// records changed; each rebuild feeds the passing watch, so that a booked appointment
// of today that passes brings the next rebuild.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/KeptWork.h"
#include "Sorrelby/formatting/ContactName.h"
#include "Sorrelby/model/ListingBuild.h"
#include "core/text/Text.h"
#include "platform/Diagnostics.h"
#include "platform/time/Clock.h"

namespace sorrelby {

CalendarDate AppModel::listingDay() {
  if (todayOverride_) return *todayOverride_;
  // Today read through the calendar once per second of the clock: a redraw reads the
  // listing many times, and each read of the calendar costs microseconds.
  const auto second = static_cast<std::int64_t>(std::floor(clock_.now().secondsSince1970));
  if (!listingDayMemo_ || listingDayMemo_->first != second) listingDayMemo_.emplace(second, today());
  return listingDayMemo_->second;
}

const AppModel::Listing& AppModel::listing() {
  const CalendarDate day = listingDay();
  if (listingCache_ && listingCache_->revision == stateRevision_ && listingCache_->today == day &&
      listingCache_->passing == passingRevision_) {
    return listingCache_->listing;
  }
  // A passed planned moment changes what the things of today show: every thing is
  // worked out again. A new today does the same in the keeper.
  if (listingCache_ && listingCache_->passing != passingRevision_) kept_->listing.forget();
  // The listing before is given back to the keeper, which takes the entries of the
  // things that did not change from it.
  Listing before = listingCache_ ? std::move(listingCache_->listing) : Listing{};
  const std::int64_t builds = listingCache_ ? listingCache_->builds + 1 : 1;
  listingCache_.reset();
  return installListing(kept_->listing.update(state_, day, now(), std::move(before)), day, builds);
}

const AppModel::Listing& AppModel::installListing(Listing listing, CalendarDate day, std::int64_t builds) {
  listingCache_ = ListingCache{.revision = stateRevision_,
                               .today = day,
                               .passing = passingRevision_,
                               .listing = std::move(listing),
                               .builds = builds,
                               .listed = {}};
  const Listing& built = listingCache_->listing;
  // A thing left out of every list is named once per run and error.
  for (const auto& failure : built.failures) {
    if (reportedCycleFailures_.insert(failure).second) {
      say("AppModel: thing " + failure.first + " left out of the listing, its cycle failed (" + failure.second + ")");
    }
  }
  watchPassing(built.entries);
  return built;
}

std::optional<AppModel::Entry> AppModel::entry(const std::optional<std::string>& trackerId) {
  if (!trackerId) return std::nullopt;
  if (const Entry* found = listing().entryOf(*trackerId)) return *found;
  return std::nullopt;
}

namespace {

template <class Ids>
std::vector<const AppModel::Entry*> entriesIn(const AppModel::Listing& current, const Ids& trackerIds) {
  std::vector<const AppModel::Entry*> entries;
  entries.reserve(trackerIds.size());
  for (std::string_view id : trackerIds) {
    if (const AppModel::Entry* found = current.entryOf(id)) entries.push_back(found);
  }
  return entries;
}

std::vector<AppModel::Entry> copies(const std::vector<const AppModel::Entry*>& listed) {
  std::vector<AppModel::Entry> entries;
  entries.reserve(listed.size());
  for (const AppModel::Entry* entry : listed) entries.push_back(*entry);
  return entries;
}

}  // namespace

std::vector<AppModel::Entry> AppModel::entriesForIds(const std::vector<std::string>& trackerIds) {
  return copies(listedEntries(trackerIds));
}

std::vector<AppModel::Entry> AppModel::entriesForList(const IdList& trackerIds) {
  return copies(listedEntriesOfList(trackerIds));
}

std::vector<const AppModel::Entry*> AppModel::listedEntries(const std::vector<std::string>& trackerIds) {
  return entriesIn(listing(), trackerIds);
}

std::vector<const AppModel::Entry*> AppModel::listedEntriesOfList(const IdList& trackerIds) {
  const Listing& current = listing();
  const auto* first = reinterpret_cast<const std::byte*>(&current.lists);
  const auto* at = reinterpret_cast<const std::byte*>(&trackerIds);
  if (!std::less_equal<>()(first, at) || !std::less<>()(at, first + sizeof(current.lists))) {
    return entriesIn(current, trackerIds);
  }
  // One of the listing's own lists: looked up once per listing.
  auto& listed = listingCache_->listed;
  const auto kept = std::ranges::find(listed, &trackerIds, &std::pair<const IdList*, std::vector<const Entry*>>::first);
  if (kept != listed.end()) return kept->second;
  return listed.emplace_back(&trackerIds, entriesIn(current, trackerIds)).second;
}

std::optional<Cycle> AppModel::nextTime(const std::string& trackerId) {
  const Listing& current = listing();
  const auto found = current.nextTimes.find(trackerId);
  if (found == current.nextTimes.end()) return std::nullopt;
  return found->second;
}

std::optional<Tracker> AppModel::tracker(const OpenBooking& booking) const {
  if (const auto* row = state_.trackers.lookup(booking.trackerId)) return row->value;
  return std::nullopt;
}

AppModel::LinkedEventKeys AppModel::linkedEventKeys(const Occurrence& occurrence) const {
  LinkedEventKeys keys;
  if (occurrence.eventId) {
    if (const auto link = copyLinks_.find(*occurrence.eventId); link != copyLinks_.end() && link->second.localId) {
      keys.ids.insert(*link->second.localId);
    }
    if (const auto* event = state_.events.lookup(*occurrence.eventId); event && event->value.copyUid) {
      keys.uids.insert(*event->value.copyUid);
    }
  }
  if (const auto link = bookingLinks_.find(occurrence.id); link != bookingLinks_.end()) {
    keys.ids.insert(link->second.eventId);
  }
  if (occurrence.calendarEventUid) keys.uids.insert(*occurrence.calendarEventUid);
  return keys;
}

bool AppModel::hasOpenSheet() const {
  return selectedTrackerId_ || isAdding_ || eventSheet_ || pendingEventMove_ || isArticleOpen_ || isContactSheetOpen_ ||
         isTypesSheetOpen_ || pendingMove_ || pendingPlace_ || pendingCompletion_ || pendingReplan_;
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
