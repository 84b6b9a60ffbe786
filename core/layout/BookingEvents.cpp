#include "core/layout/BookingEvents.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "core/engine/Engine.h"
#include "core/engine/RawText.h"
#include "core/sharing/ImportedCompletion.h"
#include "core/values/JSONCoding.h"

namespace sorrelby::BookingEvents {

namespace {

std::vector<std::string> sortedUnique(std::set<std::string> ids) { return {ids.begin(), ids.end()}; }

}  // namespace

std::string_view rawText(AgendaChange change) noexcept {
  switch (change) {
    case AgendaChange::toSystem:
      return "toSystem";
    case AgendaChange::toSorrelby:
      return "toSorrelby";
  }
  return "toSystem";
}

std::optional<AgendaChange> agendaChangeFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {AgendaChange::toSystem, AgendaChange::toSorrelby});
}

namespace {

// Calls mask(o) for each occurrence of `thing` whose event the agenda masks, and
// shown(o, day, time) for each it shows done, in stored order.
template <class Mask, class Shown>
void forEachShown(const Engine::ListedThing& thing, CalendarDate today, const std::optional<LocalDateTime>& now,
                  Mask&& mask, Shown&& shown) {
  const std::optional<CalendarDate>& current = thing.cycle.appointmentDate;
  for (const Occurrence& o : thing.occurrences) {
    if (o.isOpen() && current) {
      if (!o.appointmentDate) continue;
      // The current booking masks its event, passed or not; once passed it also shows done.
      if (*o.appointmentDate == *current) mask(o);
      if (Engine::isPast(o, today, now)) shown(o, *o.appointmentDate, o.appointmentTime);
      continue;
    }
    if (!o.appointmentDate) {
      if (o.isDone() && o.doneBy && o.completedOn) shown(o, *o.completedOn, std::nullopt);
    } else if (o.isDone()) {
      shown(o, *o.appointmentDate, o.appointmentTime);
    } else if (o.isOpen() && Engine::isPast(o, today, now)) {
      shown(o, *o.appointmentDate, o.appointmentTime);
    }
  }
}

bool doneBefore(const Done& a, const Done& b) {
  if (a.day != b.day) return a.day < b.day;
  return a.occurrenceId < b.occurrenceId;
}

// Within rows of one day and occurrence id, the things' order: that of their tracker ids.
bool doneBeforeByThing(const Done& a, const Done& b) {
  if (a.day != b.day) return a.day < b.day;
  if (const int order = a.occurrenceId.compare(b.occurrenceId); order != 0) return order < 0;
  return a.trackerId < b.trackerId;
}

}  // namespace

Display display(const std::vector<Engine::ListedThing>& things, CalendarDate today,
                const std::optional<LocalDateTime>& now, bool* maskedOnce) {
  std::set<std::string> masked;
  std::vector<Done> done;
  std::size_t maskedByThings = 0;
  std::vector<std::string_view> thingMasked;
  for (const Engine::ListedThing& thing : things) {
    thingMasked.clear();
    forEachShown(
        thing, today, now,
        [&](const Occurrence& o) {
          masked.insert(o.id);
          thingMasked.push_back(o.id);
        },
        [&](const Occurrence& o, CalendarDate day, const std::optional<std::string>& time) {
          masked.insert(o.id);
          thingMasked.push_back(o.id);
          done.push_back(Done{o.id, thing.tracker.id, day, time});
        });
    if (maskedOnce != nullptr) {
      std::ranges::sort(thingMasked);
      maskedByThings += static_cast<std::size_t>(std::ranges::unique(thingMasked).begin() - thingMasked.begin());
    }
  }
  std::stable_sort(done.begin(), done.end(), doneBefore);
  if (maskedOnce != nullptr) *maskedOnce = maskedByThings == masked.size();
  return Display{sortedUnique(std::move(masked)), std::move(done)};
}

