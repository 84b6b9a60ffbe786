#include "Sorrelby/model/ListingBuild.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Sorrelby/formatting/DateBridges.h"
#include "core/engine/Engine.h"
#include "core/engine/EngineError.h"
#include "core/engine/ListedThing.h"
#include "core/values/CoreError.h"

namespace sorrelby {

using Entry = AppModelTypes::Entry;
using Listing = AppModelTypes::Listing;
using Derived = AppModelTypes::Derived;
using OpenBooking = AppModelTypes::OpenBooking;

namespace {

std::string coreErrorCode(const CoreError& error) {
  switch (error.errorCase()) {
    case CoreError::Case::invalidDate: return "invalid_date";
    case CoreError::Case::invalidDuration: return "invalid_duration";
    case CoreError::Case::invalidSetting: return "invalid_setting";
  }
  return "core_error";
}

}  // namespace

Listing buildListing(const GlobalState& state, CalendarDate today, LocalDateTime now) {
  std::vector<const Tracker*> trackers;
  trackers.reserve(state.trackers.size());
  for (const auto& [rowId, row] : state.trackers) trackers.push_back(&row.value);
  std::ranges::sort(trackers, [](const Tracker* a, const Tracker* b) { return a->id < b->id; });

  // Each thing's cycle reads only its own rows: large books are cut into runs of
  // things worked out side by side on helper threads, then joined in id order.
  struct Worked {
    std::optional<Cycle> cycle;
    std::optional<Cycle> next;
    std::string failure;
    std::vector<Occurrence> occurrences;
  };
  std::vector<Worked> worked(trackers.size());
  const auto work = [&](std::size_t index) {
    const Tracker* tracker = trackers[index];
    Worked& result = worked[index];
    // Read off the state's indexes: only this thing's records are walked.
    EngineInput input{.today = today,
                      .tracker = *tracker,
                      .occurrences = state.occurrencesOf(tracker->id),
                      .anchors = state.anchorsOf(tracker->id),
                      .now = now};
    try {
      result.cycle = Engine::computeCycle(input);
    } catch (const EngineError& error) {
      result.failure = std::string(error.code());
      return;
    } catch (const CoreError& error) {
      result.failure = coreErrorCode(error);
      return;
    }
    try {
      result.next = Engine::next(input);
    } catch (const EngineError&) {
      // No next time: the thing is listed all the same.
    } catch (const CoreError&) {
    }
    result.occurrences = std::move(input.occurrences);
  };
  constexpr std::size_t thingsPerRun = 1024;
  const std::size_t runs = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                                 std::max<std::size_t>(1, trackers.size() / thingsPerRun));
  std::vector<std::exception_ptr> errors(runs);
  const auto workRun = [&](std::size_t run) {
    try {
      for (std::size_t i = trackers.size() * run / runs; i < trackers.size() * (run + 1) / runs; ++i) work(i);
    } catch (...) {
      errors[run] = std::current_exception();  // only running out of memory gets here
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t run = 1; run < runs; ++run) helpers.emplace_back(workRun, run);
    workRun(0);
  }  // the helpers join here
  for (const auto& error : errors) {
    if (error) std::rethrow_exception(error);
  }

  Listing built;
  std::vector<Engine::ListedThing> things;
  things.reserve(trackers.size());
  for (std::size_t i = 0; i < trackers.size(); ++i) {
    const Tracker* tracker = trackers[i];
    Worked& result = worked[i];
    if (!result.cycle) {
      built.failures.emplace_back(tracker->id, std::move(result.failure));
      continue;
    }
    if (result.next) built.nextTimes.emplace(tracker->id, std::move(*result.next));
    things.emplace_back(*tracker, std::move(*result.cycle), std::move(result.occurrences));
  }

  built.entries.reserve(things.size());
  for (const std::size_t index : Engine::listOrder(things)) {
    Entry entry{.tracker = things[index].tracker, .cycle = things[index].cycle};
    built.byId.emplace(entry.tracker.id, entry);
    built.entries.push_back(std::move(entry));
  }
  built.lists = Engine::lists(things, today);
  built.display = BookingEvents::display(things, today, now);
  return built;
}

