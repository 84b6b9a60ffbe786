#pragma once
// The copy pass: keeps a copy of each of the program's own agenda events in a
// system calendar, and carries later changes of either side over to the other,
// for a set of events at once. It never changes the program's events itself:
// what the caller has to do travels back in the report. The links are its memory
// from one pass to the next; the caller keeps them.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar/BookingFollow.h"
#include "core/state/Event.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;
class SystemAgenda;

namespace CopyPass {

using BookingFollow::Agreement;
using BookingFollow::Moment;

// What writing a copy gives back. JSON {"localId", "uid"?, "calendarId"}.
struct Written {
  // The copy's event identifier in this machine's calendar store.
  std::string localId;
  // The copy's external identifier: what Event::copyUid holds, for the other devices.
  std::optional<std::string> uid;
  // The calendar that holds the copy.
  std::string calendarId;

  friend bool operator==(const Written&, const Written&) = default;
};

// A copy as found. JSON {"localId", "uid"?, "calendarId"?, "date", "time"?, "modifiedAt"?}.
struct Copy {
  std::string localId;
  std::optional<std::string> uid;
  std::optional<std::string> calendarId;
  // Start day, and start time ("09:30") unless it is a whole-day copy.
  CalendarDate date;
  std::optional<std::string> time;
  // Last modification, in the text form of record stamps.
  std::optional<std::string> modifiedAt;

  friend bool operator==(const Copy&, const Copy&) = default;
};

// JSON {"copy"?, "calendarVisible"}.
struct Found {
  std::optional<Copy> copy;
  // The found copy's calendar (or, with no copy, the calendar asked about) exists
  // and can be read.
  bool calendarVisible = false;

  friend bool operator==(const Found&, const Found&) = default;
};

// What the program remembers of one event and its copy, kept under the event's id.
// JSON {"localId"?, "calendarId"?, "uid"?, "last"?, "gone"?}; {} when all are absent.
struct Link {
  std::optional<std::string> localId;
  std::optional<std::string> calendarId;
  std::optional<std::string> uid;
  // The event's (`booking`) and the copy's (`event`) moments when they last agreed.
  std::optional<Agreement> last;
  // Only for an event the program no longer holds whose copy vanished too: the
  // event's last agreed day, until which the pass goes on looking for the copy.
  std::optional<CalendarDate> gone;

  friend bool operator==(const Link&, const Link&) = default;
};

// Event id -> link, ordered by id.
using Links = std::map<std::string, Link>;

// One event handed to the pass. JSON {"event", "updatedAt", "bookedOn"?}.
struct Base {
  Event event;
  // The stamp of the event's record.
  std::string updatedAt;
  // When an occurrence holds its appointment in this event, the day it was booked.
  std::optional<CalendarDate> bookedOn;

  friend bool operator==(const Base&, const Base&) = default;
};

// One change the caller has to make to its own events.
// JSON {"kind", "eventId", "date"?, "time"?}.
struct Follow {
  enum class Kind {
    // Move the event to the copy's day and start time.
    moveBase,
    // Delete the event: its copy was deleted from the system calendar.
    deleteBase,
    // Bring back an event the program no longer holds: its copy is there again.
    copyBack,
  };

  Kind kind = Kind::moveBase;
  std::string eventId;
  std::optional<CalendarDate> date;
  std::optional<std::string> time;

  // The moment's day and time, both absent without a moment.
  static Follow of(Kind kind, std::string eventId, const std::optional<Moment>& moment);

  friend bool operator==(const Follow&, const Follow&) = default;
};

// "moveBase", "deleteBase", "copyBack".
std::string_view rawText(Follow::Kind kind) noexcept;
std::optional<Follow::Kind> followKindFromRawText(std::string_view text);

// The result of a pass. JSON {"links", "uids", "follows", "unwritten"}.
struct Report {
  // Every examined link that survives the pass, with the new and updated ones.
  Links links;
  // Event id -> the uid its copyUid must now hold; only where it differs.
  std::map<std::string, std::string> uids;
  // In the order the pass produced them.
  std::vector<Follow> follows;
  // Pending events whose copy was not written, in the order met.
  std::vector<std::string> unwritten;

  friend bool operator==(const Report&, const Report&) = default;
};

// One pass over `bases` (the events to examine), `links` (the links to examine:
// those of these events and of events the program no longer holds), `pending`
// (event id -> the calendar to receive its copy: the copies to write or bring to
// the event's moment now) and `today`.
//
// The caller replaces the links it passed by Report::links and keeps the others;
// sets Event::copyUid as Report::uids says, as stamped edits; carries out the
// follows; and puts an unwritten event into `pending` again to retry it.
// Every id of `links` that names no base counts as an event that no longer exists.
//
// The calls to the agenda come in a fixed order (pending ids ascending, then the
// other bases by id ascending, then the links without an event by id ascending).
// Never fails.
Report run(SystemAgenda& agenda, const std::vector<Base>& bases, const Links& links,
           const std::map<std::string, std::string>& pending, CalendarDate today);

JSONValue toJSON(const Written& written);
void fromJSON(const JSONValue& json, Written& out);
JSONValue toJSON(const Copy& copy);
void fromJSON(const JSONValue& json, Copy& out);
JSONValue toJSON(const Found& found);
void fromJSON(const JSONValue& json, Found& out);
JSONValue toJSON(const Link& link);
void fromJSON(const JSONValue& json, Link& out);
JSONValue toJSON(const Base& base);
void fromJSON(const JSONValue& json, Base& out);
JSONValue toJSON(Follow::Kind kind);
void fromJSON(const JSONValue& json, Follow::Kind& out);
JSONValue toJSON(const Follow& follow);
void fromJSON(const JSONValue& json, Follow& out);
JSONValue toJSON(const Report& report);
void fromJSON(const JSONValue& json, Report& out);

}  // namespace CopyPass
}  // namespace sorrelby
