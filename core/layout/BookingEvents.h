#pragma once
// A booked thing can stand on the agenda three times: as its booked occurrence, as an
// event record of the user's own agenda that the occurrence names (`eventId`), and as
// an event of a system calendar (the occurrence's `calendarEventUid`, or the record's
// calendar copy, `copyUid`). These functions keep the three apart and in step: which
// events the agenda masks and which occurrences it shows as done, what an undo brought
// back, whether a change of the bookings' calendar moves appointments, which records a
// deleted thing takes along, how a share completion becomes an event record, and what
// an engine action changes in the event records (`changes`).
//
// Ids are compared and sorted as texts by Unicode scalar values (byte order of UTF-8).

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Action.h"
#include "core/engine/EngineInput.h"
#include "core/engine/ListedThing.h"
#include "core/engine/Occurrence.h"
#include "core/sharing/ShareCompletion.h"
#include "core/state/Event.h"
#include "core/state/Stamped.h"
#include "core/values/CalendarDate.h"
#include "core/values/LocalDateTime.h"

namespace sorrelby {

class JSONValue;

namespace BookingEvents {

// An occurrence shown as done on a day, at a time of day or as a whole-day mark.
struct Done {
  std::string occurrenceId;
  std::string trackerId;
  CalendarDate day;
  std::optional<std::string> time;

  friend bool operator==(const Done&, const Done&) = default;
};

struct Display {
  // Occurrences whose events the agenda masks: ascending, without repeats.
  std::vector<std::string> masked;
  // By day, then occurrence id.
  std::vector<Done> done;

  friend bool operator==(const Display&, const Display&) = default;
};

struct Hidden {
  // Event records to leave out: ascending, without repeats.
  std::vector<std::string> events;
  // System calendar events to leave out: ascending, without repeats.
  std::vector<std::string> uids;

  friend bool operator==(const Hidden&, const Hidden&) = default;
};

// Where and how long an event written for a booking is, from the slot rules.
struct Timing {
  // "HH:MM"; nothing here reads it.
  std::string defaultStart;
  std::int64_t durationMinutes = 0;

  friend bool operator==(const Timing&, const Timing&) = default;
};

// Which way appointments still to come move when the bookings' calendar changes.
enum class AgendaChange { toSystem, toSorrelby };

// The case name.
std::string_view rawText(AgendaChange change) noexcept;
std::optional<AgendaChange> agendaChangeFromRawText(std::string_view text);

// An event record received from elsewhere, alive (record) or deleted (tombstone).
struct ImportedEvent {
  std::string key;
  std::optional<Stamped<Event>> record;
  std::optional<Tombstone> tombstone;

  friend bool operator==(const ImportedEvent&, const ImportedEvent&) = default;
};

// A day and, when given, a time of day ("HH:MM") where a booking's event goes.
struct Moment {
  CalendarDate day;
  std::optional<std::string> time;

  friend bool operator==(const Moment&, const Moment&) = default;
};

// What an engine action changes in the event records of one thing.
struct Changes {
  // The occurrences after the action, in order, each naming the record made for it.
  std::vector<Occurrence> occurrences;
  // Records to write, new and moved, in the order made.
  std::vector<Event> events;
  // Records to delete, in the order found.
  std::vector<std::string> deleted;
  // The new records, in the order made: each needs its calendar copy.
  std::vector<std::string> toCopy;

