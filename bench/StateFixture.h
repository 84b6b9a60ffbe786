#pragma once
// Large synced states for the benchmarks of the merge and the journal: a state
// of many trackers with their occurrences, anchors, events and contacts, and a
// batch of changes to it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/merge/RecordStamp.h"
#include "core/state/GlobalState.h"

namespace sorrelby::benchfixture {

inline constexpr std::int64_t epochMs = 1'740'000'000'000;  // February 2025

inline std::string stamp(std::int64_t offset) { return RecordStamp::fromMilliseconds(epochMs + offset); }

inline std::string id(const char* prefix, std::int64_t n) {
  char text[64];
  std::snprintf(text, sizeof text, "%s-%07lld", prefix, static_cast<long long>(n));
  return text;
}

// A state of about `records` records: per tracker one anchor, four occurrences
// (the newest open), two events; contacts and memberships for a tenth of the
// trackers; a few settings.
inline GlobalState makeState(std::int64_t records) {
  const std::int64_t trackers = records / 8;
  GlobalState state;
  std::vector<std::pair<std::string, Stamped<Tracker>>> trackerRows;
  std::vector<std::pair<std::string, Stamped<OccurrenceRecord>>> occurrenceRows;
  std::vector<std::pair<std::string, Stamped<AnchorRecord>>> anchorRows;
  std::vector<std::pair<std::string, Stamped<Event>>> eventRows;
  std::vector<std::pair<std::string, Stamped<Contact>>> contactRows;
  for (std::int64_t t = 0; t < trackers; ++t) {
    const std::string trackerId = id("tracker", t);
    const std::string contactId = id("contact", t / 10);
    Tracker tracker{.id = trackerId, .title = "Thing " + std::to_string(t), .category = "health"};
    if (t % 2 == 0) tracker.contactId = contactId;
    trackerRows.emplace_back(trackerId, Stamped<Tracker>(tracker, stamp(t), "mac-a"));
    for (int k = 0; k < 4; ++k) {
      Occurrence occurrence{.id = id("occurrence", t * 4 + k), .dueDate = CalendarDate(20000 + k * 90)};
      if (k < 3) {
        occurrence.outcome = Outcome::done;
        occurrence.completedOn = CalendarDate(20000 + k * 90);
      }
      occurrenceRows.emplace_back(occurrence.id,
                                  Stamped<OccurrenceRecord>(OccurrenceRecord{trackerId, occurrence}, stamp(t + k), "mac-a"));
    }
    anchorRows.emplace_back(trackerId + ".birth",
                            Stamped<AnchorRecord>(AnchorRecord{trackerId, "birth", CalendarDate(t % 20000)}, stamp(t),
                                                  "mac-b"));
    for (int k = 0; k < 2; ++k) {
      Event event;
      event.id = id("event", t * 2 + k);
      event.title = "Appointment";
      event.allDay = true;
      event.startDate = event.endDate = CalendarDate(20000 + t % 365);
      eventRows.emplace_back(event.id, Stamped<Event>(event, stamp(t), "mac-b"));
    }
    if (t % 10 == 0) {
      Contact contact;
      contact.id = contactId;
      contact.firstName = "Ana";
      contactRows.emplace_back(contactId, Stamped<Contact>(contact, stamp(t), "mac-a"));
    }
  }
  state.trackers = StampedTable<Tracker>::fromRows(std::move(trackerRows));
  state.occurrences = StampedTable<OccurrenceRecord>::fromRows(std::move(occurrenceRows));
  state.anchors = StampedTable<AnchorRecord>::fromRows(std::move(anchorRows));
  state.events = StampedTable<Event>::fromRows(std::move(eventRows));
  state.contacts = StampedTable<Contact>::fromRows(std::move(contactRows));
  for (int s = 0; s < 20; ++s) {
    state.settings.set("setting." + std::to_string(s), Stamped<std::string>("value", stamp(s), "mac-a"));
  }
  return state;
}

// A batch of `records` changes to a state made by makeState, all stamped after
// the state, four per tracker touched: the tracker's open occurrence closed, a
// new open occurrence, an edited event and a deleted one. With `crowding`, the
// open occurrence is left open and an old one edited instead, so the merge has
// to settle two open occurrences for every tracker it touches.
inline GlobalState makeBatch(const GlobalState& state, std::int64_t records, bool crowding = false) {
  GlobalState batch;
  const std::int64_t trackers = static_cast<std::int64_t>(state.trackers.size());
  const std::int64_t step = std::max<std::int64_t>(1, trackers / std::max<std::int64_t>(1, records / 4));
  std::int64_t written = 0;
  for (std::int64_t t = 0; t < trackers && written < records; t += step) {
    const std::string trackerId = id("tracker", t);
    const std::string later = stamp(10'000'000 + t);
    Occurrence next{.id = id("new-occurrence", t), .dueDate = CalendarDate(20400)};
    batch.occurrences.set(next.id, Stamped<OccurrenceRecord>(OccurrenceRecord{trackerId, next}, later, "mac-c"));
    const std::string editedId = id("occurrence", t * 4 + (crowding ? 0 : 3));
    if (const auto* held = state.occurrences.lookup(editedId)) {
      Stamped<OccurrenceRecord> edited = *held;
      if (crowding) {
        edited.value.occurrence.note = "edited";
      } else {
        edited.value.occurrence.outcome = Outcome::done;
        edited.value.occurrence.completedOn = CalendarDate(20300);
      }
      edited.updatedAt = later;
      edited.updatedBy = "mac-c";
      batch.occurrences.set(editedId, edited);
    }
    const std::string eventId = id("event", t * 2);
    if (const auto* held = state.events.lookup(eventId)) {
      Stamped<Event> edited = *held;
      edited.value.title = "Moved";
      edited.updatedAt = later;
      batch.events.set(eventId, edited);
    }
    batch.tombstones.set("events/" + id("event", t * 2 + 1), Tombstone{later, "mac-c"});
    written += 4;
  }
  return batch;
}

}  // namespace sorrelby::benchfixture