Display displayOf(const Engine::ListedThing& thing, CalendarDate today, const std::optional<LocalDateTime>& now) {
  Display part;
  forEachShown(
      thing, today, now, [&](const Occurrence& o) { part.masked.push_back(o.id); },
      [&](const Occurrence& o, CalendarDate day, const std::optional<std::string>& time) {
        part.masked.push_back(o.id);
        part.done.push_back(Done{o.id, thing.tracker.id, day, time});
      });
  std::ranges::sort(part.masked);
  part.masked.erase(std::ranges::unique(part.masked).begin(), part.masked.end());
  return part;
}

void takeOut(Display& display, const Display& part) {
  for (const std::string& id : part.masked) {
    const auto at = std::ranges::lower_bound(display.masked, id);
    if (at != display.masked.end() && *at == id) display.masked.erase(at);
  }
  for (const Done& row : part.done) {
    // Rows of one thing, day and occurrence lie together, in stored order.
    const auto [from, to] = std::equal_range(display.done.begin(), display.done.end(), row, doneBeforeByThing);
    if (const auto at = std::find(from, to, row); at != to) display.done.erase(at);
  }
}

bool putIn(Display& display, const Display& part) {
  bool once = true;
  for (const std::string& id : part.masked) {
    const auto at = std::ranges::lower_bound(display.masked, id);
    if (at != display.masked.end() && *at == id) {
      once = false;
    } else {
      display.masked.insert(at, id);
    }
  }
  for (const Done& row : part.done) {
    display.done.insert(std::upper_bound(display.done.begin(), display.done.end(), row, doneBeforeByThing), row);
  }
  return once;
}

Display displayForInputs(const std::vector<EngineInput>& inputs) {
  if (inputs.empty()) return Display{};
  std::vector<Engine::ListedThing> things;
  things.reserve(inputs.size());
  for (const EngineInput& input : inputs) {
    try {
      Cycle cycle = Engine::computeCycle(input);
      things.emplace_back(input.tracker, std::move(cycle), input.occurrences);
    } catch (const EngineError&) {
      // A thing whose stored data does not compute shows nothing of its bookings.
    }
  }
  return display(things, inputs.front().today, inputs.front().now);
}

Hidden hidden(const Display& display, const std::vector<Occurrence>& occurrences, const std::vector<Event>& events,
              const std::set<std::string, std::less<>>& alsoHidden) {
  // The first record of each id.
  std::map<std::string_view, const Event*> byId;
  for (const Event& event : events) byId.emplace(event.id, &event);

  std::set<std::string> eventIds, uids;
  for (const Event& event : events) {
    if (alsoHidden.contains(event.id)) eventIds.insert(event.id);
  }
  if (!display.masked.empty()) {
    const std::unordered_set<std::string_view> masked(display.masked.begin(), display.masked.end());
    for (const Occurrence& o : occurrences) {
      if (!masked.contains(o.id)) continue;
      if (o.eventId) {
        eventIds.insert(*o.eventId);
        if (const auto found = byId.find(*o.eventId); found != byId.end() && found->second->copyUid) {
          uids.insert(*found->second->copyUid);
        }
      }
      if (o.calendarEventUid) uids.insert(*o.calendarEventUid);
    }
  }
  return Hidden{sortedUnique(std::move(eventIds)), sortedUnique(std::move(uids))};
}

