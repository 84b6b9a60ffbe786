// The month grid's state over the model on fakes: what a day cell lists and in which
// order, the time and dot of a planned line, masked titles, what a click, a double
// click and a drop do, the weekday header, the weeks of a month, and a hidden grid
// brought up to date once shown. Today is Monday 2026-01-05 in UTC.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <map>
#include <utility>

#include "Sorrelby/agenda/WeekGridState.h"
#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/WeekGrid.h"
#include "Sorrelby/month/MonthGridState.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/widgets/AgendaBands.h"
#include "core/layout/MonthLayout.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/core/layout/BandFixtures.h"
#include "tests/support/DemoState.h"

namespace sorrelby {
namespace month_grid_model_test {

using namespace listing;

const CalendarDate wednesday = monday.adding(2);
const CalendarDate thursday = monday.adding(3);

Event ownEvent(std::string id, std::string title, CalendarDate day, std::optional<std::string> start,
               std::optional<std::string> end) {
  Event event;
  event.id = std::move(id);
  event.title = std::move(title);
  event.startDate = day;
  event.endDate = day;
  event.allDay = !start;
  event.startTime = std::move(start);
  event.endTime = std::move(end);
  if (!event.allDay) event.tz = "UTC";
  return event;
}

void addEvent(GlobalState& state, const Event& event) {
  state.events.set(event.id, Stamped<Event>(event, "2026-01-02T10:00:00.000Z", "device-a"));
}

class MonthGridStateTest : public ::testing::Test {
 protected:
  MonthGridStateTest() {
    world.calendarStore.addSource({"src", "On this computer", CalendarStore::SourceType::local});
    world.calendarStore.addCalendar({"home", "Home", DisplayColor{10, 20, 30, 255}, true, "src"});
    CalendarStore::Event booked;
    booked.calendarIdentifier = "home";
    booked.title = "Checkup at the clinic";
    booked.externalIdentifier = "uid-b";
    booked.start = dateOn(WallTime{14 * 60}, noonDate(wednesday, Calendar::current()), Calendar::current());
    booked.end = booked.start.adding(3600);
    world.calendarStore.addEvent(booked);
    world.start();

    GlobalState state;
    add(state, thing("t", Schedule::interval(DateDuration(1, 0, 0, 0)), "Optician"));
    add(state, "t", appointment("to", wednesday, "10:00"));
    add(state, thing("w", Schedule::interval(DateDuration(1, 0, 0, 0)), "Whole day"));
    add(state, "w", appointment("wo", wednesday));
    add(state, thing("b", Schedule::interval(DateDuration(1, 0, 0, 0)), "Checkup"));
    Occurrence withEvent = appointment("bo", wednesday, "14:00");
    withEvent.calendarEventUid = "uid-b";
    add(state, "b", withEvent);
    add(state, thing("o", Schedule::interval(DateDuration(1, 0, 0, 0)), "Haircut"));
    add(state, "o", appointment("od", wednesday, "08:00", true));
    addEvent(state, ownEvent("e1", "B", wednesday, "09:00", "10:00"));
    addEvent(state, ownEvent("e2", "A", wednesday, "09:00", "09:30"));
    addEvent(state, ownEvent("e3", "Early", wednesday, "08:30", "08:45"));
    addEvent(state, ownEvent("e4", "Holiday", wednesday, std::nullopt, std::nullopt));
    model().setState(state);
    model().setAgendaMode(AppModelTypes::AgendaMode::month);
    model().reloadVisibleEvents();
  }

  AppModel& model() { return world.model(); }

  const MonthGridState::Item* find(const std::vector<MonthGridState::Item>& items, const std::string& prefix) {
    for (const auto& item : items) {
      if (item.id.rfind(prefix, 0) == 0) return &item;
    }
    ADD_FAILURE() << "no item " << prefix;
    return nullptr;
  }

