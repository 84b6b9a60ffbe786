#pragma once
// Which side follows the other, for one of the program's own events and its copy
// in a system calendar: a pure decision from both sides and the last agreement.
// The `booking` half of an agreement is the program's event (the base), the
// `event` half its copy.

#include <optional>
#include <string>
#include <string_view>

#include "core/calendar/BookingFollow.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

namespace CopyFollow {

using BookingFollow::Agreement;
using BookingFollow::Moment;

// The program's event. JSON {"date", "time"?, "updatedAt", "bookedOn"?}.
struct Base {
  // The start day.
  CalendarDate date;
  // The start time; absent for a whole-day event.
  std::optional<std::string> time;
  // The stamp of the event record.
  std::string updatedAt;
  // The day the appointment this event holds was booked; absent when it holds none.
  std::optional<CalendarDate> bookedOn;

  friend bool operator==(const Base&, const Base&) = default;
};

// The copy in the system calendar. JSON {"date", "time"?, "modifiedAt"?}.
struct Copy {
  CalendarDate date;
  // Absent for a whole-day copy.
  std::optional<std::string> time;
  // When the copy was last modified, in the form of record stamps; absent when unknown.
  std::optional<std::string> modifiedAt;

  friend bool operator==(const Copy&, const Copy&) = default;
};

// JSON {"today", "base"?, "copy"?, "last"?, "calendarVisible"}.
struct Input {
  CalendarDate today;
  // Absent when the program no longer holds the event.
  std::optional<Base> base;
  // Absent when no copy was found.
  std::optional<Copy> copy;
  std::optional<Agreement> last;
  // The copy's calendar still exists and can be read.
  bool calendarVisible = false;

  friend bool operator==(const Input&, const Input&) = default;
};

// Only moveCopy and moveBase carry a moment.
struct Action {
  enum class Kind { moveCopy, moveBase, none, removeCopy, deleteBase };

  Kind kind = Kind::none;
  std::optional<Moment> moment;

  static Action moveCopy(Moment moment) { return {Kind::moveCopy, std::move(moment)}; }
  static Action moveBase(Moment moment) { return {Kind::moveBase, std::move(moment)}; }
  static Action none() { return {Kind::none, std::nullopt}; }
  static Action removeCopy() { return {Kind::removeCopy, std::nullopt}; }
  static Action deleteBase() { return {Kind::deleteBase, std::nullopt}; }

  friend bool operator==(const Action&, const Action&) = default;
};

// The case name: "moveCopy", "moveBase", "none", "removeCopy", "deleteBase".
std::string_view rawText(Action::Kind kind) noexcept;

// The action and the agreement to record from now on (absent: none).
// JSON, written only: {"action", "date"?, "time"?, "last"?}.
struct Decision {
  Action action;
  std::optional<Agreement> last;

  friend bool operator==(const Decision&, const Decision&) = default;
};

// Pure and total.
Decision decide(const Input& input);

JSONValue toJSON(const Base& base);
void fromJSON(const JSONValue& json, Base& out);
JSONValue toJSON(const Copy& copy);
void fromJSON(const JSONValue& json, Copy& out);
JSONValue toJSON(const Input& input);
void fromJSON(const JSONValue& json, Input& out);
JSONValue toJSON(const Decision& decision);

}  // namespace CopyFollow
}  // namespace sorrelby
