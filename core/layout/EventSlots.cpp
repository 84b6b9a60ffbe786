#include "core/layout/EventSlots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/engine/EngineConfig.h"
#include "core/text/Text.h"
#include "core/values/Checked.h"
#include "core/values/JSONCoding.h"
#include "core/values/LocalDateTime.h"

namespace sorrelby {

JSONValue toJSON(const EventStart& start) {
  JSONObject o;
  put(o, "date", start.date);
  put(o, "minutes", start.minutes);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, EventStart& out) {
  const JSONObject& o = json.asObject();
  out = EventStart{required<CalendarDate>(o, "date"), required<std::int64_t>(o, "minutes")};
}

JSONValue toJSON(const EventSlot& slot) {
  JSONObject o;
  put(o, "from", slot.from);
  put(o, "to", slot.to);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, EventSlot& out) {
  const JSONObject& o = json.asObject();
  out = EventSlot{required<std::int64_t>(o, "from"), required<std::int64_t>(o, "to")};
}

namespace Engine {

namespace {

constexpr std::int64_t minutesPerDay = 1440;
constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();

// Saturating sums and products: the grid's numbers are small, and numbers far outside
// any grid still give a clamped result instead of wrapping.
std::int64_t add(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? highest : lowest;
  return r;
}

std::int64_t sub(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? highest : lowest;
  return r;
}

std::int64_t mul(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? lowest : highest;
  return r;
}

std::int64_t usable(std::int64_t step) { return std::max<std::int64_t>(step, 1); }
double usable(double minute) { return std::isfinite(minute) ? minute : 0.0; }

// The whole part of a real toward zero, saturated at the ends of the 64-bit range.
std::int64_t wholePart(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 0x1p63) return highest;
  if (x < -0x1p63) return lowest;
  return static_cast<std::int64_t>(x);
}

// Cut to the step: the whole minute toward zero, then the whole quotient toward zero.
std::int64_t cutToStep(double minute, std::int64_t step) { return wholePart(minute) / step * step; }

// The nearest multiple of the step, halves away from zero.
std::int64_t snapToStep(double minute, std::int64_t step) {
  return mul(wholePart(std::round(minute / static_cast<double>(step))), step);
}

std::int64_t firstMinute(const WeekHours& hours) { return mul(hours.start, 60); }
std::int64_t lastMinute(const WeekHours& hours) { return mul(hours.end, 60); }

// Not before the first shown hour, and ending by the last unless the block is longer
// than the shown span.
std::int64_t clampedStart(std::int64_t minute, const WeekHours& hours, std::int64_t slotMinutes) {
  const std::int64_t lo = firstMinute(hours);
  const std::int64_t hi = sub(lastMinute(hours), slotMinutes);
  return std::min(std::max(lo, hi), std::max(lo, minute));
}

// Minutes since 1970-01-01 00:00.
std::int64_t absoluteMinutes(const EventStart& start) {
  return add(mul(start.date.dayNumber(), minutesPerDay), start.minutes);
}

EventStart startAt(std::int64_t absolute) {
  return EventStart{CalendarDate(floorDiv(absolute, minutesPerDay)), floorMod(absolute, minutesPerDay)};
}

}  // namespace

std::int64_t pressedEventStart(double pointer, const WeekHours& hours, std::int64_t slotMinutes) {
  return clampedStart(cutToStep(usable(pointer), EngineConfig::eventPressStepMinutes), hours, slotMinutes);
}

std::int64_t droppedThingStart(double pointer, const WeekHours& hours, std::int64_t slotMinutes, std::int64_t step) {
  return clampedStart(snapToStep(usable(pointer), usable(step)), hours, slotMinutes);
}

std::int64_t movedThingStart(double pointer, double grab, const WeekHours& hours, std::int64_t slotMinutes,
                             std::int64_t step) {
  return clampedStart(snapToStep(usable(pointer) - usable(grab), usable(step)), hours, slotMinutes);
}

double grabbedMinutes(double pointer, std::int64_t top, std::int64_t slotMinutes) {
  const double v = usable(pointer) - static_cast<double>(top);
  return v >= 0 && v <= static_cast<double>(slotMinutes) ? v : 0.0;
}

EventSlot drawnEventSlot(double from, double to, const WeekHours& hours, std::int64_t step) {
  step = usable(step);
  const std::int64_t lo = firstMinute(hours), last = lastMinute(hours);
  const std::int64_t a = cutToStep(usable(from), step);
  const std::int64_t b = snapToStep(usable(to), step);
  const std::int64_t start = std::min(sub(last, step), std::max(lo, std::min(a, b)));
  const std::int64_t endCandidate = a < b ? b : add(a, step);
  return EventSlot{start, std::min(last, std::max(add(start, step), endCandidate))};
}

EventSlot movedEventSlot(std::int64_t start, std::int64_t duration, double by, const WeekHours& hours,
                         std::int64_t step) {
  step = usable(step);
  by = usable(by);
  if (std::abs(by) < static_cast<double>(step) / 2) return EventSlot{start, add(start, duration)};
  const std::int64_t q = snapToStep(static_cast<double>(start) + by, step);
  const std::int64_t lo = firstMinute(hours);
  const std::int64_t upper = std::max(lo, std::min(sub(minutesPerDay, duration), sub(lastMinute(hours), step)));
  const std::int64_t moved = std::min(upper, std::max(lo, q));
  return EventSlot{moved, add(moved, duration)};
}

std::int64_t resizedEventEnd(std::int64_t start, double reached, std::int64_t step) {
  step = usable(step);
  return std::min(minutesPerDay, std::max(snapToStep(usable(reached), step), add(start, step)));
}

EventStart newEventStart(CalendarDate today, std::int64_t now, const WeekHours& hours,
                         const std::vector<CalendarDate>& shownDays, bool monthShown, std::int64_t defaultStart) {
  if (shownDays.empty() || std::find(shownDays.begin(), shownDays.end(), today) != shownDays.end()) {
    const std::int64_t nextHour = mul(add(floorDiv(now, 60), 1), 60);
    if (nextHour < lastMinute(hours)) return EventStart{today, std::max(firstMinute(hours), nextHour)};
    return EventStart{today.adding(1), defaultStart};
  }
  if (monthShown) {
    const auto first = std::find_if(shownDays.begin(), shownDays.end(), [](CalendarDate d) { return d.day() == 1; });
    if (first != shownDays.end()) return EventStart{*first, defaultStart};
  }
  return EventStart{shownDays.front(), defaultStart};
}

EventStart movedEventEnd(const EventStart& start, const EventStart& end, const EventStart& movedTo) {
  const std::int64_t length = std::max<std::int64_t>(0, sub(absoluteMinutes(end), absoluteMinutes(start)));
  return startAt(add(absoluteMinutes(movedTo), length));
}

Event editedEvent(std::string id, std::string_view title, std::string_view place, std::optional<std::string> note,
                  bool allDay, const EventStart& start, const EventStart& end, std::optional<std::string> tz,
                  std::int64_t step) {
  Event event;
  event.id = std::move(id);
  event.title = Text::trimmed(title);
  if (std::string trimmedPlace = Text::trimmed(place); !trimmedPlace.empty()) event.place = std::move(trimmedPlace);
  event.note = std::move(note);
  event.allDay = allDay;
  if (allDay) {
    event.startDate = start.date;
    event.endDate = std::max(end.date, start.date);
    return event;
  }
  // The start's own day and minutes when those lie within the day, as the editor gives them.
  const std::int64_t s = absoluteMinutes(start);
  const EventStart from = startAt(s);
  const EventStart to = startAt(std::max(absoluteMinutes(end), add(s, usable(step))));
  event.startDate = from.date;
  event.startTime = LocalDateTime::time(from.minutes);
  event.endDate = to.date;
  event.endTime = LocalDateTime::time(to.minutes);
  event.tz = std::move(tz);
  return event;
}

}  // namespace Engine
}  // namespace sorrelby
