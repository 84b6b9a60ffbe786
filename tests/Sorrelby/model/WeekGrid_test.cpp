// The week grid's pure values: the columns timed blocks share, and the split of drawn
// bands that keeps what the views draw of each band.

#include <gtest/gtest.h>

#include "Sorrelby/model/WeekGrid.h"

namespace sorrelby {
namespace week_grid_test {

WeekGrid::Block block(std::string id, std::int64_t start, std::int64_t end) {
  WeekGrid::Block value;
  value.id = std::move(id);
  value.start = WallTime{start};
  value.end = WallTime{end};
  value.kind = WeekGrid::Block::Agenda{};
  return value;
}

struct ColumnsCase {
  const char* name;
  std::vector<WeekGrid::Block> blocks;
  std::vector<WeekGrid::Column> expected;
};

TEST(WeekGridColumns, OverlapsShareTheWidthTransitively) {
  const std::vector<ColumnsCase> cases = {
      {"apart", {block("a", 540, 600), block("b", 660, 720)}, {{0, 1}, {0, 1}}},
      {"two overlapping", {block("a", 540, 660), block("b", 600, 720)}, {{0, 2}, {1, 2}}},
      // A overlaps B, B overlaps C, A and C apart: C takes A's freed column.
      {"chained", {block("a", 540, 600), block("b", 570, 660), block("c", 630, 690)}, {{0, 2}, {1, 2}, {0, 2}}},
      {"touching ends", {block("a", 540, 600), block("b", 600, 660)}, {{0, 1}, {0, 1}}},
      // Given out of order: taken by start, the longer first at one start.
      {"by start then longer", {block("late", 600, 630), block("short", 540, 570), block("long", 540, 660)},
       {{1, 2}, {1, 2}, {0, 2}}},
      // Without length a block still takes a column beside the one it sits in.
      {"no length", {block("a", 540, 600), block("b", 570, 570)}, {{0, 2}, {1, 2}}},
      {"three at once, then alone",
       {block("a", 540, 600), block("b", 540, 600), block("c", 540, 600), block("d", 600, 620)},
       {{0, 3}, {1, 3}, {2, 3}, {0, 1}}},
  };
  for (const ColumnsCase& test : cases) {
    EXPECT_EQ(WeekGrid::timedColumns(test.blocks), test.expected) << test.name;
  }
  EXPECT_TRUE(WeekGrid::timedColumns({}).empty());
}

WeekGrid::Band band(std::string trackerId, std::int64_t first, std::int64_t last, std::int64_t row) {
  WeekGrid::Band value;
  value.band.trackerId = trackerId;
  value.band.first = first;
  value.band.last = last;
  value.band.row = row;
  value.title = "Title " + trackerId;
  value.colorKey = "paletteTeal";
  return value;
}

TEST(WeekGridSplit, KeepsTheDrawnFieldsAndSortsTheHidden) {
  WeekGrid::Band projected = band("p", 0, 6, 1);
  projected.band.projectedDue = CalendarDate::fromYearMonthDay(2026, 5, 1);
  const std::vector<WeekGrid::Band> bands = {band("a", 0, 2, 0), band("late", 4, 4, 3), projected, band("b", 1, 3, 2),
                                             band("c", 0, 0, 3)};
  const WeekGrid::BandSplit split = WeekGrid::splitBands(bands, 2);
  ASSERT_EQ(split.shown.size(), 2u);
  EXPECT_EQ(split.shown[0], bands[0]);
  EXPECT_EQ(split.shown[1].id(), "p-2026-05-01");
  EXPECT_EQ(split.shown[1].title, "Title p");
  std::vector<std::string> hidden;
  for (const auto& drawn : split.hidden) hidden.push_back(drawn.id() + "/" + drawn.title);
  EXPECT_EQ(hidden, (std::vector<std::string>{"b/Title b", "c/Title c", "late/Title late"}));
  EXPECT_EQ(split.rows, 3);

  // No room at all: everything behind the mark, which takes a row.
  const WeekGrid::BandSplit none = WeekGrid::splitBands(bands, 0);
  EXPECT_TRUE(none.shown.empty());
  EXPECT_EQ(none.hidden.size(), bands.size());
  EXPECT_EQ(none.rows, 1);
  EXPECT_EQ(WeekGrid::splitBands({}, 0).rows, 0);
}

}  // namespace week_grid_test
}  // namespace sorrelby
