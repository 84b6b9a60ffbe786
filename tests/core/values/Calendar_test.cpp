#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/values/CalendarDate.h"
#include "core/values/Checked.h"
#include "core/values/DateDuration.h"
#include "core/values/JSONCoding.h"
#include "core/values/LocalDateTime.h"
#include "core/values/MonthDay.h"

namespace sorrelby {
namespace calendar_test {

void expectInvalid(auto&& read, CoreError::Case expectedCase, const std::string& expectedText) {
  try {
    read();
    ADD_FAILURE() << "accepted, expected refusal with text " << expectedText;
  } catch (const CoreError& e) {
    EXPECT_EQ(e.errorCase(), expectedCase);
    EXPECT_EQ(e.text(), expectedText);
  }
}

// Day numbers checked against independently known dates (Unix day counts).
TEST(CalendarDate, KnownDays) {
  struct Row { std::int64_t dayNumber; const char* text; int weekday; };
  const Row rows[] = {
      {0, "1970-01-01", 4},         {-1, "1969-12-31", 3},       {-25567, "1900-01-01", 1},
      {84370, "2200-12-31", 3},     {10957, "2000-01-01", 6},    {11016, "2000-02-29", 2},
      {19782, "2024-02-29", 4},     {19729, "2024-01-07", 7},    {-719162, "0001-01-01", 1},
      {2932896, "9999-12-31", 5},   {-24838, "1901-12-31", 2},   {47482, "2100-01-01", 5},
      {-4, "1969-12-28", 7},        {19722, "2023-12-31", 7},    {20806, "2026-12-19", 6},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    const CalendarDate d(r.dayNumber);
    EXPECT_EQ(d.description(), r.text);
    EXPECT_EQ(d.dayOfWeek(), r.weekday);
    const CivilDay c = d.civil();
    EXPECT_EQ(CalendarDate::daysFromCivil(c.year, c.month, c.day), r.dayNumber);
    if (d >= CalendarDate::earliest && d <= CalendarDate::latest) {
      EXPECT_EQ(CalendarDate::parsing(r.text), d);
    }
  }
}

TEST(CalendarDate, CivilRoundTripOverFourHundredYears) {
  // Every day of a full Gregorian cycle on both sides of 1970.
  for (std::int64_t n = -146097; n <= 146097; ++n) {
    const CivilDay c = CalendarDate::civilFromDays(n);
    ASSERT_GE(c.day, 1);
    ASSERT_LE(c.day, CalendarDate::daysInMonth(c.year, c.month));
    ASSERT_EQ(CalendarDate::daysFromCivil(c.year, c.month, c.day), n);
    if (n > -146097) {
      const CivilDay p = CalendarDate::civilFromDays(n - 1);
      const bool next = (p.year == c.year && p.month == c.month && p.day + 1 == c.day) ||
                        (c.day == 1 && (p.month + 1 == c.month || (p.month == 12 && c.month == 1)));
      ASSERT_TRUE(next) << n;
    }
  }
}

TEST(CalendarDate, FarYears) {
  const CalendarDate far = CalendarDate::fromYearMonthDay(1'000'000, 3, 1);
  EXPECT_EQ(far.year(), 1'000'000);
  EXPECT_EQ(far.month(), 3);
  EXPECT_EQ(far.day(), 1);
  const CalendarDate before = CalendarDate::fromYearMonthDay(-4713, 11, 24);
  EXPECT_EQ(before.civil(), (CivilDay{-4713, 11, 24}));
  EXPECT_EQ(before.description(), "-4713-11-24");
  EXPECT_EQ(CalendarDate::fromYearMonthDay(1800, 1, 1).description(), "1800-01-01");
}

TEST(CalendarDate, LeapYears) {
  EXPECT_TRUE(CalendarDate::isLeapYear(2000));
  EXPECT_TRUE(CalendarDate::isLeapYear(2024));
  EXPECT_FALSE(CalendarDate::isLeapYear(1900));
  EXPECT_FALSE(CalendarDate::isLeapYear(2100));
  EXPECT_TRUE(CalendarDate::isLeapYear(-4));
  EXPECT_EQ(CalendarDate::daysInMonth(2023, 2), 28);
  EXPECT_EQ(CalendarDate::daysInMonth(2024, 2), 29);
  EXPECT_EQ(CalendarDate::daysInMonth(2024, 4), 30);
  EXPECT_EQ(CalendarDate::daysInMonth(2024, 12), 31);
}

TEST(CalendarDate, AddingMonthsClampsToMonthEnd) {
  struct Row { const char* from; std::int64_t months; const char* to; };
  const Row rows[] = {
      {"2024-01-31", 1, "2024-02-29"},  {"2023-01-31", 1, "2023-02-28"},  {"2024-03-31", -1, "2024-02-29"},
      {"2024-01-15", -13, "2022-12-15"}, {"2024-02-29", 12, "2025-02-28"}, {"2024-02-29", 48, "2028-02-29"},
      {"2024-08-31", 1, "2024-09-30"},  {"2024-12-31", 2, "2025-02-28"},  {"1900-03-31", -1, "1900-02-28"},
      {"2024-05-15", 0, "2024-05-15"},  {"2024-01-31", -25, "2021-12-31"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.from) + " + " + std::to_string(r.months));
    EXPECT_EQ(CalendarDate::parsing(r.from).addingMonths(r.months).description(), r.to);
  }
  const CalendarDate d = CalendarDate::parsing("2024-01-31");
  EXPECT_EQ(d.addingMonths(1).addingMonths(-1).description(), "2024-01-29");
  EXPECT_EQ(CalendarDate::parsing("2024-02-29").addingYears(1).description(), "2025-02-28");
}

TEST(CalendarDate, AddingSpanTakesMonthsThenDays) {
  EXPECT_EQ(CalendarDate::parsing("2023-01-31").adding(DateDuration::parsing("P1M1D")).description(), "2023-03-01");
  EXPECT_EQ(CalendarDate::parsing("2023-03-31").adding(DateDuration::parsing("-P1M1D")).description(), "2023-02-27");
  EXPECT_EQ(CalendarDate::parsing("2024-01-01").adding(DateDuration::parsing("P1Y2W")).description(), "2025-01-15");
  EXPECT_EQ(CalendarDate::parsing("2024-01-01").daysTo(CalendarDate::parsing("2025-01-01")), 366);
  EXPECT_EQ(CalendarDate::parsing("2025-01-01").daysTo(CalendarDate::parsing("2024-01-01")), -366);
}

// The answer of `compute`, or which overflow it threw: two ways of computing a day agree
// when they give the same day or both overflow.
std::string outcome(auto&& compute) {
  try {
    return std::to_string(compute().dayNumber());
  } catch (const ArithmeticOverflow&) {
    return "overflow";
  }
}

// A span adds its months first, then its days; a span without months is added as days
// alone, which must give what adding no months first gives, overflow included.
TEST(CalendarDate, SpanOfDaysAgreesWithMonthsThenDays) {
  constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t reach = std::int64_t{1} << 40;
  const std::int64_t days[] = {
      0,           -1,           -719162,     -719163,     2932896,     2932897,   11016,  11015,
      11017,       -25508,       -25509,      19782,       19751,       19813,     47540,  -2,
      reach - 1,   reach,        -reach,      -reach + 1,  big - 719468, big - 719467, big - 10, -big - 1,
      -big + 10,   -big + 719468};
  const DateDuration spans[] = {
      DateDuration::parsing("P0D"),   DateDuration::parsing("-P0D"),  DateDuration::parsing("P1D"),
      DateDuration::parsing("-P1D"),  DateDuration::parsing("P2W"),   DateDuration::parsing("-P3W4D"),
      DateDuration::parsing("P365D"), DateDuration::parsing("P1M"),   DateDuration::parsing("-P1M"),
      DateDuration::parsing("P1Y"),   DateDuration::parsing("P0Y0M"), DateDuration::parsing("P1Y2W"),
      DateDuration::parsing("-P1M1D"), DateDuration::parsing("P12M"), DateDuration::parsing("P400Y"),
      DateDuration::ofDays(big),      DateDuration::ofDays(-big),     DateDuration(0, 0, big / 7 + 1, 0)};
  for (const std::int64_t n : days) {
    for (const DateDuration& span : spans) {
      SCOPED_TRACE(std::to_string(n) + " + " + span.description());
      const CalendarDate day(n);
      EXPECT_EQ(outcome([&] { return day.adding(span); }),
                outcome([&] { return day.addingMonths(span.totalMonths()).adding(span.totalDays()); }));
    }
  }
}

// The day number of a civil day counted another way: whole years of 365 days and their
// leap days since 1970, then the days of the months before.
std::int64_t countedDayNumber(std::int64_t y, std::int64_t m, std::int64_t d) {
  const auto leapDaysBefore = [](std::int64_t year) {
    return floorDiv(year - 1, 4) - floorDiv(year - 1, 100) + floorDiv(year - 1, 400);
  };
  static constexpr std::int64_t daysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return 365 * (y - 1970) + leapDaysBefore(y) - leapDaysBefore(1970) + daysBeforeMonth[m - 1] +
         (m > 2 && CalendarDate::isLeapYear(y) ? 1 : 0) + d - 1;
}

// Near 1970 the conversions take one arithmetic, far from it another: both agree with the
// days counted another way, and across each edge between them the days follow one another.
TEST(CalendarDate, ConversionsAgreeAcrossTheirArithmetic) {
  constexpr std::int64_t dayReach = std::int64_t{1} << 40;
  constexpr std::int64_t yearReach = std::int64_t{1} << 31;
  std::vector<std::int64_t> years = {1,           2,         4,         99,         100,          101,
                                     400,         1582,      1899,      1900,       1969,         1970,
                                     2000,        2024,      2100,      9999,       10000,        0,
                                     -1,          -4,        -100,      -400,       yearReach - 1, yearReach,
                                     -yearReach,  -yearReach + 1, 3'010'000'000, -3'010'000'000};
  std::mt19937_64 random(1970);
  for (int i = 0; i < 200; ++i) years.push_back(static_cast<std::int64_t>(random() % 6'000'000'000) - 3'000'000'000);
  for (const std::int64_t y : years) {
    for (std::int64_t m = 1; m <= 12; ++m) {
      for (const std::int64_t d : {std::int64_t{1}, std::int64_t{28}, std::int64_t{CalendarDate::daysInMonth(y, m)}}) {
        SCOPED_TRACE(std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d));
        const std::int64_t n = countedDayNumber(y, m, d);
        ASSERT_EQ(CalendarDate::daysFromCivil(y, m, d), n);
        ASSERT_EQ(CalendarDate::civilFromDays(n), (CivilDay{y, m, d}));
      }
    }
  }
  const auto expectConsecutive = [](std::int64_t from, std::int64_t to) {
    CivilDay p = CalendarDate::civilFromDays(from - 1);
    for (std::int64_t n = from; n <= to; ++n) {
      const CivilDay c = CalendarDate::civilFromDays(n);
      const bool next = (p.year == c.year && p.month == c.month && p.day + 1 == c.day) ||
                        (c.day == 1 && p.day == CalendarDate::daysInMonth(p.year, p.month) &&
                         ((p.year == c.year && p.month + 1 == c.month) ||
                          (p.year + 1 == c.year && p.month == 12 && c.month == 1)));
      ASSERT_TRUE(next) << n;
      ASSERT_EQ(CalendarDate::daysFromCivil(c.year, c.month, c.day), n);
      p = c;
    }
  };
  expectConsecutive(-dayReach - 800, -dayReach + 800);
  expectConsecutive(dayReach - 800, dayReach + 800);
  // The first and last days of the years 1 to 9999, those the engine computes with.
  expectConsecutive(-719162 - 800, -719162 + 800);
  expectConsecutive(2932896 - 800, 2932896 + 800);
  EXPECT_EQ(CalendarDate::civilFromDays(-719162), (CivilDay{1, 1, 1}));
  EXPECT_EQ(CalendarDate::civilFromDays(2932896), (CivilDay{9999, 12, 31}));
  // Days and months out of their range count on, on each side of the edge.
  for (const std::int64_t d : {dayReach - 1, dayReach, -dayReach, -dayReach + 1}) {
    SCOPED_TRACE(d);
    EXPECT_EQ(CalendarDate::daysFromCivil(2024, 1, d) - CalendarDate::daysFromCivil(2024, 1, 1), d - 1);
    EXPECT_EQ(CalendarDate::daysFromCivil(2024, 3, d + 1) - CalendarDate::daysFromCivil(2024, 3, d), 1);
  }
  // Month 14 of 2023 is February 2024; month 0 is December of the year before.
  EXPECT_EQ(CalendarDate::daysFromCivil(2023, 14, 29), 19782);
  EXPECT_EQ(CalendarDate::daysFromCivil(2024, 0, 31), 19722);
}

TEST(CalendarDate, ReaderRefusesEverythingButRealDaysInRange) {
  for (const char* text : {"2024-1-05", "2024-01-5", "24-01-05", "2024-01-05 ", "2024/01/05", "+024-01-05",
                           "-2024-01-05", "2024-01-05T00:00", "2024-02-30", "1900-02-29", "2100-02-29",
                           "1899-12-31", "2201-01-01", "2024-13-01", "2024-00-10", "2024-01-00", "", "--",
                           "2024-01-0\xd9\xa1", "２０２４-01-05", "2024-01--5"}) {
    SCOPED_TRACE(text);
    expectInvalid([&] { CalendarDate::parsing(text); }, CoreError::Case::invalidDate, text);
  }
  EXPECT_EQ(CalendarDate::parsing("2000-02-29").dayNumber(), 11016);
  EXPECT_EQ(CalendarDate::parsing("1900-01-01"), CalendarDate::earliest);
  EXPECT_EQ(CalendarDate::parsing("2200-12-31"), CalendarDate::latest);
  // Days outside the reader's range can still be computed and written.
  EXPECT_EQ(CalendarDate::earliest.adding(-1).description(), "1899-12-31");
  EXPECT_EQ(CalendarDate::latest.adding(1).description(), "2201-01-01");
}

TEST(CalendarDate, ValidatingConstructionNamesThePlainNumbers) {
  expectInvalid([] { CalendarDate::fromYearMonthDay(2023, 2, 29); }, CoreError::Case::invalidDate, "2023-2-29");
  expectInvalid([] { CalendarDate::fromYearMonthDay(2024, 13, 1); }, CoreError::Case::invalidDate, "2024-13-1");
  expectInvalid([] { CalendarDate::fromYearMonthDay(-5, 0, 1); }, CoreError::Case::invalidDate, "-5-0-1");
}

TEST(CalendarDate, OverflowIsATypedError) {
  const CalendarDate last(std::numeric_limits<std::int64_t>::max() - 10);
  EXPECT_THROW(last.adding(100), ArithmeticOverflow);
  EXPECT_THROW(CalendarDate(0).addingMonths(std::numeric_limits<std::int64_t>::max()), ArithmeticOverflow);
  EXPECT_THROW(CalendarDate(0).addingYears(std::numeric_limits<std::int64_t>::max() / 2), ArithmeticOverflow);
  EXPECT_THROW(last.description(), ArithmeticOverflow);
  // The converters take any numbers; a month far out of range overflows, it does not wrap.
  EXPECT_THROW(CalendarDate::daysFromCivil(2024, std::numeric_limits<std::int64_t>::max(), 1), ArithmeticOverflow);
  EXPECT_THROW(CalendarDate::daysFromCivil(2024, std::numeric_limits<std::int64_t>::min(), 1), ArithmeticOverflow);
  // The magnitude of the smallest 64-bit number has no 64-bit field to go in.
  EXPECT_THROW(DateDuration::ofDays(std::numeric_limits<std::int64_t>::min()), ArithmeticOverflow);
  EXPECT_THROW(DateDuration::ofMonths(std::numeric_limits<std::int64_t>::min()), ArithmeticOverflow);
  const DateDuration huge = DateDuration::parsing("P9223372036854775807Y");
  EXPECT_THROW(huge.totalMonths(), ArithmeticOverflow);
  EXPECT_THROW(huge.approxDays(), ArithmeticOverflow);
  EXPECT_THROW(CalendarDate(0).adding(huge), ArithmeticOverflow);
  EXPECT_THROW(CalendarDate(0).adding(DateDuration::parsing("P9223372036854775807W")), ArithmeticOverflow);
  EXPECT_THROW(CalendarDate(0).adding(std::numeric_limits<std::int64_t>::max() / 2)
                   .adding(std::numeric_limits<std::int64_t>::max() / 2)
                   .adding(10),
               ArithmeticOverflow);
}

TEST(Checked, FloorDivisionAndModulo) {
  EXPECT_EQ(floorDiv(7, 2), 3);
  EXPECT_EQ(floorDiv(-7, 2), -4);
  EXPECT_EQ(floorDiv(-8, 2), -4);
  EXPECT_EQ(floorMod(-1, 7), 6);
  EXPECT_EQ(floorMod(-7, 7), 0);
  EXPECT_EQ(floorMod(std::numeric_limits<std::int64_t>::min(), 7),
            (std::numeric_limits<std::int64_t>::min() % 7 + 7) % 7);
}

TEST(DateDuration, TextRoundTripsAndEquality) {
  for (const char* text : {"P1Y", "P18M", "P1Y2M3W4D", "P1Y3D", "P0D", "-P2W", "-P0D", "P1Y6M", "P2W3D"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DateDuration::parsing(text).description(), text);
  }
  EXPECT_EQ(DateDuration::parsing("P1Y2M3W4D"), DateDuration(1, 2, 3, 4));
  EXPECT_NE(DateDuration::parsing("P1Y"), DateDuration::parsing("P12M"));
  EXPECT_NE(DateDuration::parsing("P1W"), DateDuration::parsing("P7D"));
  EXPECT_NE(DateDuration::parsing("-P0D"), DateDuration::parsing("P0D"));
  EXPECT_EQ(DateDuration().description(), "P0D");
  EXPECT_EQ(DateDuration::parsing("P9223372036854775807Y").years(), std::numeric_limits<std::int64_t>::max());
}

TEST(DateDuration, ReaderRefusals) {
  for (const char* text : {"P", "P1", "P1M1Y", "P1Y1Y", "p1y", "PT1H", "+P1D", "P-1D", "P 1D", "--P1D", "",
                           "-", "1D", "P1D ", "P9223372036854775808D", "P1DY", "P1Y2"}) {
    SCOPED_TRACE(text);
    expectInvalid([&] { DateDuration::parsing(text); }, CoreError::Case::invalidDuration, text);
  }
}

TEST(DateDuration, ApproximateDays) {
  struct Row { const char* text; std::int64_t days; };
  for (const Row& r : {Row{"P1Y", 365}, {"P2Y", 731}, {"P1M", 30}, {"P3M", 91}, {"P6M", 183}, {"P1Y6M", 548},
                       {"P18M", 548}, {"P2W3D", 17}, {"-P1Y", -365}, {"P0D", 0}, {"-P2Y", -731}}) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(DateDuration::parsing(r.text).approxDays(), r.days);
  }
  EXPECT_EQ(DateDuration::parsing("-P1M1D").totalMonths(), -1);
  EXPECT_EQ(DateDuration::parsing("-P1M1D").totalDays(), -1);
  EXPECT_EQ(DateDuration::parsing("P2Y3M").totalMonths(), 27);
}

