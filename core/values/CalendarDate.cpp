#include "core/values/CalendarDate.h"

#include <string>

#include "core/values/Checked.h"
#include "core/values/DateDuration.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace {

bool allASCIIDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::int64_t readDigits(std::string_view s) {
  std::int64_t n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// Decimal text left-padded with zeros to `width` digits, the sign before the zeros.
std::string padded(std::int64_t n, std::size_t width) {
  const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return n < 0 ? "-" + digits : digits;
}

// Day numbers of a magnitude below this (some three billion years of days), and years
// below plainYearReach, take the plain conversions below, which cannot overflow there
// and give the numbers the checked ones give; the checked ones take any 64-bit number.
constexpr std::int64_t plainReach = std::int64_t{1} << 40;
constexpr std::int64_t plainYearReach = std::int64_t{1} << 31;

constexpr bool withinPlainReach(std::int64_t n) noexcept { return n > -plainReach && n < plainReach; }

// The plain conversions count days and years from a start this many 400-year eras before
// 1970 (each of 146097 days), so that every day within reach has a positive count; then
// they divide without signs, with the arithmetic of Neri and Schneider's calendar
// algorithms (Euclidean affine functions, 2022).
constexpr std::int64_t plainEras = plainReach / 146097 + 1;
constexpr std::uint64_t plainDayShift = 719468 + 146097 * static_cast<std::uint64_t>(plainEras);
constexpr std::int64_t plainYearShift = 400 * plainEras;
static_assert(plainYearShift > plainYearReach, "a year within reach counts from a positive start");

// Any z within the plain reach.
CivilDay plainCivil(std::int64_t z) noexcept {
  const std::uint64_t n = static_cast<std::uint64_t>(z) + plainDayShift;
  // The century, then the day of the century.
  const std::uint64_t n1 = 4 * n + 3;
  const std::uint64_t century = n1 / 146097;
  const std::uint64_t n2 = (n1 % 146097) | 3;
  // The year of the century and the day of that year (from March 1).
  const std::uint64_t p2 = 2939745 * n2;
  const std::uint64_t yearOfCentury = p2 >> 32;
  const std::uint64_t dayOfYear = static_cast<std::uint32_t>(p2) / 2939745 / 4;
  // The month (March = 3 ... February = 14) and the day.
  const std::uint64_t n3 = 2141 * dayOfYear + 197913;
  const std::uint64_t month = n3 >> 16;
  const std::uint64_t day = (n3 & 0xFFFF) / 2141 + 1;
  const bool january = dayOfYear >= 306;
  const std::int64_t year = static_cast<std::int64_t>(100 * century + yearOfCentury) - plainYearShift;
  return {year + (january ? 1 : 0), static_cast<std::int64_t>(january ? month - 12 : month),
          static_cast<std::int64_t>(day)};
}

// A year of a magnitude below plainYearReach, a month 1...12 and a day within the plain reach.
std::int64_t plainDayNumber(std::int64_t y, std::int64_t m, std::int64_t d) noexcept {
  const bool early = m <= 2;
  // The year from March 1 (January and February end the year before) and its month 3...14.
  const auto year = static_cast<std::uint64_t>(y + plainYearShift - (early ? 1 : 0));
  const auto month = static_cast<std::uint64_t>(early ? m + 12 : m);
  const std::uint64_t century = year / 100;
  const std::uint64_t yearStart = 1461 * year / 4 - century + century / 4;
  const std::uint64_t monthStart = (979 * month - 2919) / 32;
  return static_cast<std::int64_t>(yearStart + monthStart - plainDayShift) + (d - 1);
}

// The conversions of any 64-bit numbers, each step checked; kept out of line, so that
// the plain ones' callers do not make room for them.
[[gnu::noinline, gnu::cold]] CivilDay checkedCivil(std::int64_t z) {
  const std::int64_t zp = checkedAdd(z, 719468);
  const std::int64_t era = floorDiv(zp, 146097);
  const std::int64_t doe = zp - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = checkedAdd(yoe, checkedMul(era, 400));
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {m <= 2 ? checkedAdd(y, 1) : y, m, d};
}

[[gnu::noinline, gnu::cold]] std::int64_t checkedDayNumber(std::int64_t y, std::int64_t m, std::int64_t d) {
  const std::int64_t yp = m <= 2 ? checkedSub(y, 1) : y;
  const std::int64_t era = floorDiv(yp, 400);
  const std::int64_t yoe = yp - era * 400;
  const std::int64_t doy = checkedAdd(checkedAdd(checkedMul(153, m > 2 ? m - 3 : m + 9), 2) / 5, checkedSub(d, 1));
  const std::int64_t doe = checkedAdd(yoe * 365 + yoe / 4 - yoe / 100, doy);
  return checkedSub(checkedAdd(checkedMul(era, 146097), doe), 719468);
}

}  // namespace

