#pragma once
// An agenda event of the user's own synced data: whole-day (a span of days) or
// timed (a start and an end, each a day and a wall-clock time in a named zone).

#include <functional>
#include <optional>
#include <string>

#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

struct Event {
  std::string id;
  std::string title;
  std::optional<std::string> place;
  std::optional<std::string> note;
  bool allDay = false;
  CalendarDate startDate;
  // "HH:MM", present exactly for timed events; held as written, never parsed here.
  std::optional<std::string> startTime;
  // The last day (whole-day) or the day of the end (timed).
  CalendarDate endDate;
  std::optional<std::string> endTime;
  // The time zone identifier (Europe/Paris) the times are read in; timed events only.
  std::optional<std::string> tz;
  // The uid of the event's copy in a system calendar, when one is known.
  std::optional<std::string> copyUid;

  // Timed (start time, end time and zone, not all-day) or whole-day (none of them,
  // all-day) consistently; the end day not before the start day; a non-empty title.
  bool isValid() const;

  friend bool operator==(const Event&, const Event&) = default;
};

// The field names as keys; optional fields written only when present, read as
// absent when missing or null. Validity is not checked.
JSONValue toJSON(const Event& event);
void fromJSON(const JSONValue& json, Event& out);
// stored.unknownPart(toJSON(event)), told without writing the event (it follows
// the writer member by member).
std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const Event& event);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::Event> {
  std::size_t operator()(const sorrelby::Event& event) const noexcept;
};
