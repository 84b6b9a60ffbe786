#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "Sorrelby/formatting/DateBridges.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"

namespace sorrelby {
namespace date_bridges_test {

using namespace std::chrono;

Instant utc(int year, unsigned month, unsigned day, int hour, int minute, int second = 0) {
  const auto moment = sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} +
                      hours{hour} + minutes{minute} + seconds{second};
  return Instant::fromSeconds(static_cast<double>(moment.time_since_epoch().count()));
}

Calendar zone(std::string_view id) { return Calendar::inZone(id).value(); }

TEST(WallTimeText, WritesTwentyFourHourText) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "00:00"}, {9, "00:09"}, {60, "01:00"}, {545, "09:05"}, {600, "10:00"}, {1439, "23:59"},
      // Outside a day the arithmetic shows through rather than wrapping around.
      {1500, "25:00"},
  };
  for (const auto& [minutes, text] : cases) EXPECT_EQ(wallTimeText(WallTime{minutes}), text) << minutes;
}

TEST(WallTimeText, ReaderIsLenientAboutDigitsSignsAndEmptyPieces) {
  const std::pair<const char*, std::int64_t> accepted[] = {
      {"9:05", 545}, {"09:05", 545}, {"9:5", 545},   {"+9:05", 545}, {"0009:05", 545},
      {"9::05", 545}, {":9:05", 545}, {"0:0", 0},    {"23:59", 1439}, {"-0:00", 0},
  };
  for (const auto& [text, minutes] : accepted) {
    EXPECT_EQ(wallTimeFromText(text), WallTime{minutes}) << text;
  }
}

TEST(WallTimeText, ReaderRefusesAnythingElse) {
  EXPECT_EQ(wallTimeFromText(std::nullopt), std::nullopt);
  const char* refused[] = {"",     "9",     "9:05:00", "24:00", "9:60",  "-1:30", "9:-5", " 9:05",
                           "9h05", "9:05 ", "9.05",    "+:05",  "9:+-5", "99999999999999999999:00"};
  for (const char* text : refused) EXPECT_EQ(wallTimeFromText(text), std::nullopt) << '"' << text << '"';
}

TEST(WallTimeText, EveryWrittenTimeReadsBack) {
  for (std::int64_t minutes = 0; minutes < 1440; ++minutes) {
    ASSERT_EQ(wallTimeFromText(wallTimeText(WallTime{minutes})), WallTime{minutes}) << minutes;
  }
}

TEST(DateBridges, WallTimeOfAnInstantDropsSeconds) {
  const Calendar paris = zone("Europe/Paris");
  EXPECT_EQ(wallTimeOf(utc(2024, 6, 15, 10, 34, 59), paris), WallTime{754});  // 12:34:59 in Paris
  EXPECT_EQ(wallTimeOf(utc(2024, 6, 14, 22, 0), paris), WallTime{0});         // midnight in Paris
  EXPECT_EQ(wallTimeOf(utc(2024, 6, 14, 22, 0), Calendar::utc()), WallTime{22 * 60});
  // An instant no calendar can hold has no hour or minute: both count as 0.
  EXPECT_EQ(wallTimeOf(Instant::fromSeconds(std::numeric_limits<double>::quiet_NaN()), paris), WallTime{0});
}

