#pragma once
// Keeps a booked appointment and its event in a system calendar in step when
// either side changes: one pure decision per booking, from both sides and the
// last pair of moments on which they agreed.
//
// Times of day are "HH:MM" texts and stamps ISO-8601 UTC texts with milliseconds;
// neither is parsed: times compare as exact texts and stamps sort as texts.

#include <optional>
#include <string>
#include <string_view>

#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;
struct Occurrence;

namespace BookingFollow {

// A point on the agenda: a day and, unless it has none, a time of day.
// JSON {"date", "time"?}.
struct Moment {
  CalendarDate date;
  std::optional<std::string> time;

  friend bool operator==(const Moment&, const Moment&) = default;
};

// The booked appointment as the program stores it.
// JSON {"date", "time"?, "bookedOn", "updatedAt"}.
struct Booking {
  CalendarDate date;
  std::optional<std::string> time;
  // The day the appointment was booked (the appointment day when unknown).
  CalendarDate bookedOn;
  // Stamp of the occurrence record's last change.
  std::string updatedAt;

  friend bool operator==(const Booking&, const Booking&) = default;
};

// The linked calendar event as it reads now. JSON {"date", "time"?, "modifiedAt"?}.
struct Event {
  // Day of the event's start.
  CalendarDate date;
  // Absent for a whole-day event.
  std::optional<std::string> time;
  // Stamp of the event's last modification, when the calendar tells one.
  std::optional<std::string> modifiedAt;

  friend bool operator==(const Event&, const Event&) = default;
};

// The last moments on which both sides were known to agree; the two may differ
// (a booking without time agrees with an event at the default time).
// JSON {"booking", "event"}.
struct Agreement {
  Moment booking;
  Moment event;

  friend bool operator==(const Agreement&, const Agreement&) = default;
};

// Everything one decision needs. JSON {"today", "defaultTime", "booking",
// "event"?, "last"?, "calendarVisible"}.
struct Input {
  CalendarDate today;
  // The time given to a booking that has none.
  std::string defaultTime;
  Booking booking;
  // Absent when the linked event can no longer be found.
  std::optional<Event> event;
  // Absent before the first agreement.
  std::optional<Agreement> last;
  // Calendar access is granted and the event's calendar still exists. A caller
  // that could not read the calendar passes no event and false: a missing event in
  // a visible calendar cancels the booking.
  bool calendarVisible = false;

  friend bool operator==(const Input&, const Input&) = default;
};

// What the caller is to do. Only rescheduleBooking and moveEvent carry a moment.
struct Action {
  enum class Kind { rescheduleBooking, moveEvent, none, cancelBooking };

  Kind kind = Kind::none;
  std::optional<Moment> moment;

  // Move the booked appointment to the moment.
  static Action rescheduleBooking(Moment moment) { return {Kind::rescheduleBooking, std::move(moment)}; }
  // Move the calendar event to the moment.
  static Action moveEvent(Moment moment) { return {Kind::moveEvent, std::move(moment)}; }
  static Action none() { return {Kind::none, std::nullopt}; }
  // Take the appointment back: its event was deleted.
  static Action cancelBooking() { return {Kind::cancelBooking, std::nullopt}; }

  friend bool operator==(const Action&, const Action&) = default;
};

// The case name: "rescheduleBooking", "moveEvent", "none", "cancelBooking".
std::string_view rawText(Action::Kind kind) noexcept;

// The action and the agreement to store from now on (absent: forget it).
// JSON, written only: {"action", "date"?, "time"?, "last"?}.
struct Decision {
  Action action;
  std::optional<Agreement> last;

  friend bool operator==(const Decision&, const Decision&) = default;
};

// Pure and total: never fails, whatever the texts hold.
Decision decide(const Input& input);

// Whether a booking link that remembers a deleted event until `until` may book
// `occurrence` again: `until` is today or later and the occurrence is there, open
// and without an appointment day.
bool canRestore(const std::optional<Occurrence>& occurrence, CalendarDate until, CalendarDate today);

JSONValue toJSON(const Moment& moment);
void fromJSON(const JSONValue& json, Moment& out);
JSONValue toJSON(const Booking& booking);
void fromJSON(const JSONValue& json, Booking& out);
JSONValue toJSON(const Event& event);
void fromJSON(const JSONValue& json, Event& out);
JSONValue toJSON(const Agreement& agreement);
void fromJSON(const JSONValue& json, Agreement& out);
JSONValue toJSON(const Input& input);
void fromJSON(const JSONValue& json, Input& out);
JSONValue toJSON(const Decision& decision);

namespace detail {
// Which side of a pair, the program's or the calendar's, the other is to follow:
// the one side that moved since the last agreement; when both moved, or with no
// agreement, the one with the later stamp, compared as text, the program's on a
// tie or when the calendar tells none. `none` when neither moved.
enum class Leader { none, program, calendar };
Leader leader(const std::optional<Agreement>& last, const Moment& program, const Moment& calendar,
              std::string_view programStamp, const std::optional<std::string>& calendarStamp);

// The written form of a follow decision, shared with the copy follow:
// {"action": action, "date"?, "time"? (of the moment), "last"?}.
JSONValue decisionJSON(std::string_view action, const std::optional<Moment>& moment,
                       const std::optional<Agreement>& last);
}  // namespace detail

}  // namespace BookingFollow
}  // namespace sorrelby