TEST(MonthDay, ReaderAndConstruction) {
  EXPECT_EQ(MonthDay::parsing("03-21"), MonthDay::fromMonthDay(3, 21));
  EXPECT_EQ(MonthDay::parsing("03--21"), MonthDay::fromMonthDay(3, 21));
  EXPECT_EQ(MonthDay::parsing("-03-21"), MonthDay::fromMonthDay(3, 21));
  EXPECT_EQ(MonthDay::parsing("03-21-"), MonthDay::fromMonthDay(3, 21));
  EXPECT_EQ(MonthDay::parsing("+3-05"), MonthDay::fromMonthDay(3, 5));
  EXPECT_EQ(MonthDay::fromMonthDay(12, 5).description(), "12-05");
  EXPECT_EQ(MonthDay::fromMonthDay(3, 21).description(), "03-21");
  EXPECT_EQ(MonthDay::fromMonthDay(2, 28).dateIn(2024).description(), "2024-02-28");

  expectInvalid([] { MonthDay::fromMonthDay(2, 29); }, CoreError::Case::invalidDate, "2-29");
  expectInvalid([] { MonthDay::parsing("02-29"); }, CoreError::Case::invalidDate, "2-29");
  expectInvalid([] { MonthDay::parsing("13-01"); }, CoreError::Case::invalidDate, "13-1");
  for (const char* text : {"3-21", "03-2", "0321", "03-21-01", "ab-01", "", "03-2x", "003-21"}) {
    SCOPED_TRACE(text);
    expectInvalid([&] { MonthDay::parsing(text); }, CoreError::Case::invalidDate, text);
  }
}

