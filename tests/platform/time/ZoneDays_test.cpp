// Calendar days of a zone and where the next one starts, across changes of offset.

#include "platform/time/ZoneDays.h"

#include <gtest/gtest.h>

namespace sorrelby {
namespace zone_days_test {

TEST(ZoneDays, DayNumbersAndStartsOfTheNextDay) {
  struct Case {
    const char* zone;
    double moment;
    std::int64_t day;
    double nextDayStart;
  };
  const Case cases[] = {
      // 2026-01-05 09:00 UTC is still the 4th in Honolulu (-10:00).
      {"UTC", 1'767'603'600, 20'458, 1'767'657'600},
      {"Pacific/Honolulu", 1'767'603'600, 20'457, 1'767'607'200},
      // Santiago skips from 2026-09-05 24:00 to 01:00: the 6th starts at 01:00 (-03:00).
      {"America/Santiago", 1'788'624'000, 20'701, 1'788'667'200},
      {"America/Santiago", 1'788'667'200, 20'702, 1'788'667'200 + 23 * 3600},
      // An unknown zone counts as UTC.
      {"Nowhere/Special", 1'767'603'600, 20'458, 1'767'657'600},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoneDays::dayNumber(Instant::fromSeconds(c.moment), c.zone), c.day) << c.zone << " " << c.moment;
    EXPECT_EQ(ZoneDays::startOfNextDay(Instant::fromSeconds(c.moment), c.zone).secondsSince1970, c.nextDayStart)
        << c.zone << " " << c.moment;
  }
}

TEST(ZoneDays, TheWallClockOfAMomentInAZone) {
  struct Case {
    const char* zone;
    double moment;
    const char* wallClock;
  };
  const Case cases[] = {
      {"UTC", 1'767'603'659.9, "2026-01-05T09:00"},  // seconds dropped
      {"Pacific/Honolulu", 1'767'603'600, "2026-01-04T23:00"},
      {"Asia/Kathmandu", 1'767'603'600, "2026-01-05T14:45"},
      // Paris goes from 02:00 to 03:00 on 2026-03-29: 01:00 UTC is 03:00.
      {"Europe/Paris", 1'774'746'000, "2026-03-29T03:00"},
      {"Europe/Paris", 1'774'745'940, "2026-03-29T01:59"},
      {"America/New_York", -1.5, "1969-12-31T18:59"},
      {"Nowhere/Special", 1'767'603'600, "2026-01-05T09:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoneDays::localDateTime(Instant::fromSeconds(c.moment), c.zone).description(), c.wallClock)
        << c.zone << " " << c.moment;
  }
}

}  // namespace zone_days_test
}  // namespace sorrelby