  ModelWorld world;
};

TEST_F(MonthGridStateTest, ADayListsSlotsDoneAllDayThenTimedByStart) {
  MonthGridState grid(&model());
  std::vector<std::string> ids;
  std::vector<std::string> titles;
  for (const auto& item : grid.items(wednesday)) {
    ids.push_back(item.id.substr(0, item.id.find('-') + 1));
    titles.push_back(item.title);
  }
  // Three slots (in the listing's order), the done one, the whole-day event, then
  // the timed events: 08:30 first, the two at 09:00 in the model's order.
  EXPECT_EQ(ids, (std::vector<std::string>{"appointment-", "appointment-", "appointment-", "done-", "allday-",
                                           "timed-", "timed-", "timed-"}));
  EXPECT_EQ(std::vector<std::string>(titles.end() - 3, titles.end()), (std::vector<std::string>{"Early", "B", "A"}));
  const auto items = grid.items(wednesday);
  EXPECT_EQ(find(items, "done-")->id, "done-od");
}

TEST_F(MonthGridStateTest, SlotTimeTextAndDot) {
  MonthGridState grid(&model());
  const auto items = grid.items(wednesday);
  struct Case {
    const char* id;
    std::optional<std::string> time;
    std::optional<DisplayColor> dot;
  };
  for (const Case& test : {Case{"appointment-b", formatTimeText("14:00"), DisplayColor{10, 20, 30, 255}},
                           Case{"appointment-w", std::nullopt, std::nullopt},
                           Case{"appointment-t", formatTimeText("10:00"), std::nullopt}}) {
    const auto* item = find(items, test.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->timeText, test.time) << test.id;
    EXPECT_EQ(item->dotColor, test.dot) << test.id;
    EXPECT_EQ(item->colorKey, CategoryStyles::shared().style("health").colorKey) << test.id;
  }
  EXPECT_EQ(find(items, "appointment-b")->event->title(), "Checkup at the clinic");
  // Only a timed event the user may move can be dragged.
  EXPECT_TRUE(find(items, "timed-")->dragEventId.has_value());

  model().setMaskedForCapture(true);
  const auto masked = grid.items(wednesday);
  EXPECT_EQ(find(masked, "allday-")->title, localizedString("agenda.busy"));
}

TEST_F(MonthGridStateTest, ClicksByKindAndCount) {
  MonthGridState grid(&model());
  const auto items = grid.items(wednesday);
  const auto idOf = [&](const char* prefix) { return QString::fromStdString(find(items, prefix)->id); };

  grid.choose(idOf("appointment-t"));
  EXPECT_EQ(model().selection(), AppModelTypes::Selection::booking("t"));
  EXPECT_EQ(model().chosenTrackerId(), "t");
  grid.open(idOf("appointment-t"));
  EXPECT_EQ(model().selectedTrackerId(), "t");
  model().setSelectedTrackerId(std::nullopt);

  grid.open(idOf("appointment-b"));  // booked: its event's sheet
  ASSERT_TRUE(model().eventSheet());
  EXPECT_EQ(std::get<AppModelTypes::EventSheet::Edit>(model().eventSheet()->value).event.title(),
            "Checkup at the clinic");
  model().setEventSheet(std::nullopt);

  grid.choose(idOf("done-"));
  EXPECT_EQ(model().selection(), AppModelTypes::Selection::done("od"));
  EXPECT_EQ(model().chosenTrackerId(), "o");
  grid.open(idOf("done-"));
  EXPECT_EQ(model().selectedTrackerId(), "o");
  model().setSelectedTrackerId(std::nullopt);

  for (const char* prefix : {"allday-", "timed-"}) {
    grid.choose(idOf(prefix));
    ASSERT_TRUE(model().selection()) << prefix;
    EXPECT_TRUE(std::holds_alternative<AppModelTypes::Selection::Event>(model().selection()->value)) << prefix;
    grid.open(idOf(prefix));
    ASSERT_TRUE(model().eventSheet()) << prefix;
    EXPECT_EQ(std::get<AppModelTypes::EventSheet::Edit>(model().eventSheet()->value).event.id(),
              find(items, prefix)->event->id())
        << prefix;
    model().setEventSheet(std::nullopt);
  }

  // The empty cell: once clears the choice, twice starts an event at the default start.
  grid.clickCell("2026-01-08", 1);
  EXPECT_FALSE(model().selection());
  EXPECT_FALSE(model().chosenTrackerId());
  EXPECT_FALSE(model().eventSheet());
  grid.clickCell("2026-01-08", 2);
  ASSERT_TRUE(model().eventSheet());
  EXPECT_EQ(*model().eventSheet(), AppModelTypes::EventSheet::newEvent(thursday, WallTime{540}, 60));
}

TEST_F(MonthGridStateTest, DropMovesOnlyAnEventsDrag) {
  MonthGridState grid(&model());
  const auto items = grid.items(wednesday);
  const auto* timed = find(items, "timed-");
  ASSERT_NE(timed, nullptr);
  ASSERT_TRUE(timed->dragEventId);
  const std::string moved = timed->event->eventIdentifier();
  const GlobalState before = model().state();
  grid.drop("event:unknown", "2026-01-08");
  grid.drop("t", "2026-01-08");
  EXPECT_EQ(model().state(), before);

  grid.drop(QString::fromStdString("event:" + *timed->dragEventId), "2026-01-08");
  const GlobalState after = model().state();
  const auto* row = after.events.lookup(moved);
  ASSERT_NE(row, nullptr);
  const Event& event = row->value;
  EXPECT_EQ(event.startDate, thursday);
  EXPECT_EQ(event.startTime, "08:30");
  EXPECT_EQ(event.endTime, "08:45");
}

TEST_F(MonthGridStateTest, HeaderAndWeeks) {
  struct Language {
    const char* locale;
    QStringList header;
  };
  for (const Language& language :
       {Language{"fr_FR", {"LUN.", "MAR.", "MER.", "JEU.", "VEN.", "SAM.", "DIM."}},
        Language{"en_GB", {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}}}) {
    LocaleScope locale(language.locale);
    MonthGridState grid(&model());
    EXPECT_EQ(grid.header(), language.header) << language.locale;
  }
  model().setFocusDay(CalendarDate::fromYearMonthDay(2027, 2, 10));
  MonthGridState february(&model());
  EXPECT_EQ(february.weeks().size(), 4);
  EXPECT_EQ(february.month(), 2);
  model().setFocusDay(CalendarDate::fromYearMonthDay(2026, 3, 10));
  MonthGridState march(&model());
  ASSERT_EQ(march.weeks().size(), 6);
  const QList<MonthDayRow>& firstWeek = march.weeks().front().days;
  EXPECT_EQ(firstWeek.front().day, "2026-02-23");
  EXPECT_FALSE(firstWeek.front().inMonth);
  EXPECT_TRUE(firstWeek.back().inMonth);
  EXPECT_TRUE(firstWeek.back().isWeekend);
}

// A week row with room for one band row lists the week's first bands there and puts the
// more mark on the first day's header line; it used to show the mark alone in that
// row ("+1" and no band). A taller row keeps the mark in its last band row.
TEST_F(MonthGridStateTest, AOneBandRowWeekShowsItsFirstBandsAndMarksTheRestInItsHeader) {
  // Things due around today, none placed: each a band over the days it may be done.
  GlobalState state;
  for (int i = 0; i < 3; ++i) {
    Tracker tracker = thing("f" + std::to_string(i), Schedule::interval(DateDuration(0, 6, 0, 0)),
                            "Thing " + std::to_string(i));
    tracker.startDate = monday.adding(-180 + i);
    add(state, tracker);
  }
  model().setState(state);
  MonthGridState grid(&model());
  int week = -1;
  for (int i = 0; i < static_cast<int>(grid.weeks().size()) && week < 0; ++i) {
    for (const MonthDayRow& day : grid.weeks().at(i).days) {
      if (day.day == QString::fromStdString(wednesday.description())) week = i;
    }
  }
  ASSERT_GE(week, 0);
  const MonthWeekLayout tall = grid.weekRow(week, 400, 700);
  const qsizetype all = tall.bands.size();
  ASSERT_GE(all, 2);
  EXPECT_FALSE(tall.hasMore);

  const MonthWeekLayout low = grid.weekRow(week, MonthLayout::leastRowHeight, 700);
  EXPECT_EQ(low.capacity, 1);
  ASSERT_GE(low.bands.size(), 1);
  for (const QVariant& band : low.bands) EXPECT_EQ(band.value<MonthBandPlace>().y, 0);
  ASSERT_TRUE(low.hasMore);
  EXPECT_TRUE(low.more.inHeader);
  EXPECT_EQ(low.bands.size() + low.more.hidden.size(), all);
  EXPECT_EQ(low.reserved, MonthLayout::bandPitch);
}

// The days of each band of a week as {first, last} by band id, late bands left out (the
// month packs them into free days, the week gathers them into chips).
using BandDays = std::map<QString, std::pair<int, int>>;

BandDays bandDays(const QList<AgendaBandRow>& bands) {
  BandDays days;
  for (const AgendaBandRow& band : bands) {
    if (band.style == BandStyle::Late) continue;
    days[band.id] = {band.first, band.last};
  }
  return days;
}

// The month grid's row of a week and the week agenda read the same bands: over the
// demonstration book, every band covers the same days of the current week in both. And
// a row with room for three band rows shows the plants' task, which runs on from the week
// before, instead of hiding it with a mark alone in its last band row.
TEST_F(MonthGridStateTest, TheMonthRowAndTheWeekShowEachBandOnTheSameDays) {
  const CalendarDate today = CalendarDate::fromYearMonthDay(2025, 3, 5);
  model().setTodayOverride(today);
  model().setFocusDay(today);
  model().setState(DemoState::make(today, "en"));

  model().setAgendaMode(AppModelTypes::AgendaMode::week);
  WeekGridState week(&model());
  week.setLaneWidth(1400);
  week.setGridHeight(2000);
  week.rebuild();
  ASSERT_EQ(week.dayCount(), 7);
  QList<AgendaBandRow> laneBands;
  for (const LaneItemRow& row : week.lane()->rows()) {
    if (row.kind == WeekGridState::LaneItemKind::More) {
      for (const QVariant& hidden : week.hiddenBands(row.key)) laneBands << hidden.value<AgendaBandRow>();
    } else {
      laneBands << row;
    }
  }
  const BandDays inWeek = bandDays(laneBands);
  ASSERT_TRUE(inWeek.contains("demo-plants"));

  model().setAgendaMode(AppModelTypes::AgendaMode::month);
  MonthGridState grid(&model());
  int index = -1;
  for (int i = 0; i < static_cast<int>(grid.weeks().size()); ++i) {
    if (grid.weeks().at(i).first == QString::fromStdString(week.shownDays().front().description())) index = i;
  }
  ASSERT_GE(index, 0);
  // Each week row has the bands of its own span, though its things are made once.
  const CalendarDate origin = CalendarDate::parsing(grid.weeks().front().first.toStdString());
  for (const MonthWeekRow& shownWeek : grid.weeks()) {
    const CalendarDate first = CalendarDate::parsing(shownWeek.first.toStdString());
    QList<AgendaBandRow> own;
    for (const WeekGrid::Band& band : AgendaBands::bandsForSpan(model(), first, first.adding(6), origin)) {
      own.push_back(AgendaBands::row(band));
    }
    EXPECT_EQ(shownWeek.bands, own) << first.description();
  }
  EXPECT_EQ(bandDays(grid.weeks().at(index).bands), inWeek);

  // A row of three band rows, four needed.
  const MonthWeekLayout row = grid.weekRow(index, MonthLayout::bandLayerTop + 3 * MonthLayout::bandPitch, 1036);
  ASSERT_EQ(row.capacity, 3);
  QList<AgendaBandRow> shown;
  for (const QVariant& band : row.bands) shown << band.value<MonthBandPlace>().band;
  EXPECT_EQ(bandDays(shown).count("demo-plants"), 1u);
  ASSERT_TRUE(row.hasMore);
  EXPECT_EQ(row.more.y, 2 * MonthLayout::bandPitch);
  EXPECT_EQ(row.rows, 3);
}

// The last band row of a full week row shows its bands with the mark after them where
// the mark fits there; a last row whose band runs to Sunday keeps the mark alone.
// A hidden grid builds nothing for the changes it follows and builds once when shown;
// its week rows then tell the one week the change touched, not a new list.
TEST_F(MonthGridStateTest, AHiddenGridBuildsOnceWhenShownAndTellsTheWeekThatChanged) {
  MonthGridState grid(&model());
  QAbstractListModel& rows = *grid.weekRows();
  const int weekCount = rows.rowCount();
  ASSERT_GE(weekCount, 4);
  grid.setShown(false);
  const std::int64_t builds = grid.builds();
  GlobalState state = model().state();
  addEvent(state, ownEvent("e5", "Late lunch", thursday, "13:00", "14:00"));
  model().setState(state);
  model().reloadVisibleEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(grid.builds(), builds);

  std::vector<int> changed;
  QObject::connect(&rows, &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& from, const QModelIndex& to) {
                     for (int row = from.row(); row <= to.row(); ++row) changed.push_back(row);
                   });
  bool reset = false;
  QObject::connect(&rows, &QAbstractItemModel::modelReset, [&] { reset = true; });
  grid.setShown(true);
  EXPECT_EQ(grid.builds(), builds + 1);
  EXPECT_FALSE(reset);
  EXPECT_EQ(rows.rowCount(), weekCount);
  ASSERT_EQ(changed.size(), 1u);
  const auto week = grid.weeks()[static_cast<std::size_t>(changed.front())];
  const auto lunch = std::ranges::find_if(week.days, [](const MonthDayRow& day) {
    return std::ranges::any_of(day.items, [](const MonthItemRow& item) { return item.title == "Late lunch"; });
  });
  ASSERT_NE(lunch, week.days.end());
  EXPECT_EQ(lunch->day, QString::fromStdString(thursday.description()));
  EXPECT_EQ(rows.data(rows.index(changed.front()), rows.roleNames().key("week")).value<MonthWeekRow>(), week);
  // Nothing new: nothing told.
  changed.clear();
  grid.rebuild();
  EXPECT_TRUE(changed.empty());
}

TEST(ShowMarkRowBands, ShowsTheLastRowsBandsWhenTheMarkFitsAfterThem) {
  using bandfixtures::band;
  using bandfixtures::rowed;
  for (const std::int64_t lastDay : {5, 6}) {
    SCOPED_TRACE(lastDay);
    const std::vector<AgendaBand> bands = {rowed(band("a", 0, 6), 0), rowed(band("b", 0, 6), 1),
                                           rowed(band("c", 0, lastDay), 2), rowed(band("d", 0, 6), 3)};
    // Three band rows: the split keeps two and the mark's row.
    MonthLayout::WeekRow row = MonthLayout::weekRow(MonthLayout::bandLayerTop + 3 * MonthLayout::bandPitch, 700, 7, bands);
    ASSERT_EQ(row.capacity, 3);
    ASSERT_EQ(row.split.shown.size(), 2u);
    const bool fits = lastDay == 5;
    EXPECT_EQ(showMarkRowBands(row, bands, 700, 44), fits);
    EXPECT_EQ(row.split.shown.size(), fits ? 3u : 2u);
    EXPECT_EQ(row.bandFrames.size(), row.split.shown.size());
    EXPECT_EQ(row.split.hidden.size(), fits ? 1u : 2u);
    EXPECT_EQ(row.rows, 3);
    EXPECT_EQ(row.moreFrame->y, 2 * MonthLayout::bandPitch);
    EXPECT_EQ(row.moreFrame->x, fits ? 600 - MonthLayout::bandInset + 2 * MonthLayout::bandInset : MonthLayout::bandInset);
  }
}

// A mark alone in the last band row moves up beside the row above's last band where
// that row has room, and the cells get the row back; otherwise it stays.
TEST(MoveMoreMarkUp, SitsAfterTheRowAboveWhenItHasRoom) {
  const auto frame = [](double x, double width, std::int64_t bandRow) {
    return MonthLayout::Frame{x, static_cast<double>(bandRow) * MonthLayout::bandPitch, width, MonthLayout::bandHeight};
  };
  struct Case {
    const char* name;
    std::vector<MonthLayout::Frame> bands;
    bool moves;
    double x;
  };
  const std::vector<Case> cases = {
      {"room after Thursday", {frame(3, 694, 0), frame(203, 294, 1)}, true, 503},
      {"the row above is full", {frame(3, 694, 0), frame(3, 694, 1)}, false, 3},
      {"the mark shares its row", {frame(3, 694, 0), frame(3, 94, 1), frame(103, 94, 2)}, false, 3},
  };
  for (const Case& c : cases) {
    MonthLayout::WeekRow row;
    row.columnWidth = 100;
    row.bandFrames = c.bands;
    row.rows = 3;
    row.reserved = 3 * MonthLayout::bandPitch;
    row.moreFrame = MonthLayout::Frame{3, 2 * MonthLayout::bandPitch, 0, MonthLayout::bandHeight};
    EXPECT_EQ(moveMoreMarkUp(row, 700, 44), c.moves) << c.name;
    EXPECT_EQ(row.moreFrame->x, c.x) << c.name;
    EXPECT_EQ(row.rows, c.moves ? 2 : 3) << c.name;
    EXPECT_EQ(row.reserved, static_cast<double>(row.rows) * MonthLayout::bandPitch) << c.name;
  }
  MonthLayout::WeekRow none;
  none.rows = 2;
  EXPECT_FALSE(moveMoreMarkUp(none, 700, 44));
}

}  // namespace month_grid_model_test
}  // namespace sorrelby
