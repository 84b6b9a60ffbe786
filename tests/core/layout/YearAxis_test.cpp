// The year frieze's day-to-x rule and the measures placed on it.

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "core/layout/YearAxis.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace year_axis_test {

using testing::D;

// A card of 1725 points gives an axis of 1365 points: 3.75 a day over 364 days,
// 1365 / 365 over a common year.
constexpr double card = 1725;

TEST(YearAxis, DayToXClampsToTheTwelveMonths) {
  const YearAxis axis(D("2025-08-01"), card);
  EXPECT_EQ(axis.end(), D("2026-08-01"));
  EXPECT_EQ(axis.totalDays(), 365);
  EXPECT_DOUBLE_EQ(axis.trackWidth(), 1365);
  EXPECT_DOUBLE_EQ(axis.x(axis.start()), 230);
  EXPECT_DOUBLE_EQ(axis.x(axis.end()), 230 + 1365);
  EXPECT_DOUBLE_EQ(axis.x(D("2025-01-01")), 230);
  EXPECT_DOUBLE_EQ(axis.x(D("2030-01-01")), 230 + 1365);
  EXPECT_DOUBLE_EQ(axis.trackX(D("2025-08-02")), 1365.0 / 365);
  // Days far outside any calendar still clamp, without overflowing the difference.
  EXPECT_DOUBLE_EQ(axis.trackX(CalendarDate(std::numeric_limits<std::int64_t>::min())), 0);
  EXPECT_DOUBLE_EQ(axis.trackX(CalendarDate(std::numeric_limits<std::int64_t>::max())), 1365);
}

TEST(YearAxis, TrackWidthHasALeastWidth) {
  struct Case {
    double card;
    double track;
  };
  for (const Case& c : {Case{400, 100}, Case{460, 100}, Case{0, 100}, Case{-50, 100}, Case{461, 101},
                        Case{std::numeric_limits<double>::quiet_NaN(), 100},
                        Case{std::numeric_limits<double>::infinity(), 100}}) {
    EXPECT_DOUBLE_EQ(YearAxis::trackWidth(c.card), c.track) << c.card;
    EXPECT_DOUBLE_EQ(YearAxis(D("2025-01-01"), c.card).trackWidth(), c.track) << c.card;
  }
}

TEST(YearAxis, LeapFebruaryTakesTwentyNineOf366Parts) {
  const YearAxis axis(D("2024-01-01"), 230 + 130 + 366);
  EXPECT_EQ(axis.totalDays(), 366);
  const auto february = axis.month(1);
  EXPECT_DOUBLE_EQ(february.left, 31);
  EXPECT_DOUBLE_EQ(february.right - february.left, 29);
}

TEST(YearAxis, MonthColumnsShadeEveryOtherMonthAndMarkYears) {
  const YearAxis august(D("2025-08-01"), card);
  const auto first = august.month(0);
  EXPECT_FALSE(first.shaded);
  EXPECT_FALSE(first.yearLine);
  EXPECT_EQ(first.year, 2025);
  EXPECT_TRUE(august.month(1).shaded);
  EXPECT_EQ(august.month(1).year, std::nullopt);
  const auto january = august.month(5);
  EXPECT_EQ(january.monthStart, D("2026-01-01"));
  EXPECT_TRUE(january.yearLine);
  EXPECT_EQ(january.year, 2026);
  EXPECT_DOUBLE_EQ(january.left, august.trackX(D("2026-01-01")));
  EXPECT_DOUBLE_EQ(august.month(11).right, august.trackWidth());
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(august.month(i).yearLine, i == 5) << i;
  }

  const YearAxis january2025(D("2025-01-01"), card);
  EXPECT_TRUE(january2025.month(0).yearLine);
  EXPECT_DOUBLE_EQ(january2025.month(0).left, 0);
  EXPECT_EQ(january2025.month(0).year, 2025);
}

