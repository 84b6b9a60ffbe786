#include "Sorrelby/services/SystemCalendar.h"

#include <cmath>
#include <exception>

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/services/CalendarService.h"
#include "core/merge/RecordStamp.h"

namespace sorrelby {

namespace {

Instant startOfDay(CalendarDate day, const Calendar& calendar) {
  return dateOn(WallTime{0}, noonDate(day, calendar), calendar);
}

// The record stamp of an instant, cut to the millisecond; none outside the years a
// stamp can hold.
std::optional<std::string> stampOf(Instant instant) {
  const double millis = std::floor(instant.secondsSince1970 * 1000.0);
  if (!std::isfinite(millis) || std::fabs(millis) > 1e15) return std::nullopt;
  try {
    return RecordStamp::fromMilliseconds(static_cast<std::int64_t>(millis));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

Instant eventDate(CalendarDate day, const std::optional<std::string>& time, const Calendar& calendar) {
  const std::optional<std::string_view> text = time ? std::optional<std::string_view>(*time) : std::nullopt;
  const WallTime minute = wallTimeFromText(text).value_or(WallTime{0});
  return dateOn(minute, noonDate(day, calendar), calendar);
}

std::pair<Instant, Instant> eventDates(const Event& event) {
  if (event.allDay) {
    const Calendar calendar = Calendar::current();
    const Instant start = startOfDay(event.startDate, calendar);
    try {
      return {start, startOfDay(event.endDate.adding(1), calendar)};
    } catch (const std::exception&) {
      return {start, start};
    }
  }
  std::optional<Calendar> zone;
  if (event.tz) zone = Calendar::inZone(*event.tz);
  const Calendar calendar = zone ? *zone : Calendar::current();
  return {eventDate(event.startDate, event.startTime, calendar), eventDate(event.endDate, event.endTime, calendar)};
}

std::optional<CopyPass::Written> SystemCalendar::writeCopy(const Event& event, const std::string& calendarId) {
  const auto [start, end] = eventDates(event);
  const auto written = calendar_.writeEvent(event.title, event.place, event.note, start, end, event.allDay, calendarId);
  if (!written) return std::nullopt;
  return CopyPass::Written{written->id, written->uid, written->calendarId.value_or(calendarId)};
}

bool SystemCalendar::moveCopy(const std::string& localId, CalendarDate date, const std::optional<std::string>& time) {
  const std::optional<std::string_view> text = time ? std::optional<std::string_view>(*time) : std::nullopt;
  std::optional<std::int64_t> minute;
  if (const auto wallTime = wallTimeFromText(text)) minute = wallTime->minutes;
  return calendar_.moveEvent(localId, date, minute, calendar_.slotRules().durationMinutes);
}

void SystemCalendar::removeCopy(const std::string& localId) { calendar_.removeEvent(localId); }

CopyPass::Copy SystemCalendar::copyOf(const BookingEvent& event) {
  const Calendar calendar = Calendar::current();
  CopyPass::Copy copy;
  copy.localId = event.id;
  copy.uid = event.uid;
  copy.calendarId = event.calendarId;
  copy.date = calendarDateOf(event.start, calendar);
  if (!event.isAllDay) copy.time = wallTimeText(wallTimeOf(event.start, calendar));
  if (event.modifiedAt) copy.modifiedAt = stampOf(*event.modifiedAt);
  return copy;
}

CopyPass::Found SystemCalendar::findCopy(const std::optional<std::string>& localId,
                                         const std::optional<std::string>& uid,
                                         const std::optional<std::string>& calendarId) {
  const CalendarService::Lookup lookup = calendar_.lookUpBookingEvent(localId, uid);
  if (!lookup.readable) return {};
  CopyPass::Found found;
  if (lookup.event) found.copy = copyOf(*lookup.event);
  const std::optional<std::string> shownIn = lookup.event && lookup.event->calendarId ? lookup.event->calendarId
                                                                                      : calendarId;
  found.calendarVisible = shownIn && calendar_.hasCalendar(*shownIn);
  return found;
}

}  // namespace sorrelby
