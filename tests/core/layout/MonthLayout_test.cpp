// The month grid's arithmetic: the band rows a week row shows, where its bands and more
// mark stand, and how many items a day cell lists before its more line.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/layout/MonthLayout.h"

namespace sorrelby {
namespace month_layout_test {

AgendaBand band(std::string id, std::int64_t first, std::int64_t last, std::int64_t row) {
  AgendaBand value;
  value.trackerId = std::move(id);
  value.first = first;
  value.last = last;
  value.row = row;
  return value;
}

std::vector<AgendaBand> rowsOf(std::initializer_list<std::int64_t> rows) {
  std::vector<AgendaBand> bands;
  for (const std::int64_t row : rows) bands.push_back(band("t" + std::to_string(row), 0, 6, row));
  return bands;
}

struct RowCase {
  const char* name;
  double height;
  std::vector<AgendaBand> bands;
  std::int64_t capacity;
  std::int64_t shown;
  std::int64_t rows;
  double reserved;
  std::optional<double> moreY;
};

TEST(MonthLayoutWeekRow, CapacitySplitAndReservedRoom) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<RowCase> cases = {
      // (82 - 30) / 22 = 2.36: row 0 shown, rows 1 and 2 behind the mark in row 1.
      {"82 points, rows 0 to 2", 82, rowsOf({0, 1, 2}), 2, 1, 2, 44, 22},
      {"52 points, one row", 52, rowsOf({0}), 1, 1, 1, 22, std::nullopt},
      {"52 points, two rows: the mark alone", 52, rowsOf({0, 1}), 1, 0, 1, 22, 0},
      {"tall, six rows: capped at four", 900, rowsOf({0, 1, 2, 3, 4, 5}), 4, 3, 4, 88, 66},
      {"tall, no band", 900, {}, 4, 0, 0, 0, std::nullopt},
      {"NaN counts as the least height", nan, rowsOf({0, 1}), 1, 0, 1, 22, 0},
      {"below the least height counts as it", 10, rowsOf({0}), 1, 1, 1, 22, std::nullopt},
  };
  for (const RowCase& test : cases) {
    const MonthLayout::WeekRow row = MonthLayout::weekRow(test.height, 700, 7, test.bands);
    EXPECT_EQ(row.capacity, test.capacity) << test.name;
    EXPECT_EQ(static_cast<std::int64_t>(row.split.shown.size()), test.shown) << test.name;
    EXPECT_EQ(row.bandFrames.size(), row.split.shown.size()) << test.name;
    EXPECT_EQ(row.rows, test.rows) << test.name;
    EXPECT_DOUBLE_EQ(row.reserved, test.reserved) << test.name;
    EXPECT_EQ(row.moreFrame.has_value(), test.moreY.has_value()) << test.name;
    if (row.moreFrame && test.moreY) {
      EXPECT_DOUBLE_EQ(row.moreFrame->y, *test.moreY) << test.name;
      EXPECT_DOUBLE_EQ(row.moreFrame->x, 3) << test.name;
    }
  }
}

// Three whole-day bands in a week whose days list items: the bands give up a row to the
// mark so that every cell keeps one line, and that line shows or counts its items.
TEST(MonthLayoutWeekRow, BandsLeaveEveryCellALineForItsItems) {
  const struct {
    double height;
    bool items;
    std::int64_t capacity;
  } cases[] = {{96, false, 3}, {96, true, 1}, {120, true, 2}, {200, true, 4}};
  for (const auto& test : cases) {
    const MonthLayout::WeekRow row = MonthLayout::weekRow(test.height, 700, 7, rowsOf({0, 1, 2}), test.items);
    EXPECT_EQ(row.capacity, test.capacity) << test.height << " " << test.items;
    if (!test.items) continue;
    const MonthLayout::CellFit fit = MonthLayout::cellFit(test.height, row.reserved, 3);
    EXPECT_TRUE(fit.shown == 3 || (fit.more && fit.shown + *fit.more == 3)) << test.height;
    EXPECT_GE(test.height - MonthLayout::cellFixedHeight + MonthLayout::cellSpacing - row.reserved,
              MonthLayout::itemLineHeight)
        << test.height;
  }
}

TEST(MonthLayoutWeekRow, BandFramesFromDayIndexes) {
  const MonthLayout::WeekRow row = MonthLayout::weekRow(200, 700, 7, {band("a", 2, 4, 1)});
  ASSERT_EQ(row.bandFrames.size(), 1u);
  EXPECT_EQ(row.bandFrames[0], (MonthLayout::Frame{203, 22, 294, 20}));
  EXPECT_DOUBLE_EQ(row.columnWidth, 100);
  // A width that is not finite or is negative counts as 0.
  for (const double width : {-5.0, std::numeric_limits<double>::infinity()}) {
    const MonthLayout::WeekRow odd = MonthLayout::weekRow(200, width, 7, {band("a", 2, 4, 0)});
    EXPECT_DOUBLE_EQ(odd.columnWidth, 0) << width;
    EXPECT_DOUBLE_EQ(odd.bandFrames[0].x, 3) << width;
  }
  // No days: one column of the whole width.
  EXPECT_DOUBLE_EQ(MonthLayout::weekRow(200, 700, 0, {}).columnWidth, 700);
}

TEST(MonthLayoutCellFit, ItemsAndTheMoreLine) {
  struct Case {
    const char* name;
    double height;
    double reserved;
    std::int64_t count;
    MonthLayout::CellFit expected;
  };
  const std::vector<Case> cases = {
      // (120 - 40 - 22 + 3) / 20 = 3.05: two items and "3 more".
      {"fit 3, five items", 120, 22, 5, {2, 3}},
      // (60 - 40 + 3) / 20 = 1.15: no item, "2 more".
      {"fit 1, two items", 60, 0, 2, {0, 2}},
      // (52 - 40 - 22 + 3) / 20 < 0: the more line alone, never items lost without it.
      {"fit 0", 52, 22, 4, {0, 4}},
      {"fit 3, three items", 120, 22, 3, {3, std::nullopt}},
      {"no item", 120, 22, 0, {0, std::nullopt}},
      {"NaN height counts as 52", std::numeric_limits<double>::quiet_NaN(), 0, 3, {0, 3}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(MonthLayout::cellFit(test.height, test.reserved, test.count), test.expected) << test.name;
  }
}

// The more line is reckoned at its own height: a cell with room for one item line and a
// smaller more line lists that item first (the month's 96-point rows under a band row
// once said "2 more" with no line above it).
TEST(MonthLayoutCellFit, TheMoreLineAtItsOwnHeight) {
  const struct {
    double height;
    double moreHeight;
    std::int64_t count;
    MonthLayout::CellFit expected;
  } cases[] = {
      // Room 96 - 40 - 22 + 3 = 37: an item (20) and a 14-point more line (17).
      {96, 14, 2, {1, 1}},
      {96, 14, 1, {1, std::nullopt}},
      // A more line as tall as an item line leaves no room for the item.
      {96, 17, 2, {0, 2}},
      // Room 120 - 40 - 22 + 3 = 61: two items above the more line.
      {120, 14, 5, {2, 3}},
      // A height that is not a height counts as an item line's.
      {96, std::numeric_limits<double>::quiet_NaN(), 2, {0, 2}},
      {96, -4, 2, {0, 2}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(MonthLayout::cellFit(test.height, 22, test.count, test.moreHeight), test.expected)
        << test.height << " " << test.moreHeight << " " << test.count;
  }
}

}  // namespace month_layout_test
}  // namespace sorrelby