std::vector<std::string> broughtBack(const std::vector<Event>& before, const std::vector<Event>& after,
                                     const std::vector<Occurrence>& occurrences) {
  std::unordered_set<std::string_view> earlier, booked;
  for (const Event& event : before) earlier.insert(event.id);
  for (const Occurrence& o : occurrences) {
    if (o.appointmentDate && o.eventId) booked.insert(*o.eventId);
  }
  std::vector<std::string> ids;
  for (const Event& event : after) {
    if (!earlier.contains(event.id) && booked.contains(event.id)) ids.push_back(event.id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::optional<AgendaChange> agendaChange(const std::optional<std::string>& from, const std::optional<std::string>& to,
                                         const std::vector<Occurrence>& occurrences, const std::vector<Event>& events,
                                         CalendarDate today) {
  if (from == to) return std::nullopt;
  const auto upcoming = [today](const Occurrence& o) {
    return o.isOpen() && o.appointmentDate && *o.appointmentDate >= today;
  };
  if (to) {
    if (std::any_of(occurrences.begin(), occurrences.end(), upcoming)) return AgendaChange::toSystem;
    return std::nullopt;
  }
  std::unordered_set<std::string_view> copied;
  for (const Event& event : events) {
    if (event.copyUid) copied.insert(event.id);
  }
  for (const Occurrence& o : occurrences) {
    if (upcoming(o) && (o.calendarEventUid || (o.eventId && copied.contains(*o.eventId)))) {
      return AgendaChange::toSorrelby;
    }
  }
  return std::nullopt;
}

std::vector<std::string> deletingThing(const std::vector<Occurrence>& occurrences, CalendarDate from) {
  std::vector<std::string> ids;
  for (const Occurrence& o : occurrences) {
    if (o.isOpen() && o.appointmentDate && *o.appointmentDate >= from && o.eventId) ids.push_back(*o.eventId);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

ImportedEvent imported(const ShareCompletion& completion, const std::string& title) {
  if (completion.cancelledAt) {
    return ImportedEvent{completion.id, std::nullopt, Sharing::cancellationTombstone(completion)};
  }
  return ImportedEvent{completion.id, Sharing::completionEvent(completion, title), std::nullopt};
}

JSONValue toJSON(const Done& done) {
  JSONObject o;
  put(o, "occurrenceId", done.occurrenceId);
  put(o, "trackerId", done.trackerId);
  put(o, "day", done.day);
  put(o, "time", done.time);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Done& out) {
  const JSONObject& o = json.asObject();
  out = Done{required<std::string>(o, "occurrenceId"), required<std::string>(o, "trackerId"),
             required<CalendarDate>(o, "day"), optional<std::string>(o, "time")};
}

JSONValue toJSON(const Display& display) {
  JSONObject o;
  put(o, "masked", display.masked);
  put(o, "done", display.done);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Display& out) {
  const JSONObject& o = json.asObject();
  out = Display{required<std::vector<std::string>>(o, "masked"), required<std::vector<Done>>(o, "done")};
}

JSONValue toJSON(const Hidden& hidden) {
  JSONObject o;
  put(o, "events", hidden.events);
  put(o, "uids", hidden.uids);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Hidden& out) {
  const JSONObject& o = json.asObject();
  out = Hidden{required<std::vector<std::string>>(o, "events"), required<std::vector<std::string>>(o, "uids")};
}

JSONValue toJSON(const Timing& timing) {
  JSONObject o;
  put(o, "defaultStart", timing.defaultStart);
  put(o, "durationMinutes", timing.durationMinutes);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Timing& out) {
  const JSONObject& o = json.asObject();
  out = Timing{required<std::string>(o, "defaultStart"), required<std::int64_t>(o, "durationMinutes")};
}

JSONValue toJSON(AgendaChange change) { return JSONValue(rawText(change)); }

void fromJSON(const JSONValue& json, AgendaChange& out) {
  out = detail::decodeRawText(json, &agendaChangeFromRawText, "agenda change");
}

JSONValue toJSON(const ImportedEvent& event) {
  JSONObject o;
  put(o, "key", event.key);
  put(o, "record", event.record);
  put(o, "tombstone", event.tombstone);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ImportedEvent& out) {
  const JSONObject& o = json.asObject();
  out = ImportedEvent{required<std::string>(o, "key"), optional<Stamped<Event>>(o, "record"),
                      optional<Tombstone>(o, "tombstone")};
}

JSONValue toJSON(const Changes& changes) {
  JSONObject o;
  put(o, "occurrences", changes.occurrences);
  put(o, "events", changes.events);
  put(o, "deleted", changes.deleted);
  put(o, "toCopy", changes.toCopy);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Changes& out) {
  const JSONObject& o = json.asObject();
  out = Changes{required<std::vector<Occurrence>>(o, "occurrences"), required<std::vector<Event>>(o, "events"),
                required<std::vector<std::string>>(o, "deleted"), required<std::vector<std::string>>(o, "toCopy")};
}

}  // namespace sorrelby::BookingEvents
