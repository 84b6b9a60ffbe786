#pragma once
// The minute arithmetic of the week grid: where a pressed, dropped or moved block
// starts, the slot drawn or moved over the hours, a stretched end, the start proposed
// for a new event, an end that keeps the length, and the event the editor's fields make.
//
// Times of day are whole minutes since midnight (0 to 1440); pointer positions come as
// real minutes. Nothing here fails: a step below 1 counts as 1, a pointer or distance
// that is not a finite number counts as 0, and every result is brought into range by
// the clamps (integer sums saturate rather than wrap, far outside any real grid).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/state/Event.h"
#include "core/values/WeekHours.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

// A day and minutes since its midnight.
struct EventStart {
  CalendarDate date;
  std::int64_t minutes = 0;

  friend bool operator==(const EventStart&, const EventStart&) = default;
};

// Minutes since midnight; `to` is the end.
struct EventSlot {
  std::int64_t from = 0;
  std::int64_t to = 0;

  friend bool operator==(const EventSlot&, const EventSlot&) = default;
};

// {"date": "YYYY-MM-DD", "minutes": integer} and {"from": integer, "to": integer}, all required.
JSONValue toJSON(const EventStart& start);
void fromJSON(const JSONValue& json, EventStart& out);
JSONValue toJSON(const EventSlot& slot);
void fromJSON(const JSONValue& json, EventSlot& out);

namespace Engine {

// A pressed hour: the pointer cut to EngineConfig::eventPressStepMinutes, then kept so
// that a block of `slotMinutes` starts no earlier than the first shown hour and ends no
// later than the last (a block longer than the shown hours starts at the first).
std::int64_t pressedEventStart(double pointer, const WeekHours& hours, std::int64_t slotMinutes);

// A thing dropped on the grid: the pointer snapped to the nearest step (halves away
// from zero), then kept within the hours like a pressed start.
std::int64_t droppedThingStart(double pointer, const WeekHours& hours, std::int64_t slotMinutes, std::int64_t step);

// A block moved on the grid, held `grab` minutes below its top: pointer − grab snapped
// to the nearest step, then kept within the hours.
std::int64_t movedThingStart(double pointer, double grab, const WeekHours& hours, std::int64_t slotMinutes,
                             std::int64_t step);

// Where in a block starting at `top` the pointer grabbed it: pointer − top when that
// lies within 0...slotMinutes, else 0.
double grabbedMinutes(double pointer, std::int64_t top, std::int64_t slotMinutes);

// The slot drawn from the anchor minute `from` (cut to the step) to the pointer `to`
// (snapped to the nearest step): at least one step long, within the shown hours; drawn
// upward it keeps the anchor's step.
EventSlot drawnEventSlot(double from, double to, const WeekHours& hours, std::int64_t step);

// An event of `duration` minutes at `start` dragged by `by` minutes: unmoved below half a
// step; otherwise start + by snapped to the nearest step, keeping at least one step inside
// the shown hours and never running past midnight.
EventSlot movedEventSlot(std::int64_t start, std::int64_t duration, double by, const WeekHours& hours,
                         std::int64_t step);

// The end an event starting at `start` is stretched to: the pointer snapped to the
// nearest step, at least one step after the start, at most midnight (1440).
std::int64_t resizedEventEnd(std::int64_t start, double reached, std::int64_t step);

// The start proposed for a new event. With today among the shown days (or none shown):
// the next full hour today, not before the first shown hour, when it comes before the
// last; otherwise tomorrow at `defaultStart`. With today not shown: `defaultStart` on the
// first shown day, or in a month grid on its first day that is a first of the month.
EventStart newEventStart(CalendarDate today, std::int64_t now, const WeekHours& hours,
                         const std::vector<CalendarDate>& shownDays, bool monthShown, std::int64_t defaultStart);

// The end of an event from `start` to `end` whose start moved to `movedTo`: the same
// length after the new start (none when the old end came before the old start).
EventStart movedEventEnd(const EventStart& start, const EventStart& end, const EventStart& movedTo);

// The event the editor's fields make: title and place trimmed of white space and line
// breaks (an empty place is none), no calendar copy yet. All-day: the start's day to the
// later of the two days, without times or zone. Timed: at least one step long, its end
// day and time counted from the minutes after the start, in the zone `tz`.
Event editedEvent(std::string id, std::string_view title, std::string_view place, std::optional<std::string> note,
                  bool allDay, const EventStart& start, const EventStart& end, std::optional<std::string> tz,
                  std::int64_t step);

}  // namespace Engine
}  // namespace sorrelby
