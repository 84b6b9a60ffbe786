#include "core/merge/RecordStamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/merge/LocalWrite.h"
#include "core/values/CoreError.h"

namespace sorrelby {
namespace record_stamp_test {

using std::chrono::milliseconds;
using std::chrono::system_clock;

TEST(NextStamp, StepsOneMillisecond) {
  struct Case {
    const char* stamp;
    const char* next;
  };
  const Case cases[] = {
      {"2025-03-01T10:00:00.041Z", "2025-03-01T10:00:00.042Z"},
      {"2025-03-01T10:00:00.000Z", "2025-03-01T10:00:00.001Z"},
      {"2025-03-01T10:00:00.998Z", "2025-03-01T10:00:00.999Z"},
      // 999 carries into the next whole second, through every field.
      {"2025-03-01T10:00:07.999Z", "2025-03-01T10:00:08.000Z"},
      {"2025-03-01T10:41:59.999Z", "2025-03-01T10:42:00.000Z"},
      {"2025-03-01T10:59:59.999Z", "2025-03-01T11:00:00.000Z"},
      {"2025-03-01T23:59:59.999Z", "2025-03-02T00:00:00.000Z"},
      {"2025-04-30T23:59:59.999Z", "2025-05-01T00:00:00.000Z"},
      {"2024-12-31T23:59:59.999Z", "2025-01-01T00:00:00.000Z"},
      {"2024-02-28T23:59:59.999Z", "2024-02-29T00:00:00.000Z"},
      {"2024-02-29T23:59:59.999Z", "2024-03-01T00:00:00.000Z"},
      {"2025-02-28T23:59:59.999Z", "2025-03-01T00:00:00.000Z"},
      {"1900-02-28T23:59:59.999Z", "1900-03-01T00:00:00.000Z"},
      {"2000-02-28T23:59:59.999Z", "2000-02-29T00:00:00.000Z"},
      // An integer reader with a sign: "+07" reads as 7.
      {"2025-03-01T10:00:00.+07Z", "2025-03-01T10:00:00.008Z"},
      {"2025-03-01T10:00:00.+99Z", "2025-03-01T10:00:00.100Z"},
  };
  for (const auto& c : cases) {
    const auto next = LocalWrite::nextStamp(c.stamp);
    ASSERT_TRUE(next.has_value()) << c.stamp;
    EXPECT_EQ(*next, c.next) << c.stamp;
    EXPECT_TRUE(RecordStamp::precedes(c.stamp, *next)) << c.stamp;
  }
}

TEST(NextStamp, RefusesWhatIsNotAStamp) {
  const char* refused[] = {
      "",
      "2025-03-01T10:00:00Z",              // no fraction
      "2025-03-01T10:00:00.123456Z",       // six digits
      "2025-03-01T10:00:00.123+01:00",     // numeric offset
      "2025-03-01T10:00:00.123+0100",      // numeric offset, 24 characters
      "2025-03-01T10:00:00.-07Z",          // negative milliseconds
      "2025-03-01T10:00:00.-00Z",
      "2025-03-01T10:00:00.1 3Z",
      "2025-03-01T10:00:00.12aZ",
      "2025-03-01T10:00:00.123z",
      "2025-03-01 10:00:00.123Z",          // no "T"
      "2025.03-01T10:00:00.123Z",          // three pieces
      "2025-03-01T10:00:00.12.Z",
      "2025-13-01T10:00:00.123Z",          // month 13
      "2025-02-29T10:00:00.123Z",          // no such day
      "2025-04-31T10:00:00.123Z",
      "2025-03-01T24:00:00.123Z",
      "2025-03-01T10:60:00.123Z",
      "2025-03-01T10:00:60.999Z",          // no leap second
      "+025-03-01T10:00:00.123Z",
      "2025-03-01T10:00:00.123Z ",
      "2025-03-01T10:00:00.12\xC3\xA9",    // a non-ASCII character
      "9999-12-31T23:59:59.999Z",          // a fifth year digit would break the form
  };
  for (const char* text : refused) EXPECT_EQ(LocalWrite::nextStamp(text), std::nullopt) << text;
}

TEST(RecordStampOrder, TextOrderIsTimeOrderAndNotParsed) {
  EXPECT_TRUE(RecordStamp::precedes("2025-03-01T10:00:00.999Z", "2025-03-01T10:00:01.000Z"));
  // Compared as text, never read as a date: "Z" sorts after ".".
  EXPECT_TRUE(RecordStamp::precedes("2025-03-01T10:00:00.999Z", "2025-03-01T10:00:00Z"));
  EXPECT_TRUE(RecordStamp::precedes("", "0"));
  EXPECT_FALSE(RecordStamp::precedes("", ""));
  EXPECT_TRUE(RecordStamp::precedes("mac-a", "mac-ab"));  // a proper prefix first
  EXPECT_TRUE(RecordStamp::precedes("mac-\x7f", "mac-\xC3\xA9"));  // scalar order, not signed bytes
  // Canonically equivalent device ids are equal; composed forms order by scalars.
  EXPECT_TRUE(RecordStamp::equal("mac-\xC3\xA9", "mac-e\xCC\x81"));
  // e + U+0301 composes to U+00E9, which sorts after "f" (its bytes alone would not).
  EXPECT_TRUE(RecordStamp::precedes("mac-f", "mac-e\xCC\x81"));
  EXPECT_FALSE(RecordStamp::precedes("mac-e\xCC\x81", "mac-f"));
}

TEST(RecordStampOrder, PairsOrderByStampThenDevice) {
  using P = RecordStamp::Pair;
  const P early{"2025-03-01T10:00:00.000Z", "mac-z"};
  const P laterA{"2025-03-01T10:00:00.001Z", "mac-a"};
  const P laterB{"2025-03-01T10:00:00.001Z", "mac-b"};
  EXPECT_TRUE(RecordStamp::precedes(early, laterA));
  EXPECT_TRUE(RecordStamp::precedes(laterA, laterB));
  EXPECT_FALSE(RecordStamp::precedes(laterB, laterA));
  EXPECT_FALSE(RecordStamp::precedes(laterA, P{"2025-03-01T10:00:00.001Z", "mac-a"}));
  EXPECT_EQ(RecordStamp::compare(laterA, P{"2025-03-01T10:00:00.001Z", "mac-a"}), 0);
}

TEST(RecordStampMaking, WritesUTCWithMilliseconds) {
  EXPECT_EQ(RecordStamp::fromMilliseconds(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(RecordStamp::fromMilliseconds(-1), "1969-12-31T23:59:59.999Z");
  EXPECT_EQ(RecordStamp::fromMilliseconds(1'709'251'199'999), "2024-02-29T23:59:59.999Z");
  EXPECT_EQ(RecordStamp::fromMilliseconds(253'402'300'799'999), "9999-12-31T23:59:59.999Z");
  EXPECT_EQ(RecordStamp::fromMilliseconds(-62'167'219'200'000), "0000-01-01T00:00:00.000Z");
  EXPECT_THROW(RecordStamp::fromMilliseconds(253'402'300'800'000), CoreError);
  EXPECT_THROW(RecordStamp::fromMilliseconds(-62'167'219'200'001), CoreError);

  const system_clock::time_point t{std::chrono::microseconds(1'709'251'199'999'700)};
  // Below the millisecond is cut, towards the past.
  EXPECT_EQ(RecordStamp::make(t, 0), "2024-02-29T23:59:59.999Z");
  EXPECT_EQ(RecordStamp::make(t, 0.0003), "2024-03-01T00:00:00.000Z");
  EXPECT_EQ(RecordStamp::make(t, -1.5), "2024-02-29T23:59:58.499Z");
  EXPECT_EQ(RecordStamp::make(system_clock::time_point{milliseconds(-1)}, 0), "1969-12-31T23:59:59.999Z");
  // A broken offset is left out rather than blocking the save.
  for (const double offset : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              1e300, -1e300, 1e12}) {
    EXPECT_EQ(RecordStamp::make(t, offset), "2024-02-29T23:59:59.999Z") << offset;
  }
}

TEST(RecordStampMaking, WritesWholeSecondsWithoutFraction) {
  EXPECT_EQ(RecordStamp::internetDateTime(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(RecordStamp::internetDateTime(-1), "1969-12-31T23:59:59Z");
  EXPECT_EQ(RecordStamp::internetDateTime(1'772'352'900), "2026-03-01T08:15:00Z");
  EXPECT_EQ(RecordStamp::internetDateTime(RecordStamp::earliestSeconds), "0000-01-01T00:00:00Z");
  EXPECT_EQ(RecordStamp::internetDateTime(RecordStamp::endSeconds - 1), "9999-12-31T23:59:59Z");
  EXPECT_THROW(RecordStamp::internetDateTime(RecordStamp::endSeconds), CoreError);
  EXPECT_THROW(RecordStamp::internetDateTime(RecordStamp::earliestSeconds - 1), CoreError);
}

TEST(RecordStampReading, ReadsInternetDateTimes) {
  struct Case {
    const char* text;
    const char* stamp;
  };
  const Case cases[] = {
      {"2025-03-01T10:00:00Z", "2025-03-01T10:00:00.000Z"},
      {"2025-03-01T10:00:00.041Z", "2025-03-01T10:00:00.041Z"},
      {"2025-03-01T10:00:00.5Z", "2025-03-01T10:00:00.500Z"},
      // Digits below the millisecond are cut, toward the past.
      {"2025-03-01T10:00:00.123999Z", "2025-03-01T10:00:00.123Z"},
      {"2025-03-01t10:00:00z", "2025-03-01T10:00:00.000Z"},
      // Offsets carry the moment into UTC, across days, months and years.
      {"2025-03-01T10:00:00+02:00", "2025-03-01T08:00:00.000Z"},
      {"2025-03-01T00:30:00.250+01:00", "2025-02-28T23:30:00.250Z"},
      {"2024-12-31T20:00:00-05:30", "2025-01-01T01:30:00.000Z"},
      {"2024-02-29T23:59:59.999-00:00", "2024-02-29T23:59:59.999Z"},
      {"1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59.999Z"},
      {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00.000Z"},
      {"9999-12-31T23:59:59.999Z", "9999-12-31T23:59:59.999Z"},
  };
  for (const auto& c : cases) {
    const auto ms = RecordStamp::readInternetDateTime(c.text);
    ASSERT_TRUE(ms.has_value()) << c.text;
    EXPECT_EQ(RecordStamp::fromMilliseconds(*ms), c.stamp) << c.text;
  }
  EXPECT_EQ(RecordStamp::readInternetDateTime("1970-01-01T00:00:00.001Z"), 1);
}

TEST(RecordStampReading, RefusesWhatIsNoMomentOrCannotBeAStamp) {
  const char* refused[] = {
      "",
      "2025-03-01",
      "2025-03-01T10:00:00",           // no zone
      "2025-03-01 10:00:00Z",          // no T
      "2025-03-01T10:00Z",             // no seconds
      "2025-03-01T10:00:00.Z",         // a full stop without digits
      "2025-03-01T10:00:00.12a4Z",
      "2025-03-01T10:00:00+0200",      // offset without colon
      "2025-03-01T10:00:00+24:00",
      "2025-03-01T10:00:00+02:60",
      "2025-03-01T10:00:00Z ",
      " 2025-03-01T10:00:00Z",
      "+2025-03-01T10:00:00Z",
      "2025-02-29T10:00:00Z",          // not a leap year
      "2025-02-30T10:00:00Z",
      "2025-04-31T10:00:00Z",
      "2025-13-01T10:00:00Z",
      "2025-00-01T10:00:00Z",
      "2025-03-00T10:00:00Z",
      "2025-03-01T24:00:00Z",
      "2025-03-01T10:60:00Z",
      "2025-03-01T10:00:60Z",          // no leap second
      "2025-03-01T1a:00:00Z",
      "0000-01-01T00:30:00+01:00",     // before the year 0 once in UTC
      "9999-12-31T23:30:00-01:00",     // after the year 9999 once in UTC
  };
  for (const char* text : refused) EXPECT_EQ(RecordStamp::readInternetDateTime(text), std::nullopt) << text;
}

}  // namespace record_stamp_test
}  // namespace sorrelby