Derived buildDerived(const GlobalState& state, const Listing& listing,
                     const std::map<std::string, AppModelTypes::BookingLink>& bookingLinks,
                     const CopyPass::Links& copyLinks, const SlotRules& slotRules, CalendarDate today) {
  Derived derived;
  derived.today = today;

  const auto copyLocalId = [&](const std::optional<std::string>& eventId) -> const std::string* {
    if (!eventId) return nullptr;
    const auto link = copyLinks.find(*eventId);
    if (link == copyLinks.end() || !link->second.localId) return nullptr;
    return &*link->second.localId;
  };

  // Open bookings and their lookups; a later booking replaces an earlier one under one key.
  for (const auto& [rowId, row] : state.occurrences) {
    const Occurrence& occurrence = row.value.occurrence;
    if (!occurrence.isOpen() || !occurrence.appointmentDate) continue;
    const auto* tracker = state.trackers.lookup(row.value.trackerId);
    if (!tracker || tracker->value.state != TrackerState::active) continue;
    OpenBooking booking{.trackerId = row.value.trackerId, .occurrence = occurrence, .updatedAt = row.updatedAt};
    derived.bookingByTracker.insert_or_assign(booking.trackerId, booking);
    if (occurrence.eventId) {
      derived.bookingByEventId.insert_or_assign(*occurrence.eventId, booking);
      if (const std::string* localId = copyLocalId(occurrence.eventId)) {
        derived.bookingByEventId.insert_or_assign(*localId, booking);
      }
      if (const auto* event = state.events.lookup(*occurrence.eventId); event && event->value.copyUid) {
        derived.bookingByUid.insert_or_assign(*event->value.copyUid, booking);
      }
    }
    if (const auto link = bookingLinks.find(occurrence.id); link != bookingLinks.end()) {
      derived.bookingByEventId.insert_or_assign(link->second.eventId, booking);
    }
    if (occurrence.calendarEventUid) derived.bookingByUid.insert_or_assign(*occurrence.calendarEventUid, booking);
    derived.openBookings.push_back(std::move(booking));
  }

  // Events the agenda draws itself, as slots and done slots.
  // Only masked occurrences that name an event or a uid, and their events, count
  // there: the others are not copied.
  const std::unordered_set<std::string_view> masked(listing.display.masked.begin(), listing.display.masked.end());
  std::vector<Occurrence> maskedOccurrences;
  std::unordered_set<std::string_view> maskedEventIds;
  for (const auto& [rowId, row] : state.occurrences) {
    const Occurrence& occurrence = row.value.occurrence;
    if ((!occurrence.eventId && !occurrence.calendarEventUid) || !masked.contains(occurrence.id)) continue;
    maskedOccurrences.push_back(occurrence);
    if (occurrence.eventId) maskedEventIds.insert(*occurrence.eventId);
  }
  std::vector<Event> maskedEvents;
  for (const auto& [rowId, row] : state.events) {
    if (maskedEventIds.contains(row.value.id)) maskedEvents.push_back(row.value);
  }
  const BookingEvents::Hidden hidden = BookingEvents::hidden(listing.display, maskedOccurrences, maskedEvents, {});
  derived.hiddenIds.insert(hidden.events.begin(), hidden.events.end());
  derived.hiddenUids.insert(hidden.uids.begin(), hidden.uids.end());
  for (const std::string& occurrenceId : listing.display.masked) {
    if (const auto* row = state.occurrences.lookup(occurrenceId)) {
      if (const std::string* localId = copyLocalId(row->value.occurrence.eventId)) derived.hiddenIds.insert(*localId);
    }
    if (const auto link = bookingLinks.find(occurrenceId); link != bookingLinks.end()) {
      derived.hiddenIds.insert(link->second.eventId);
    }
  }

  // Slots: the current appointment of each listed thing, in list order.
  for (const Entry& entry : listing.entries) {
    if (!entry.cycle.appointmentDate) continue;
    const std::optional<WallTime> time = wallTimeFromText(entry.cycle.appointmentTime);
    derived.slotsByDay[*entry.cycle.appointmentDate].push_back(AppModelTypes::Slot{
        .entry = entry,
        .day = *entry.cycle.appointmentDate,
        .start = time.value_or(slotRules.defaultStart),
        .isWholeDay = !time.has_value(),
    });
  }

  // Done slots, in the display's order; markers of unknown trackers are skipped.
  for (const BookingEvents::Done& marker : listing.display.done) {
    const auto* row = state.trackers.lookup(marker.trackerId);
    if (!row) continue;
    const Tracker& tracker = row->value;
    AppModelTypes::DoneSlot slot{
        .trackerId = tracker.id,
        .occurrenceId = marker.occurrenceId,
        .title = tracker.title,
        .category = tracker.category,
        .once = tracker.rule.happensOnce(),
        .day = marker.day,
        .start = wallTimeFromText(marker.time),
    };
    derived.doneById.emplace(slot.occurrenceId, slot);
    derived.doneByDay[slot.day].push_back(std::move(slot));
  }

  // Every event linked to a thing.
  for (const auto& [occurrenceId, link] : bookingLinks) derived.linkedIds.insert(link.eventId);
  for (const auto& [eventId, link] : copyLinks) {
    if (link.localId) derived.linkedIds.insert(*link.localId);
  }
  for (const auto& [rowId, row] : state.events) {
    if (!row.value.copyUid) continue;
    derived.linkedIds.insert(row.value.id);
    derived.linkedUids.insert(*row.value.copyUid);
  }
  for (const auto& [rowId, row] : state.occurrences) {
    if (row.value.occurrence.calendarEventUid) derived.linkedUids.insert(*row.value.occurrence.calendarEventUid);
  }
  return derived;
}

}  // namespace sorrelby
