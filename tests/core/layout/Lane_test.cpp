// The floating lane: rows of bands, lines of chips, the row limit and its more mark.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/layout/Lane.h"
#include "core/values/JSONCoding.h"
#include "tests/core/layout/BandFixtures.h"

namespace sorrelby {
namespace lane_test {

using namespace bandfixtures;

using Style = AgendaBand::Style;
using Kind = LaneChipRow::Kind;
using Bands = std::vector<AgendaBand>;

// A band over the whole week and beyond on both sides.
AgendaBand open(std::string id) {
  AgendaBand b = band(std::move(id), 0, 6);
  b.continuesBefore = b.continuesAfter = true;
  return b;
}

// A week lane whose measured chips are 100 wide (two to a line), in lines of 300 with gaps
// of 6 and 40 kept for the more chip.
LaneSpec week(std::int64_t rows, const Bands& measured = {}, double chipWidth = 100) {
  LaneSpec spec{7, rows, 300, 6, 40, {}};
  for (const AgendaBand& b : measured) spec.chipWidths[b.id()] = chipWidth;
  return spec;
}

std::vector<std::int64_t> rowsOf(const Lane& lane) {
  std::vector<std::int64_t> rows;
  for (const AgendaBand& b : lane.bands) rows.push_back(b.row);
  return rows;
}

TEST(Lane, BandsTakeTheFirstRowWithTheirDaysFree) {
  const Lane lane = Engine::lane({band("a", 2, 4), band("b", 4, 5), band("c", 0, 1)}, week(6));
  EXPECT_EQ(rowsOf(lane), (std::vector<std::int64_t>{0, 1, 0}));
  EXPECT_EQ(lane.rows, 2);
  EXPECT_TRUE(lane.hidden.empty() && lane.chipRows.empty());

  // A band running before the lane takes only its cells inside, and keeps its own days.
  const Lane before = Engine::lane({band("a", -3, 1), band("b", 2, 3), band("c", 0, 0)}, week(6));
  EXPECT_EQ(before.bands, (Bands{rowed(band("a", -3, 1), 0), rowed(band("b", 2, 3), 0), rowed(band("c", 0, 0), 1)}));
  // A band with no day inside the lane marks no cell.
  const Lane outside = Engine::lane({band("x", 9, 10), band("y", 0, 6)}, week(6));
  EXPECT_EQ(outside.bands, (Bands{rowed(band("x", 9, 10), 0), rowed(band("y", 0, 6), 0)}));
}

TEST(Lane, LateAndOpenBandsGoIntoChipRowsOfTheirOwn) {
  const Bands chips{late("l1", 2), open("o"), late("l2", 2), late("l3", 5)};
  const Bands bands{band("a", 0, 1), chips[0], chips[1], chips[2], chips[3], band("fits", 3, 4), band("under", 0, 0)};
  // Chips of 90: the three late ones fit one line.
  const Lane lane = Engine::lane(bands, week(6, chips, 90));
  // "fits" takes row 0 above the chip rows; "under" finds no free row until after them.
  EXPECT_EQ(lane.bands, (Bands{rowed(band("a", 0, 1), 0), rowed(band("fits", 3, 4), 0), rowed(band("under", 0, 0), 3)}));
  EXPECT_EQ(lane.chipRows,
            (std::vector<LaneChipRow>{{1, Kind::late, {{chips[0], 0, 90}, {chips[2], 96, 90}, {chips[3], 192, 90}}, {}},
                                      {2, Kind::open, {{chips[1], 0, 90}}, {}}}));
  EXPECT_EQ(lane.rows, 4);
  EXPECT_EQ(lane.firstRow(Kind::late), 1);
  EXPECT_EQ(lane.firstRow(Kind::open), 2);
  EXPECT_EQ(Engine::lane({band("a", 0, 1)}, week(6)).firstRow(Kind::late), std::nullopt);
}

TEST(Lane, WithinTheRowLimit) {
  const Bands full{band("a", 0, 6), band("b", 0, 6), band("c", 0, 6), band("d", 0, 6), band("e", 0, 6)};
  // Five rows needed, three allowed: two rows of bands and the more mark.
  const Lane three = Engine::lane(full, week(3));
  EXPECT_EQ(three.bands, (Bands{rowed(full[0], 0), rowed(full[1], 1)}));
  EXPECT_EQ(three.hidden, (Bands{full[2], full[3], full[4]}));
  EXPECT_EQ(three.rows, 3);
  // After the first unit that does not fit, every unit is hidden, even one that would fit.
  const Lane cut = Engine::lane({band("a", 0, 3), band("b", 0, 3), band("c", 0, 3), band("small", 5, 5)}, week(2));
  EXPECT_EQ(cut.bands, (Bands{rowed(band("a", 0, 3), 0)}));
  EXPECT_EQ(cut.hidden, (Bands{band("b", 0, 3), band("c", 0, 3), band("small", 5, 5)}));

  EXPECT_EQ(Engine::lane(full, week(0)), (Lane{{}, {}, full, 1}));
  EXPECT_EQ(Engine::lane({}, week(0)), (Lane{{}, {}, {}, 0}));
  const Bands oneRow{band("a", 0, 2), band("b", 3, 6)};
  EXPECT_EQ(Engine::lane(oneRow, week(1)), (Lane{{rowed(oneRow[0], 0), rowed(oneRow[1], 0)}, {}, {}, 1}));
  EXPECT_EQ(Engine::lane(full, week(1)), (Lane{{}, {}, full, 1}));
}

TEST(Lane, AChipLineBeyondTheLimitHidesWithTheRest) {
  Bands lates;
  for (int i = 0; i < 7; ++i) lates.push_back(late("l" + std::to_string(i), 1));
  Bands bands = lates;
  bands.push_back(band("a", 0, 6));
  // Unlimited: two late lines of two chips (rows 0, 1) and a band (row 2); allowed two rows,
  // so one row and the more mark: the first line stays, without its flow's more.
  const Lane lane = Engine::lane(bands, week(2, lates));
  EXPECT_EQ(lane.chipRows, (std::vector<LaneChipRow>{{0, Kind::late, {{lates[0], 0, 100}, {lates[1], 106, 100}}, {}}}));
  // The second line's chips, then the flow's more, then the band after.
  EXPECT_EQ(lane.hidden, (Bands{lates[2], lates[3], lates[4], lates[5], lates[6], bands[7]}));
  EXPECT_TRUE(lane.bands.empty());
  EXPECT_EQ(lane.rows, 2);

  // With room, the last line carries the flow's more.
  const Lane roomy = Engine::lane(bands, week(6, lates));
  ASSERT_EQ(roomy.chipRows.size(), 2u);
  EXPECT_EQ(roomy.chipRows[1], (LaneChipRow{1, Kind::late, {{lates[2], 0, 100}, {lates[3], 106, 100}},
                                            {lates[4], lates[5], lates[6]}}));
  EXPECT_EQ(roomy.bands, (Bands{rowed(bands[7], 2)}));
  EXPECT_EQ(roomy.rows, 3);
}

TEST(ChipFlow, WidthsLinesAndTheMoreChip) {
  const Bands three{band("a", 0, 0), band("b", 1, 1), band("c", 2, 2)};
  EXPECT_EQ(Engine::chipFlow(three, week(6, three), 1),
            (ChipFlow{{{{three[0], 0, 100}, {three[1], 106, 100}}}, {three[2]}}));
  LaneSpec wideMore = week(6, three);
  wideMore.moreWidth = 100;
  EXPECT_EQ(Engine::chipFlow(three, wideMore, 1), (ChipFlow{{{{three[0], 0, 100}}}, {three[1], three[2]}}));
  EXPECT_EQ(Engine::chipFlow(three, week(6, three), 2),
            (ChipFlow{{{{three[0], 0, 100}, {three[1], 106, 100}}, {{three[2], 0, 100}}}, {}}));
  EXPECT_EQ(Engine::chipFlow({}, week(6), 1), (ChipFlow{{{}}, {}}));
  EXPECT_EQ(Engine::chipFlow(three, week(6), 0), (ChipFlow{{}, three}));

  // A measured width is held to 200 and to the line; an unmeasured chip is 200 wide.
  LaneSpec narrow{7, 6, 180, 6, 40, {{"a", 250}}};
  EXPECT_EQ(Engine::chipFlow({three[0]}, narrow, 1).lines[0][0].width, 180);
  LaneSpec wide{7, 6, 1000, 6, 40, {{"a", 250}}};
  EXPECT_EQ(Engine::chipFlow({three[0], three[1]}, wide, 1).lines[0][0].width, 200);
  EXPECT_EQ(Engine::chipFlow({three[0], three[1]}, wide, 1).lines[0][1].width, 200);
  // A chip wider than the line still has a line of its own.
  EXPECT_EQ(Engine::chipFlow(three, LaneSpec{7, 6, 50, 6, 0, {}}, 3).lines.size(), 3u);
}

TEST(ChipFlow, TheFoldedLaneLeavesOutProjectedBands) {
  AgendaBand projected = band("p", 0, 6);
  projected.projectedDue = CalendarDate::parsing("2025-07-01");
  const Bands bands{band("a", 0, 0), projected, band("b", 1, 1)};
  const ChipFlow folded = Engine::foldedLane(bands, week(6, bands));
  EXPECT_EQ(folded, (ChipFlow{{{{bands[0], 0, 100}, {bands[2], 106, 100}}}, {}}));
}

TEST(LaneRows, FromTheHeight) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double height, share, rowHeight;
    std::int64_t rows;
  };
  const Case cases[] = {
      {500, 0.3, 40, 3}, {100, 0.3, 40, 2},  {500, 0.3, 0, 2},   {500, 1, 10, 50}, {-500, 1, 10, 2},
      {inf, 0.3, 40, 2}, {500, nan, 40, 2},  {500, 0.3, nan, 2}, {1e30, 1, 1, 2},  {500, 0.3, inf, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Engine::laneRows(c.height, c.share, c.rowHeight), c.rows) << c.height << " " << c.share << " " << c.rowHeight;
  }
}

TEST(LaneSpec, JSON) {
  const LaneSpec spec{7, 6, 300.5, 6, 40, {{"abc", 120.25}, {"abc-2026-05-01", 80}}};
  EXPECT_EQ(toJSON(spec).canonical(),
            R"({"chipWidths":{"abc":120.25,"abc-2026-05-01":80},"dayCount":7,"gap":6,"moreWidth":40,"rows":6,"width":300.5})");
  EXPECT_EQ(decodeAs<LaneSpec>(toJSON(spec)), spec);
  EXPECT_EQ(decodeAs<LaneChipRow::Kind>(JSONValue("open")), Kind::open);
  EXPECT_THROW(decodeAs<LaneChipRow::Kind>(JSONValue("closed")), DecodingError);
}

}  // namespace lane_test
}  // namespace sorrelby