CivilDay CalendarDate::civilFromDays(std::int64_t z) {
  return withinPlainReach(z) ? plainCivil(z) : checkedCivil(z);
}

std::int64_t CalendarDate::daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  if (y > -plainYearReach && y < plainYearReach && m >= 1 && m <= 12 && withinPlainReach(d)) {
    return plainDayNumber(y, m, d);
  }
  return checkedDayNumber(y, m, d);
}

bool CalendarDate::isLeapYear(std::int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CalendarDate::daysInMonth(std::int64_t year, std::int64_t month) {
  switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return isLeapYear(year) ? 29 : 28;
    default: return 31;
  }
}

CalendarDate CalendarDate::fromYearMonthDay(std::int64_t year, std::int64_t month, std::int64_t day) {
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
    throw CoreError::invalidDate(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
  }
  return CalendarDate(daysFromCivil(year, month, day));
}

CalendarDate CalendarDate::parsing(std::string_view text) {
  auto fail = [&] { return CoreError::invalidDate(std::string(text)); };
  // Exactly "DDDD-DD-DD": with ASCII digits only, characters and bytes coincide,
  // so any text of another length or with a non-digit is refused below.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') throw fail();
  const std::string_view ys = text.substr(0, 4), ms = text.substr(5, 2), ds = text.substr(8, 2);
  if (!allASCIIDigits(ys) || !allASCIIDigits(ms) || !allASCIIDigits(ds)) throw fail();
  CalendarDate date;
  try {
    date = fromYearMonthDay(readDigits(ys), readDigits(ms), readDigits(ds));
  } catch (const CoreError&) {
    throw fail();
  }
  if (date < earliest || date > latest) throw fail();
  return date;
}

int CalendarDate::dayOfWeek() const {
  return static_cast<int>(floorMod(floorMod(dayNumber_, 7) + 3, 7)) + 1;
}

CalendarDate CalendarDate::adding(std::int64_t days) const { return CalendarDate(checkedAdd(dayNumber_, days)); }

CalendarDate CalendarDate::addingMonths(std::int64_t months) const {
  const CivilDay c = civil();
  const std::int64_t t = checkedAdd(checkedAdd(checkedMul(c.year, 12), c.month - 1), months);
  const std::int64_t y2 = floorDiv(t, 12);
  const std::int64_t m2 = t - 12 * y2 + 1;
  const std::int64_t d2 = std::min<std::int64_t>(c.day, daysInMonth(y2, m2));
  return CalendarDate(daysFromCivil(y2, m2, d2));
}

CalendarDate CalendarDate::addingYears(std::int64_t years) const { return addingMonths(checkedMul(years, 12)); }

CalendarDate CalendarDate::adding(const DateDuration& span) const {
  const std::int64_t months = span.totalMonths();
  // A span of weeks and days leaves the day where adding no months would: that takes
  // the day to its civil form and back, which throws only far beyond the plain reach.
  if (months == 0 && withinPlainReach(dayNumber_)) return adding(span.totalDays());
  return addingMonths(months).adding(span.totalDays());
}

std::int64_t CalendarDate::daysTo(CalendarDate other) const { return checkedSub(other.dayNumber_, dayNumber_); }

std::string CalendarDate::description() const {
  const CivilDay c = civil();
  return padded(c.year, 4) + "-" + padded(c.month, 2) + "-" + padded(c.day, 2);
}

JSONValue toJSON(CalendarDate date) { return JSONValue(date.description()); }

void fromJSON(const JSONValue& json, CalendarDate& out) { out = CalendarDate::parsing(json.asString()); }

}  // namespace sorrelby
