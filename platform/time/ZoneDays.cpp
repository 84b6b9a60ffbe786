#include "platform/time/ZoneDays.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>

namespace sorrelby::ZoneDays {

namespace {

constexpr std::int32_t julianDayOf1970 = 2440588;

std::unique_ptr<icu::Calendar> calendarAt(Instant moment, const std::string& zone) {
  UErrorCode status = U_ZERO_ERROR;
  auto calendar = std::make_unique<icu::GregorianCalendar>(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)), status);
  if (U_FAILURE(status)) return nullptr;
  // Days before 1582 stay Gregorian too.
  calendar->setGregorianChange(-HUGE_VAL, status);
  calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
  calendar->setTime(moment.secondsSince1970 * 1000.0, status);
  if (U_FAILURE(status)) return nullptr;
  return calendar;
}

}  // namespace

std::int64_t dayNumber(Instant moment, const std::string& zone) {
  auto calendar = calendarAt(moment, zone);
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t julianDay = calendar ? calendar->get(UCAL_JULIAN_DAY, status) : 0;
  if (!calendar || U_FAILURE(status)) {
    return static_cast<std::int64_t>(std::floor(moment.secondsSince1970 / 86400.0));
  }
  return std::int64_t{julianDay} - julianDayOf1970;
}

Instant startOfNextDay(Instant moment, const std::string& zone) {
  auto calendar = calendarAt(moment, zone);
  UErrorCode status = U_ZERO_ERROR;
  if (calendar) {
    calendar->add(UCAL_DATE, 1, status);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    const UDate next = calendar->getTime(status);
    if (U_SUCCESS(status)) return Instant::fromSeconds(next / 1000.0);
  }
  return Instant::fromSeconds((std::floor(moment.secondsSince1970 / 86400.0) + 1) * 86400.0);
}

LocalDateTime localDateTime(Instant moment, const std::string& zone) {
  auto calendar = calendarAt(moment, zone);
  UErrorCode status = U_ZERO_ERROR;
  if (calendar) {
    const std::int32_t julianDay = calendar->get(UCAL_JULIAN_DAY, status);
    const std::int32_t hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    const std::int32_t minute = calendar->get(UCAL_MINUTE, status);
    if (U_SUCCESS(status)) return LocalDateTime(CalendarDate(std::int64_t{julianDay} - julianDayOf1970), hour * 60 + minute);
  }
  const double minutes = std::floor(moment.secondsSince1970 / 60.0);
  const auto day = static_cast<std::int64_t>(std::floor(minutes / 1440.0));
  return LocalDateTime(CalendarDate(day), static_cast<std::int64_t>(minutes) - day * 1440);
}

}  // namespace sorrelby::ZoneDays
