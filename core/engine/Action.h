#pragma once
// What the user does to a thing, other than editing the thing itself, and how
// the engine turns one such action into the thing's new list of occurrences.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/engine/EngineInput.h"
#include "core/engine/ListedThing.h"
#include "core/engine/Occurrence.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

// How long a snooze lasts. JSON: its raw text, "week" or "month".
enum class SnoozePeriod { week, month };

std::string_view rawText(SnoozePeriod period) noexcept;
std::optional<SnoozePeriod> snoozePeriodFromRawText(std::string_view text);

// SnoozePeriod.until(from:): the day until which a snooze started on `from` lasts;
// a month clamps its day (2024-01-31 gives 2024-02-29).
CalendarDate until(SnoozePeriod period, CalendarDate from);

// One action on a thing. JSON: an object whose "type" holds the case name and
// whose other keys hold the case's fields.
struct Action {
  struct Book {
    CalendarDate appointmentDate;
    std::optional<std::string> appointmentTime;  // "HH:MM", copied unread
    std::optional<std::string> place;            // becomes the appointmentPlace
    std::optional<CalendarDate> bookedOn;        // today when absent
    bool atExit = false;                         // becomes bookedAtExit
    friend bool operator==(const Book&, const Book&) = default;
  };
  struct Reschedule {
    CalendarDate appointmentDate;
    std::optional<std::string> appointmentTime;
    friend bool operator==(const Reschedule&, const Reschedule&) = default;
  };
  struct Complete {
    std::optional<CalendarDate> completedOn;  // Engine::defaultCompletionDay when absent
    std::optional<std::string> time;
    friend bool operator==(const Complete&, const Complete&) = default;
  };
  struct Snooze {
    SnoozePeriod period = SnoozePeriod::week;
    friend bool operator==(const Snooze&, const Snooze&) = default;
  };
  struct Bookmark {
    bool on = true;
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
  };
  struct NotDone {
    std::optional<std::string> occurrenceId;
    friend bool operator==(const NotDone&, const NotDone&) = default;
  };
  struct EditCompletion {
    std::string occurrenceId;
    CalendarDate completedOn;
    std::optional<std::string> time;
    friend bool operator==(const EditCompletion&, const EditCompletion&) = default;
  };
  struct AddPastCompletion {
    CalendarDate completedOn;
    friend bool operator==(const AddPastCompletion&, const AddPastCompletion&) = default;
  };
  struct SetLastTime {
    CalendarDate completedOn;
    friend bool operator==(const SetLastTime&, const SetLastTime&) = default;
  };
  struct CancelAppointment {
    friend bool operator==(const CancelAppointment&, const CancelAppointment&) = default;
  };
  struct SkipCycle {
    friend bool operator==(const SkipCycle&, const SkipCycle&) = default;
  };

  // In the order of `Value`'s alternatives.
  enum class Kind {
    book,
    reschedule,
    complete,
    snooze,
    bookmark,
    notDone,
    editCompletion,
    addPastCompletion,
    setLastTime,
    cancelAppointment,
    skipCycle,
  };

  using Value = std::variant<Book, Reschedule, Complete, Snooze, Bookmark, NotDone, EditCompletion,
                             AddPastCompletion, SetLastTime, CancelAppointment, SkipCycle>;
  Value value = CancelAppointment{};

  static Action book(CalendarDate appointmentDate, std::optional<std::string> appointmentTime = std::nullopt,
                     std::optional<std::string> place = std::nullopt,
                     std::optional<CalendarDate> bookedOn = std::nullopt, bool atExit = false) {
    return {Book{appointmentDate, std::move(appointmentTime), std::move(place), bookedOn, atExit}};
  }
  static Action reschedule(CalendarDate appointmentDate, std::optional<std::string> appointmentTime = std::nullopt) {
    return {Reschedule{appointmentDate, std::move(appointmentTime)}};
  }
  static Action complete(std::optional<CalendarDate> completedOn = std::nullopt,
                         std::optional<std::string> time = std::nullopt) {
    return {Complete{completedOn, std::move(time)}};
  }
  static Action snooze(SnoozePeriod period) { return {Snooze{period}}; }
  static Action bookmark(bool on) { return {Bookmark{on}}; }
  static Action notDone(std::optional<std::string> occurrenceId = std::nullopt) {
    return {NotDone{std::move(occurrenceId)}};
  }
  static Action editCompletion(std::string occurrenceId, CalendarDate completedOn,
                               std::optional<std::string> time = std::nullopt) {
    return {EditCompletion{std::move(occurrenceId), completedOn, std::move(time)}};
  }
  static Action addPastCompletion(CalendarDate completedOn) { return {AddPastCompletion{completedOn}}; }
  static Action setLastTime(CalendarDate completedOn) { return {SetLastTime{completedOn}}; }
  static Action cancelAppointment() { return {CancelAppointment{}}; }
  static Action skipCycle() { return {SkipCycle{}}; }

  Kind kind() const noexcept { return static_cast<Kind>(value.index()); }

  friend bool operator==(const Action&, const Action&) = default;
};

// The "type" text of an action kind: the case name ("book", "notDone", ...).
std::string_view rawText(Action::Kind kind) noexcept;

JSONValue toJSON(SnoozePeriod period);
// Any text but "week" and "month" fails with DecodingError(dataCorrupted).
void fromJSON(const JSONValue& json, SnoozePeriod& out);
JSONValue toJSON(const Action& action);
// An unknown "type" fails with DecodingError(dataCorrupted) "Unknown action <type>";
// a missing required key with the reader's keyNotFound; a bad day with CoreError.
void fromJSON(const JSONValue& json, Action& out);

namespace Engine {

// The statuses that allow each action.
inline constexpr StatusSet bookableStatuses{Status::toBook, Status::toDo, Status::overdue, Status::scheduled};
inline constexpr StatusSet bookmarkableStatuses{Status::scheduled, Status::toBook, Status::toDo, Status::overdue,
                                                Status::booked};
inline constexpr StatusSet appointmentStatuses{Status::booked};

// Makes the id of an occurrence that an action creates. Called at most once per
// application, and only when an occurrence is made; its text is used unchanged.
using NewOccurrenceId = std::function<std::string()>;

// Applies one action to one thing and returns the thing's whole new list of
// occurrences: the caller stores those returned and deletes those left out.
// Throws EngineError when the action is refused (an error of the cycle computation
// passes through unchanged), ArithmeticOverflow when a day leaves the 64-bit range.
std::vector<Occurrence> apply(const Action& action, const EngineInput& input, const NewOccurrenceId& newId);

// The day a completion is recorded on when the user gives none: the day of the
// open occurrence's appointment when that day is not after today, otherwise today.
CalendarDate defaultCompletionDay(const EngineInput& input);

}  // namespace Engine
}  // namespace sorrelby