TEST(DateBridges, DateOnResolvesSkippedAndRepeatedTimes) {
  const Calendar paris = zone("Europe/Paris");
  struct Case {
    const char* what;
    Instant day;
    std::int64_t minutes;
    Instant expected;
  };
  const Case cases[] = {
      {"an ordinary day", utc(2024, 6, 15, 8, 0), 9 * 60 + 5, utc(2024, 6, 15, 7, 5)},
      // 02:00 to 03:00 does not exist on 31 March 2024: the next valid time is 03:00 CEST.
      {"the spring-forward gap", utc(2024, 3, 31, 8, 0), 150, utc(2024, 3, 31, 1, 0)},
      // 02:00 to 03:00 happens twice on 27 October 2024: the first 02:30 is still CEST.
      {"the repeated hour", utc(2024, 10, 27, 8, 0), 150, utc(2024, 10, 27, 0, 30)},
      // The day is the day of the instant in the calendar, not in UTC: 23:30 UTC is already the 16th.
      {"the calendar's day", utc(2024, 6, 15, 23, 30), 60, utc(2024, 6, 15, 23, 0)},
      {"a time outside the day", utc(2024, 6, 15, 8, 0), 1440, utc(2024, 6, 15, 8, 0)},
      {"a negative time", utc(2024, 6, 15, 8, 0), -5, utc(2024, 6, 15, 8, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(dateOn(WallTime{c.minutes}, c.day, paris), c.expected) << c.what;

  const Instant unresolvable = Instant::fromSeconds(1e300);
  EXPECT_EQ(dateOn(WallTime{60}, unresolvable, paris), unresolvable);
}

TEST(DateBridges, CalendarDateIsTheDayInTheCalendarsZone) {
  const Instant lateEvening = utc(2024, 6, 14, 23, 30);
  EXPECT_EQ(calendarDateOf(lateEvening, Calendar::utc()), CalendarDate::fromYearMonthDay(2024, 6, 14));
  EXPECT_EQ(calendarDateOf(lateEvening, zone("Etc/GMT-2")), CalendarDate::fromYearMonthDay(2024, 6, 15));
  EXPECT_EQ(calendarDateOf(lateEvening, zone("America/New_York")), CalendarDate::fromYearMonthDay(2024, 6, 14));
  // Days before the Gregorian reform stay proleptic Gregorian, as CalendarDate counts them.
  const CalendarDate early = CalendarDate::fromYearMonthDay(1500, 3, 1);
  EXPECT_EQ(calendarDateOf(Instant::fromSeconds(static_cast<double>(early.dayNumber()) * 86400), Calendar::utc()),
            early);
  EXPECT_EQ(calendarDateOf(Instant::fromSeconds(std::numeric_limits<double>::infinity()), Calendar::utc()),
            CalendarDate(0));
}

TEST(DateBridges, DayAndTimeAgreeWithTheirOwnReaders) {
  const Calendar zones[] = {Calendar::utc(), zone("Europe/Paris"), zone("America/New_York"), zone("Asia/Kolkata"),
                            zone("Australia/Lord_Howe"), zone("Pacific/Kiritimati")};
  const Instant instants[] = {
      utc(2024, 3, 31, 0, 59, 59), utc(2024, 3, 31, 1, 0),  // either side of the change in Paris
      utc(2024, 10, 27, 0, 30), utc(2024, 10, 27, 1, 30),   // the repeated hour in Paris
      utc(2024, 6, 14, 23, 59, 59), utc(2024, 12, 31, 23, 59, 59),
      Instant::fromSeconds(utc(2024, 6, 15, 10, 34).secondsSince1970 + 0.999),
      utc(1969, 12, 31, 23, 59, 30), Instant::fromSeconds(-0.5),
      Instant::fromSeconds(static_cast<double>(CalendarDate::fromYearMonthDay(1500, 3, 1).dayNumber()) * 86400 - 1),
      Instant::fromSeconds(std::numeric_limits<double>::quiet_NaN()), Instant::fromSeconds(1e300)};
  // Twice round, so that the second reads of each zone find the spans the first kept.
  for (int round = 0; round < 2; ++round) {
    for (const Calendar& calendar : zones) {
      for (const Instant instant : instants) {
        const DayAndTime read = dayAndTimeOf(instant, calendar);
        EXPECT_EQ(read.day, calendarDateOf(instant, calendar)) << calendar.zoneId() << " " << instant.secondsSince1970;
        EXPECT_EQ(read.time, wallTimeOf(instant, calendar)) << calendar.zoneId() << " " << instant.secondsSince1970;
      }
    }
  }
}

TEST(DateBridges, NoonDateIsNoonInTheCurrentCalendar) {
  {
    CalendarScope pinned("Europe/Paris");
    // 31 March 2024 changes to summer time at 02:00; its noon is 10:00 UTC.
    EXPECT_EQ(noonDate(CalendarDate::fromYearMonthDay(2024, 3, 31)), utc(2024, 3, 31, 10, 0));
    EXPECT_EQ(noonDate(CalendarDate::fromYearMonthDay(2024, 1, 15)), utc(2024, 1, 15, 11, 0));
  }
  {
    CalendarScope pinned("Pacific/Kiritimati");  // UTC+14: noon is the evening before in UTC
    const CalendarDate day = CalendarDate::fromYearMonthDay(2024, 3, 31);
    EXPECT_EQ(noonDate(day), utc(2024, 3, 30, 22, 0));
    EXPECT_EQ(calendarDateOf(noonDate(day), Calendar::current()), day);
  }
}

TEST(DateBridges, NoonDateOfADayBeyondTheCalendarIsNow) {
  const auto seconds = [] { return duration<double>(system_clock::now().time_since_epoch()).count(); };
  const double before = seconds();
  const Instant noon = noonDate(CalendarDate(std::numeric_limits<std::int64_t>::max()));
  EXPECT_GE(noon.secondsSince1970, before);
  EXPECT_LE(noon.secondsSince1970, seconds());
}

TEST(DateBridges, CalendarsByZone) {
  EXPECT_EQ(Calendar::inZone("Europe/Paris")->zoneId(), "Europe/Paris");
  EXPECT_EQ(Calendar::inZone("Mars/Olympus_Mons"), std::nullopt);
  {
    CalendarScope pinned("Asia/Tokyo");
    EXPECT_EQ(Calendar::current().zoneId(), "Asia/Tokyo");
  }
  EXPECT_EQ(Calendar::current(), Calendar::host());
}

}  // namespace date_bridges_test
}  // namespace sorrelby
