#pragma once
// The engine's answer for one thing on one day: where its current cycle stands,
// how pressing it is, and the days the lists, the agenda and the reminders use.

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

// Where the current cycle stands. Not ordered.
enum class Status { dismissed, needsInput, ended, paused, booked, scheduled, toBook, toDo, overdue };

std::string_view rawText(Status status) noexcept;
std::optional<Status> statusFromRawText(std::string_view text);

// How pressing a thing is, ordered by declaration: late < now < month < quarter < later.
enum class Urgency { late, now, month, quarter, later };

std::string_view rawText(Urgency urgency) noexcept;
std::optional<Urgency> urgencyFromRawText(std::string_view text);

struct Cycle {
  // The fields the lists read of every thing come first, side by side; then the others.
  Status status = Status::scheduled;
  std::optional<Urgency> urgency{};
  // The window was open from the start: its natural opening lies before the last close.
  bool bookNow = false;
  bool snoozed = false;
  bool bookmarked = false;
  bool presumedDone = false;
  std::optional<CalendarDate> dueDate{};
  std::optional<CalendarDate> actionDate{};
  std::optional<CalendarDate> presumedDoneOn{};
  std::optional<CalendarDate> appointmentDate{};
  std::string trackerId{};
  // The window: from bookFrom on the thing is to be booked or done; momentEnd is the last day in time.
  std::optional<CalendarDate> bookFrom{};
  std::optional<CalendarDate> momentEnd{};
  std::optional<std::int64_t> leadTimeDays{};
  std::optional<CalendarDate> seasonStart{};
  std::optional<std::string> appointmentTime{};
  std::optional<std::string> appointmentPlace{};
  std::optional<CalendarDate> snoozedUntil{};
  std::optional<CalendarDate> lastDoneOn{};

  Cycle() = default;
  // Every optional field absent and the four booleans false.
  Cycle(std::string id, Status s) : status(s), trackerId(std::move(id)) {}

  // Overdue and not snoozed.
  bool isLate() const noexcept { return status == Status::overdue && !snoozed; }
  // Asks for the user now: to book, to do or overdue and not snoozed, or needing input.
  bool isActionable() const noexcept;
  // momentEnd of an overdue cycle; absent otherwise.
  std::optional<CalendarDate> lateSince() const noexcept {
    return status == Status::overdue ? momentEnd : std::nullopt;
  }

  friend bool operator==(const Cycle&, const Cycle&) = default;
};

JSONValue toJSON(Status status);
void fromJSON(const JSONValue& json, Status& out);
JSONValue toJSON(Urgency urgency);
void fromJSON(const JSONValue& json, Urgency& out);
JSONValue toJSON(const Cycle& cycle);
// Requires "trackerId", "status" and the four booleans; every other key may be missing or null.
void fromJSON(const JSONValue& json, Cycle& out);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::Cycle> {
  std::size_t operator()(const sorrelby::Cycle& cycle) const noexcept;
};