TEST(LocalDateTime, TimesOfDay) {
  EXPECT_EQ(LocalDateTime::minutesOf("00:00"), 0);
  EXPECT_EQ(LocalDateTime::minutesOf("23:59"), 1439);
  EXPECT_EQ(LocalDateTime::minutesOf("09:30"), 570);
  for (const char* text : {"24:00", "23:60", "9:30", "09:3", "09-30", "07:30:00", "", ":", "0a:30", "09:30 "}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(LocalDateTime::minutesOf(text), std::nullopt);
  }
  EXPECT_EQ(LocalDateTime::time(0), "00:00");
  EXPECT_EQ(LocalDateTime::time(605), "10:05");
  EXPECT_EQ(LocalDateTime::time(1439), "23:59");
}

TEST(LocalDateTime, ReaderChecksTheTimeFirst) {
  EXPECT_EQ(LocalDateTime::parsing("2024-03-09T08:05"),
            LocalDateTime(CalendarDate::parsing("2024-03-09"), 485));
  EXPECT_EQ(LocalDateTime::parsing("2024-03-09T08:05").description(), "2024-03-09T08:05");
  expectInvalid([] { LocalDateTime::parsing("2024-01-01T25:00"); }, CoreError::Case::invalidDate, "2024-01-01T25:00");
  expectInvalid([] { LocalDateTime::parsing("2024-13-01T10:00"); }, CoreError::Case::invalidDate, "2024-13-01");
  expectInvalid([] { LocalDateTime::parsing("2024-01-01"); }, CoreError::Case::invalidDate, "2024-01-01");
  expectInvalid([] { LocalDateTime::parsing("2024-01-01T10:00T"); }, CoreError::Case::invalidDate,
                "2024-01-01T10:00T");
  expectInvalid([] { LocalDateTime::parsing("2024-13-01T99:00"); }, CoreError::Case::invalidDate, "2024-13-01T99:00");
}

