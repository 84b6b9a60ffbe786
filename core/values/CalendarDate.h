#pragma once
// A civil day of the proleptic Gregorian calendar, held as the number of days
// since 1970-01-01. All arithmetic is closed-form integer arithmetic; results
// beyond the 64-bit range throw ArithmeticOverflow.

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/values/CoreError.h"

namespace sorrelby {

class DateDuration;
class JSONValue;

struct CivilDay {
  std::int64_t year;
  std::int64_t month;
  std::int64_t day;
  friend bool operator==(const CivilDay&, const CivilDay&) = default;
};

class CalendarDate {
 public:
  constexpr CalendarDate() noexcept = default;
  constexpr explicit CalendarDate(std::int64_t dayNumber) noexcept : dayNumber_(dayNumber) {}

  // The smallest and largest days the text reader accepts: 1900-01-01 and 2200-12-31.
  static const CalendarDate earliest;
  static const CalendarDate latest;

  // Validating construction: month 1...12, day within the month; the year is free.
  // Throws CoreError::invalidDate with "year-month-day" in plain decimal (2023-2-29).
  static CalendarDate fromYearMonthDay(std::int64_t year, std::int64_t month, std::int64_t day);
  // Reads exactly "YYYY-MM-DD" naming a real day within earliest...latest.
  static CalendarDate parsing(std::string_view text);

  constexpr std::int64_t dayNumber() const noexcept { return dayNumber_; }
  CivilDay civil() const { return civilFromDays(dayNumber_); }
  std::int64_t year() const { return civil().year; }
  std::int64_t month() const { return civil().month; }
  std::int64_t day() const { return civil().day; }
  // ISO weekday: 1 = Monday ... 7 = Sunday.
  int dayOfWeek() const;

  CalendarDate adding(std::int64_t days) const;  // adding(days:)
  CalendarDate addingMonths(std::int64_t months) const;  // adding(months:), day clamped to the month
  CalendarDate addingYears(std::int64_t years) const;  // adding(years:)
  CalendarDate adding(const DateDuration& span) const;  // months first, then days
  // other's day number minus this one's.
  std::int64_t daysTo(CalendarDate other) const;

  std::string description() const;

  static CivilDay civilFromDays(std::int64_t dayNumber);
  static std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day);
  static int daysInMonth(std::int64_t year, std::int64_t month);
  static bool isLeapYear(std::int64_t year);

  friend constexpr bool operator==(CalendarDate, CalendarDate) = default;
  friend constexpr auto operator<=>(CalendarDate, CalendarDate) = default;

 private:
  std::int64_t dayNumber_ = 0;
};

inline constexpr CalendarDate CalendarDate::earliest{-25567};
inline constexpr CalendarDate CalendarDate::latest{84370};

JSONValue toJSON(CalendarDate date);
void fromJSON(const JSONValue& json, CalendarDate& out);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::CalendarDate> {
  std::size_t operator()(sorrelby::CalendarDate d) const noexcept { return std::hash<std::int64_t>{}(d.dayNumber()); }
};