  friend bool operator==(const Changes&, const Changes&) = default;
};

// Which occurrences of the listed things stand for themselves on the agenda (their
// events masked) and which show as done on a day. An open booking masks its event when
// it is the cycle's appointment, and is shown done once it has passed (Engine::isPast).
// `maskedOnce`, when given, tells whether no occurrence id is masked by two things.
Display display(const std::vector<Engine::ListedThing>& things, CalendarDate today,
                const std::optional<LocalDateTime>& now, bool* maskedOnce = nullptr);

// One thing's part of the display: the occurrences it masks (ascending, without
// repeats) and the rows it shows done, in stored order.
Display displayOf(const Engine::ListedThing& thing, CalendarDate today, const std::optional<LocalDateTime>& now);

// One thing's part (displayOf) taken out of, or put into, the display of things whose
// tracker ids are unique, taken in tracker id order, and which mask no occurrence id
// twice. putIn gives false when an id of the part was masked already: the display then
// holds it once, and a later takeOut of either part would lose it.
void takeOut(Display& display, const Display& part);
bool putIn(Display& display, const Display& part);

// The same, straight from engine inputs: a thing whose cycle does not compute is left
// out; today and now are those of the first input.
Display displayForInputs(const std::vector<EngineInput>& inputs);

// The event records and calendar uids the agenda leaves out: those of `events` named in
// `alsoHidden`, and for each masked occurrence its `eventId` (given or not), that
// record's calendar copy, and its own calendar uid.
Hidden hidden(const Display& display, const std::vector<Occurrence>& occurrences, const std::vector<Event>& events,
              const std::set<std::string, std::less<>>& alsoHidden);

// The records that an undo or redo step brought back (in `after`, not in `before`) and
// that a booked occurrence names: sorted, repeats of `after` kept.
std::vector<std::string> broughtBack(const std::vector<Event>& before, const std::vector<Event>& after,
                                     const std::vector<Occurrence>& occurrences);

// Whether moving the bookings from calendar `from` to calendar `to` (absent: the user's
// own agenda) moves appointments still to come, and which way; nothing when no change.
std::optional<AgendaChange> agendaChange(const std::optional<std::string>& from, const std::optional<std::string>& to,
                                         const std::vector<Occurrence>& occurrences, const std::vector<Event>& events,
                                         CalendarDate today);

// The event records of the open bookings from `from` on: sorted, repeats kept.
std::vector<std::string> deletingThing(const std::vector<Occurrence>& occurrences, CalendarDate from);

// A share completion as an event record under its id: a whole-day event on its day,
// stamped with its normalised recordedAt by "share", or for a cancellation the
// tombstone of the normalised cancelledAt by "share". Stamps that do not read stay as
// they came: completions of other people are checked where they arrive.
ImportedEvent imported(const ShareCompletion& completion, const std::string& title);

// Makes the id of a new event record; called once per record made.
using NewEventId = std::function<std::string()>;

// How the event records follow an engine action on one thing: `before` and `after` are
// its occurrences around the action, `events` the records the earlier occurrences name.
// A booking gets a new record, a cancelled appointment loses its record, a done
// occurrence turned missed loses the given record, and a changed booking moment moves
// the given record there (to `eventMoment` instead for an open occurrence, when given)
// or makes one for a done occurrence that has none. Throws ArithmeticOverflow only for
// a length of `timing` far beyond any day.
Changes changes(const Action& action, const std::vector<Occurrence>& before, const std::vector<Occurrence>& after,
                const std::vector<Event>& events, const std::string& title, const std::optional<std::string>& note,
                const Timing& timing, const std::string& timeZone, const std::optional<Moment>& eventMoment,
                const NewEventId& makeId);

// The field names as keys, optional fields left out when absent and required otherwise;
// an agenda change as its case name.
JSONValue toJSON(const Done& done);
void fromJSON(const JSONValue& json, Done& out);
JSONValue toJSON(const Display& display);
void fromJSON(const JSONValue& json, Display& out);
JSONValue toJSON(const Hidden& hidden);
void fromJSON(const JSONValue& json, Hidden& out);
JSONValue toJSON(const Timing& timing);
void fromJSON(const JSONValue& json, Timing& out);
JSONValue toJSON(AgendaChange change);
void fromJSON(const JSONValue& json, AgendaChange& out);
JSONValue toJSON(const ImportedEvent& event);
void fromJSON(const JSONValue& json, ImportedEvent& out);
JSONValue toJSON(const Changes& changes);
void fromJSON(const JSONValue& json, Changes& out);

}  // namespace BookingEvents
}  // namespace sorrelby
