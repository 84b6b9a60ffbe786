#pragma once
// One system calendar event as the agenda shows it: either one day's piece of an
// event (the agenda and the week grid) or one whole occurrence (the year view).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/calendar/DisplayColor.h"
#include "core/values/CalendarDate.h"
#include "core/values/Instant.h"
#include "core/values/WallTime.h"

namespace sorrelby {

struct AgendaEvent {
  // Identity in lists: event identifier, "-", start seconds, and for a day's piece
  // "-" and the day as year-month-day text.
  std::string id;
  std::string title;
  // The day of this piece, or the start day of a whole occurrence.
  CalendarDate day;
  // Minute at which the piece starts on `day` (0 when the event began earlier).
  WallTime start;
  // Minute at which the piece ends on `day`, 1440 when it runs to midnight; for a
  // whole occurrence the minute of its end on whatever day that falls (so it may
  // be smaller than `start`).
  WallTime end;
  bool isAllDay = false;
  // The colour of the event's calendar.
  DisplayColor calendarColor;
  // The store's identifier of the event. With `occurrenceStart` it names one
  // occurrence of a repeating event.
  std::string eventIdentifier;
  // The uid that other devices and invitations share; absent when missing or empty.
  std::optional<std::string> externalId;
  // This occurrence's start and end, the same in every piece of the event.
  Instant occurrenceStart;
  Instant occurrenceEnd;
  std::optional<std::string> location;
  // The event's calendar ("" without one): the key by which the agenda hides a calendar.
  std::string calendarId;
  // The calendar allows content modifications.
  bool isEditable = false;
  // The event has recurrence rules.
  bool isRecurring = false;
  // The event's file was read line for line as written; one that was not is
  // left as it is (never edited, moved or removed from here).
  bool isIntact = true;

  friend bool operator==(const AgendaEvent&, const AgendaEvent&) = default;
};

}  // namespace sorrelby

// Every field, in field order.
template <>
struct std::hash<sorrelby::AgendaEvent> {
  std::size_t operator()(const sorrelby::AgendaEvent& event) const noexcept;
};