TEST(YearAxis, BandAndContentHeights) {
  EXPECT_DOUBLE_EQ(YearAxis::bandHeight(0, false), 0);
  EXPECT_DOUBLE_EQ(YearAxis::bandHeight(1, true), 44);
  EXPECT_DOUBLE_EQ(YearAxis::bandHeight(2, true), 54);
  EXPECT_DOUBLE_EQ(YearAxis::bandHeight(3, true), 76);
  EXPECT_DOUBLE_EQ(YearAxis::contentHeight(0, 0), 44);
  EXPECT_DOUBLE_EQ(YearAxis::contentHeight(54, 3), 44 + 54 + 144);
  EXPECT_DOUBLE_EQ(YearAxis::lineY(2), 53);
}

TEST(YearAxis, TodayAndMarkerOnlyWithinTheTwelveMonths) {
  const YearAxis axis(D("2025-03-01"), card);
  EXPECT_EQ(axis.todayX(D("2025-03-01")), 230);
  EXPECT_EQ(axis.todayX(D("2025-02-28")), std::nullopt);
  EXPECT_EQ(axis.todayX(D("2026-03-01")), std::nullopt);
  ASSERT_TRUE(axis.todayX(D("2026-02-28")));
  EXPECT_LT(*axis.todayX(D("2026-02-28")), 230 + axis.trackWidth());

  EXPECT_EQ(axis.marker(D("2025-03-01")), -8);
  EXPECT_EQ(axis.marker(D("2026-02-28")), axis.trackX(D("2026-02-28")) - 8);
  EXPECT_EQ(axis.marker(D("2026-03-01")), std::nullopt);
  EXPECT_EQ(axis.marker(D("2025-02-28")), std::nullopt);
}

TEST(YearAxis, SpansCoverTheirLastDayAndAreAtLeastFourPointsWide) {
  // 364 points over 365 days: a day is a little under one point.
  const YearAxis axis(D("2025-01-01"), 230 + 130 + 364);
  const double day = 364.0 / 365;
  struct Case {
    const char* first;
    const char* last;
    double left;
    double right;
  };
  for (const Case& c : {
           Case{"2024-12-20", "2025-01-10", 0, 10 * day},            // cut at the start
           Case{"2025-12-20", "2026-01-10", 353 * day, 364},          // cut at the end
           Case{"2025-01-11", "2025-01-20", 10 * day, 20 * day},      // whole last day
           Case{"2025-01-11", "2025-01-11", 10 * day, 10 * day + 4},  // one day: the least width
           Case{"2025-12-31", "2025-12-31", 364 * day, 364 * day + 4},  // may pass the end by up to 4
       }) {
    const auto span = axis.span(D(c.first), D(c.last));
    EXPECT_DOUBLE_EQ(span.left, c.left) << c.first;
    EXPECT_DOUBLE_EQ(span.right, c.right) << c.first;
  }
}

TEST(YearAxis, BarsAreAtLeastSixPointsWideAndCallMarksNeedMoreThan18) {
  const YearAxis axis(D("2025-01-01"), 230 + 130 + 365);
  struct Case {
    const char* from;
    const char* to;
    double left;
    double right;
  };
  for (const Case& c : {
           Case{"2024-11-01", "2025-01-31", 0, 30},       // cut at the start
           Case{"2025-12-01", "2026-02-01", 334, 365},    // cut at the end
           Case{"2025-03-01", "2025-03-01", 59, 65},      // one day
           Case{"2025-03-10", "2025-03-01", 68, 74},      // inverted
           Case{"2025-03-01", "2025-03-21", 59, 79},
       }) {
    const auto bar = axis.bar(D(c.from), D(c.to));
    EXPECT_DOUBLE_EQ(bar.left, c.left) << c.from;
    EXPECT_DOUBLE_EQ(bar.right, c.right) << c.from;
  }
  using K = YearWindow::Kind;
  EXPECT_FALSE(YearAxis::hasCallMark(K::call, {10, 28}));
  EXPECT_TRUE(YearAxis::hasCallMark(K::call, {10, 28.5}));
  EXPECT_FALSE(YearAxis::hasCallMark(K::act, {10, 100}));
  EXPECT_FALSE(YearAxis::hasCallMark(K::late, {10, 100}));
}

}  // namespace year_axis_test
}  // namespace sorrelby