TEST(LocalDateTime, Ordering) {
  const auto a = LocalDateTime::parsing("2024-01-01T23:59");
  const auto b = LocalDateTime::parsing("2024-01-02T00:00");
  EXPECT_LT(a, b);
  EXPECT_LT(LocalDateTime::parsing("2024-01-01T09:00"), LocalDateTime::parsing("2024-01-01T09:01"));
  EXPECT_EQ(a, LocalDateTime::parsing("2024-01-01T23:59"));
}

TEST(CalendarValues, JSONFormsAreTheirTexts) {
  EXPECT_EQ(toJSON(CalendarDate::parsing("2024-03-09")), JSONValue("2024-03-09"));
  EXPECT_EQ(decodeAs<CalendarDate>(JSONValue("2024-03-09")), CalendarDate::parsing("2024-03-09"));
  EXPECT_EQ(decodeAs<MonthDay>(JSONValue("03-21")), MonthDay::fromMonthDay(3, 21));
  EXPECT_EQ(decodeAs<DateDuration>(JSONValue("P1Y6M")), DateDuration(1, 6, 0, 0));
  EXPECT_EQ(decodeAs<LocalDateTime>(JSONValue("2024-03-09T08:05")).minutes(), 485);
  // The reader's own error passes through; another kind of JSON value is a type mismatch.
  expectInvalid([] { decodeAs<CalendarDate>(JSONValue("2024-02-30")); }, CoreError::Case::invalidDate, "2024-02-30");
  EXPECT_THROW(decodeAs<CalendarDate>(JSONValue(20240309)), DecodingError);
  EXPECT_THROW(decodeAs<DateDuration>(JSONValue(JSONObject{})), DecodingError);
}

}  // namespace calendar_test
}  // namespace sorrelby
