// What the week grid draws, over the model on fakes: the bands of a span, the floating
// lane folded and cut by a narrow grid, the whole-day lane's rows beyond the third, and
// the clicks on items. Today is Monday 2026-01-05 in UTC.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Sorrelby/agenda/WeekGridState.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/model/WeekGrid.h"
#include "Sorrelby/widgets/AgendaBands.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/core/layout/BandFixtures.h"

namespace sorrelby {
namespace week_grid_state_test {

using namespace listing;

const CalendarDate wednesday = monday.adding(2);

// Things that float over the week: each due around today, none placed.
GlobalState floatingState(int count) {
  GlobalState state;
  for (int i = 0; i < count; ++i) {
    Tracker tracker = thing("f" + std::to_string(i), Schedule::interval(DateDuration(0, 6, 0, 0)),
                            "Thing " + std::to_string(i));
    tracker.startDate = monday.adding(-180 + i);
    add(state, tracker);
  }
  return state;
}

// Two blocks of the week: "s" booked on Wednesday at nine, "d" done on Monday at eight.
GlobalState withBlocks(GlobalState things) {
  add(things, thing("s"));
  add(things, "s", appointment("so", wednesday, "09:00"));
  add(things, thing("d"));
  add(things, "d", appointment("d1", monday, "08:00", true));
  return things;
}

class WeekGridStateTest : public ::testing::Test {
 protected:
  WeekGridStateTest() { world.start(); }
  AppModel& model() { return world.model(); }
  void edit(const std::function<void(GlobalState&)>& change) {
    GlobalState state = model().state();
    change(state);
    model().setState(state);
  }
  ModelWorld world;
};

TEST_F(WeekGridStateTest, BandsForSpanAreTheCoreBandsWithTheirThings) {
  model().setState(floatingState(4));
  const CalendarDate first = monday;
  const CalendarDate last = monday.adding(6);
  const std::vector<WeekGrid::Band> bands = AgendaBands::bandsForSpan(model(), first, last, first.adding(-7));
  const std::vector<AgendaBand> core = Engine::agendaBands(AgendaBands::bandThings(model(), last),
                                                           model().listing().lists.bands, model().today(), first,
                                                           last, first.adding(-7));
  ASSERT_FALSE(core.empty());
  ASSERT_EQ(bands.size(), core.size());
  for (std::size_t i = 0; i < bands.size(); ++i) {
    EXPECT_EQ(bands[i].band, core[i]);
    EXPECT_EQ(bands[i].title, model().listing().entryOf(core[i].trackerId)->tracker.title);
    EXPECT_EQ(bands[i].category, "health");
    EXPECT_FALSE(bands[i].colorKey.empty());
  }
  EXPECT_TRUE(AgendaBands::bandsForSpan(model(), std::nullopt, last, first).empty());
  EXPECT_TRUE(AgendaBands::bandsForSpan(model(), first, std::nullopt, first).empty());
  EXPECT_TRUE(AgendaBands::bandsForSpan(model(), first, last, std::nullopt).empty());
  EXPECT_TRUE(AgendaBands::bandsForSpan(model(), last, first, first).empty());
}

TEST_F(WeekGridStateTest, NarrowLaneHidesBandsBehindItsMarkAndFoldingGivesOneLine) {
  model().setState(floatingState(12));
  WeekGridState state(&model());
  state.setLaneWidth(700);
  state.setGridHeight(2000);  // room for every row
  state.rebuild();
  ASSERT_TRUE(state.hasLaneBands());
  const auto hiddenCount = [&state] {
    int hidden = 0;
    for (const LaneItemRow& row : state.lane()->rows()) {
      if (row.kind == WeekGridState::LaneItemKind::More) {
        EXPECT_EQ(state.hiddenBands(row.key).size(), row.count);
        hidden += row.count;
      }
    }
    return hidden;
  };
  EXPECT_EQ(hiddenCount(), 0);
  const int allRows = state.laneRows();
  ASSERT_GT(allRows, 2);

  state.setGridHeight(100);  // two rows: one of bands, one for the mark
  state.rebuild();
  EXPECT_EQ(state.laneRows(), 2);
  int laneMarks = 0;
  for (const LaneItemRow& row : state.lane()->rows()) {
    EXPECT_LT(row.row, 2);
    if (row.kind == WeekGridState::LaneItemKind::More && !row.label.isEmpty()) {
      ++laneMarks;
      EXPECT_EQ(row.row, 1);
      EXPECT_EQ(row.label.toStdString(), formatMoreFloating(row.count));
    }
  }
  EXPECT_EQ(laneMarks, 1);
  EXPECT_GT(hiddenCount(), 0);

  model().setFloatingLaneFolded(true);
  state.rebuild();
  EXPECT_TRUE(state.isFolded());
  EXPECT_EQ(state.laneRows(), 1);
  EXPECT_TRUE(state.laneLabels().empty());
  for (const LaneItemRow& row : state.lane()->rows()) {
    EXPECT_EQ(row.row, 0);
    EXPECT_NE(row.kind, WeekGridState::LaneItemKind::Band);
    EXPECT_FALSE(row.isProjected);
  }
}

// The lane's more mark moves up to the end of a row with room for it, and the lane gives
// its last row back to the hours; where no row has room it keeps that row.
TEST(LaneMarkPlace, SitsAtTheEndOfTheLowestRowWithRoom) {
  const auto band = [](std::int64_t row, std::int64_t first, std::int64_t last) {
    AgendaBand made;
    made.row = row;
    made.first = first;
    made.last = last;
    return made;
  };
  LaneSpec spec;
  spec.dayCount = 7;
  spec.width = 700;  // days of 100
  spec.gap = 4;
  struct Case {
    const char* name;
    std::vector<AgendaBand> bands;
    std::int64_t rows;
    double markWidth;
    LaneMarkPlace expected;
  };
  const std::vector<Case> cases = {
      {"after the band ending Wednesday", {band(0, 0, 1), band(0, 1, 2)}, 2, 80, {0, 300, 1}},
      {"a band begun last week counts from the first day", {band(0, -3, 0)}, 2, 80, {0, 100, 1}},
      {"the lower row first", {band(0, 0, 1), band(1, 0, 3)}, 3, 80, {1, 400, 2}},
      {"up past a full row", {band(0, 0, 1), band(1, 0, 6)}, 3, 80, {0, 200, 2}},
      {"no row with room", {band(0, 0, 6)}, 2, 80, {1, 0, 2}},
      {"just fits", {band(0, 0, 5)}, 2, 100, {0, 600, 1}},
      {"one row only: the mark's own", {}, 1, 80, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    Lane lane;
    lane.bands = c.bands;
    lane.rows = c.rows;
    lane.hidden = {band(0, 0, 0)};
    const LaneMarkPlace place = laneMarkPlace(lane, spec, c.markWidth);
    EXPECT_EQ(place.row, c.expected.row) << c.name;
    EXPECT_EQ(place.x, c.expected.x) << c.name;
    EXPECT_EQ(place.rows, c.expected.rows) << c.name;
  }

  // Chips: a row of chips ends after its last chip and gap; one with its own mark is full.
  Lane chips;
  chips.rows = 3;
  chips.hidden = {band(0, 0, 0)};
  chips.chipRows = {LaneChipRow{}, LaneChipRow{}};
  chips.chipRows[0].row = 0;
  chips.chipRows[0].chips = {LaneChip{band(0, 0, 0), 0, 200}};
  chips.chipRows[1].row = 1;
  chips.chipRows[1].chips = {LaneChip{band(0, 0, 0), 0, 100}};
  chips.chipRows[1].more = {band(0, 0, 0)};
  const LaneMarkPlace place = laneMarkPlace(chips, spec, 80);
  EXPECT_EQ(place.row, 0);
  EXPECT_EQ(place.x, 204);
  EXPECT_EQ(place.rows, 2);
}

// Unfolded, the lane never shows fewer bands than the folded line: two chips open on both
// sides, two late ones and a band need three rows where the height gives two, and the
// folded line holds all five, so the lane takes the third row. Where the folded line
// itself holds fewer, the lane keeps the rows the height gives.
TEST(UnfoldedLane, ShowsAtLeastWhatTheFoldedLineShows) {
  const auto open = [](std::string id) {
    AgendaBand made = bandfixtures::band(std::move(id), 0, 6);
    made.continuesBefore = made.continuesAfter = true;
    return made;
  };
  const std::vector<AgendaBand> bands = {open("open-1"), open("open-2"), bandfixtures::late("late-1", 2),
                                         bandfixtures::late("late-2", 2),
                                         bandfixtures::band("plants", 0, 4, AgendaBand::Style::act)};
  LaneSpec spec;
  spec.dayCount = 7;
  spec.rows = 2;
  spec.width = 700;
  spec.gap = 6;
  spec.moreWidth = 40;
  for (const AgendaBand& each : bands) spec.chipWidths[each.id()] = 100;
  ASSERT_FALSE(Engine::lane(bands, spec).hidden.empty());
  const Lane unfolded = unfoldedLane(bands, spec);
  EXPECT_TRUE(unfolded.hidden.empty());
  EXPECT_EQ(unfolded.rows, 3);
  ASSERT_EQ(unfolded.bands.size(), 1u);
  EXPECT_EQ(unfolded.bands.front().trackerId, "plants");

  LaneSpec narrow = spec;
  narrow.width = 250;
  EXPECT_EQ(unfoldedLane(bands, narrow), Engine::lane(bands, narrow));
}

TEST_F(WeekGridStateTest, FourthWholeDayRowGoesBehindMoreOnItsDay) {
  GlobalState things;
  for (const char* id : {"a", "b", "c", "d"}) {
    add(things, thing(id));
    add(things, id, appointment(std::string(id) + "o", wednesday));
  }
  model().setState(things);
  WeekGridState state(&model());
  EXPECT_EQ(state.dayCount(), 7);
  EXPECT_EQ(state.wholeDayRows(), 3);
  EXPECT_EQ(state.wholeDay()->count(), 3);
  ASSERT_EQ(state.wholeDayMore()->count(), 1);
  const WholeDayMoreRow more = state.wholeDayMore()->get(0).value<WholeDayMoreRow>();
  EXPECT_EQ(more.dayIndex, 2);
  EXPECT_EQ(more.count, 1);
  EXPECT_EQ(more.label.toStdString(), localizedFormat("agenda.more", {"1"}));
  // The walk reads the shown items of the day.
  EXPECT_EQ(state.walkOrder().size(), 3);

  state.openDay(2);
  EXPECT_EQ(model().agendaMode(), AppModelTypes::AgendaMode::day);
  EXPECT_EQ(model().focusDay(), wednesday);
}

TEST_F(WeekGridStateTest, ClicksChooseAndOpenByKind) {
  const GlobalState things = withBlocks({});
  model().setState(things);
  WeekGridState state(&model());
  QString booking;
  QString done;
  for (const WeekBlockRow& row : state.blocks()->rows()) {
    if (row.id == "appointment-s") booking = row.key;
    if (row.id == "done-d1") done = row.key;
  }
  ASSERT_FALSE(booking.isEmpty());
  ASSERT_FALSE(done.isEmpty());

  state.choose(booking);
  EXPECT_EQ(model().selection(), AppModelTypes::Selection::booking("s"));
  EXPECT_EQ(model().chosenTrackerId(), "s");
  EXPECT_EQ(state.chosenKey(), booking);
  EXPECT_FALSE(model().selectedTrackerId());
  state.open(booking);
  EXPECT_EQ(model().selectedTrackerId(), "s");

  state.choose(done);
  EXPECT_EQ(model().selection(), AppModelTypes::Selection::done("d1"));
  EXPECT_EQ(state.chosenKey(), done);
  state.open(done);
  EXPECT_EQ(model().selectedTrackerId(), "d");
  // The done block comes first in the walk: Monday before Wednesday.
  EXPECT_EQ(state.walkOrder(), (QStringList{done, booking}));
}

// A rebuild takes the rows of blocks drawn as before, and the lane's bands, from the
// rebuild before: after each change the grid draws what a new grid draws.
TEST_F(WeekGridStateTest, RowsKeptAcrossChangesEqualAFreshGrid) {
  const GlobalState things = withBlocks(floatingState(3));
  model().setState(things);
  WeekGridState grid(&model());
  grid.setLaneWidth(900);
  grid.setGridHeight(700);
  grid.rebuild();
  std::optional<LocaleScope> locale;
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"moved", [&] { edit([](GlobalState& s) { add(s, "s", appointment("so", wednesday, "11:00")); }); }},
      {"renamed", [&] { edit([](GlobalState& s) { add(s, thing("s", Schedule::interval(DateDuration(1, 0, 0, 0)),
                                                                 "Renamed")); }); }},
      {"nothing changed", [] {}},
      {"moved to Thursday",
       [&] { edit([](GlobalState& s) { add(s, "s", appointment("so", wednesday.adding(1), "11:00")); }); }},
      {"next week", [&] { model().setFocusDay(monday.adding(9)); }},
      {"this week", [&] { model().setFocusDay(std::nullopt); }},
      {"completed", [&] { edit([](GlobalState& s) { add(s, "s", appointment("so", wednesday, "11:00", true)); }); }},
      {"recoloured",
       [&] {
         edit([](GlobalState& s) {
           s.categories.set("health", Stamped<Category>(Category{"health", std::nullopt, "paletteRose", 0},
                                                         "2026-01-03T10:00:00.000Z", "device-a"));
         });
       }},
      {"floating thing added", [&] { edit([](GlobalState& s) { add(s, thing("f9")); }); }},
      {"another language", [&] { locale.emplace("fr_FR"); }},
      {"narrower", [&] { grid.setLaneWidth(300); }},
      {"wider again", [&] { grid.setLaneWidth(900); }},
      {"undone", [&] { model().setState(things); }},
  };
  for (const auto& [name, change] : changes) {
    change();
    grid.rebuild();
    WeekGridState fresh(&model());
    fresh.setLaneWidth(grid.laneWidth());
    fresh.setGridHeight(700);
    fresh.rebuild();
    EXPECT_EQ(grid.blocks()->rows(), fresh.blocks()->rows()) << name;
    EXPECT_EQ(grid.lane()->rows(), fresh.lane()->rows()) << name;
    EXPECT_EQ(grid.walkOrder(), fresh.walkOrder()) << name;
  }
}

// The grid hidden while the area around it takes another height and back (the week's
// note hides with the week) builds nothing when shown again; a size that stays new
// builds once, a turn after it shows, as the window settles; any other change missed
// while hidden builds at once.
TEST_F(WeekGridStateTest, AHiddenGridBuildsForANewSizeAloneOnceItHolds) {
  model().setState(floatingState(3));
  WeekGridState grid(&model());
  grid.setLaneWidth(900);
  grid.setGridHeight(600);
  grid.rebuild();
  const std::int64_t builds = grid.builds();

  grid.setShown(false);
  grid.setGridHeight(640);
  grid.setShown(true);
  grid.setGridHeight(600);
  EXPECT_EQ(grid.builds(), builds) << "a size missed while hidden waits a turn";
  QCoreApplication::processEvents();
  EXPECT_EQ(grid.builds(), builds) << "back to the built size: nothing to build";

  grid.setShown(false);
  grid.setLaneWidth(300);
  grid.setShown(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(grid.builds(), builds + 1);
  WeekGridState fresh(&model());
  fresh.setLaneWidth(300);
  fresh.setGridHeight(600);
  fresh.rebuild();
  EXPECT_EQ(grid.lane()->rows(), fresh.lane()->rows());

  grid.setShown(false);
  grid.setGridHeight(640);
  edit([](GlobalState& s) { add(s, thing("f9")); });
  grid.setGridHeight(600);
  grid.setShown(true);
  EXPECT_EQ(grid.builds(), builds + 2) << "a missed change of the listing builds before the grid is drawn";
}

}  // namespace week_grid_state_test
}  // namespace sorrelby
