// The choose-a-day form's decisions: free hours, the day shown first, the rows of a
// day, the week strip with its months, and picks with the confirmations the form takes
// over, over the model on fakes (today Monday 2026-01-05, 09:00 UTC).

#include <QSignalSpy>

#include "Sorrelby/detail/ChooseDayState.h"
#include "Sorrelby/detail/DayHours.h"
#include "Sorrelby/detail/WeekStrip.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/CommitFixtures.h"

namespace sorrelby {
namespace choose_day_test {

using DropOutcome = AppModel::DropOutcome;

CalendarDate day(int d) { return CalendarDate::fromYearMonthDay(2026, 1, d); }

DayBlock block(std::int64_t from, std::int64_t to, std::string title = "Meeting") {
  return DayBlock{"b-" + title, std::move(title), WallTime{from}, WallTime{to}, DayBlock::Kind::agenda, {}, {}};
}

// ---- Free hours ----

TEST(ChooseDayFreeHours, Table) {
  const WeekHours hours{8, 20};
  const LocalDateTime mondayMorning(day(5), 9 * 60);
  struct Case {
    const char* name;
    std::optional<WeekDrop> drop;
    CalendarDate day;
    std::vector<DayBlock> blocks;
    std::int64_t duration;
    LocalDateTime now;
    std::vector<std::int64_t> expectFree;
    std::vector<std::int64_t> expectTaken;
  };
  const Case cases[] = {
      {"a block 10-11 takes 10 only", WeekDrop::book, day(6), {block(600, 660)}, 60, mondayMorning, {9, 11}, {10}},
      {"10:30-10:45 takes 10", WeekDrop::plan, day(6), {block(630, 645)}, 60, mondayMorning, {9, 11}, {10}},
      {"90 minutes: a block at 10 takes 9 too", WeekDrop::book, day(6), {block(600, 660)}, 90, mondayMorning, {8, 11},
       {9, 10}},
      {"14:20 today: 15 is the first", WeekDrop::book, day(5), {}, 60, LocalDateTime(day(5), 14 * 60 + 20), {15, 19},
       {8, 14}},
      {"14:00 today: 14 is free", WeekDrop::book, day(5), {}, 60, LocalDateTime(day(5), 14 * 60), {14}, {13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto free = ChooseDayState::freeHours(c.day, c.drop, c.blocks, hours, c.duration, c.now);
    for (auto hour : c.expectFree) EXPECT_TRUE(free.contains(hour)) << hour;
    for (auto hour : c.expectTaken) EXPECT_FALSE(free.contains(hour)) << hour;
  }
  // A day before today, and a thing that offers no drop on the week: nothing at all.
  EXPECT_TRUE(ChooseDayState::freeHours(day(4), WeekDrop::book, {}, hours, 60, mondayMorning).empty());
  EXPECT_TRUE(ChooseDayState::freeHours(day(6), std::nullopt, {}, hours, 60, mondayMorning).empty());
}

// ---- Rows of a day ----

TEST(DayHoursRows, Table) {
  const WeekHours hours{8, 20};
  const auto hoursOf = [](const std::vector<DayHours::Row>& rows) {
    std::vector<std::int64_t> listed;
    for (const auto& row : rows) listed.push_back(row.hour);
    return listed;
  };
  // Today at 14:20: the hour in progress and the rest, 14 not free and so dimmed.
  const auto today = DayHours::rows(day(5), {}, hours, {15, 16}, day(5), 14 * 60 + 20);
  EXPECT_EQ(hoursOf(today), (std::vector<std::int64_t>{14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(today[0].opacity, 0.5);
  EXPECT_TRUE(today[1].isFree);
  EXPECT_EQ(today[1].opacity, 1);
  // After the end hour: none; another day is whole whatever the time.
  EXPECT_TRUE(DayHours::rows(day(5), {}, hours, {}, day(5), 21 * 60).empty());
  EXPECT_EQ(DayHours::rows(day(6), {}, hours, {}, day(5), 21 * 60).size(), 12u);

  // An event 9:30-11:00 shows in the 9 row only; one at 7:30 in no row; two in one
  // hour keep the day's order.
  const std::vector<DayBlock> blocks{block(9 * 60 + 30, 11 * 60, "Long"), block(7 * 60 + 30, 8 * 60 + 30, "Early"),
                                     block(10 * 60 + 50, 11 * 60 + 30, "Late"), block(10 * 60, 11 * 60, "Planned")};
  const auto rows = DayHours::rows(day(6), blocks, hours, {}, day(5), 9 * 60);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_TRUE(rows[0].blocks.empty());  // 8: the 7:30 event is listed nowhere
  ASSERT_EQ(rows[1].blocks.size(), 1u);
  EXPECT_EQ(rows[1].blocks[0].title, "Long");
  EXPECT_EQ(rows[1].opacity, 1);
  ASSERT_EQ(rows[2].blocks.size(), 2u);
  EXPECT_EQ(rows[2].blocks[0].title, "Late");
  EXPECT_EQ(rows[2].blocks[1].title, "Planned");
  EXPECT_EQ(rows[3].opacity, 0.5);  // 11: covered only by blocks begun earlier
}

// ---- Week strip ----

TEST(WeekStrip, WeekStartIsMondayAlsoBefore1970) {
  const struct {
    CalendarDate day;
    CalendarDate monday;
  } cases[] = {
      {CalendarDate::fromYearMonthDay(1970, 1, 4), CalendarDate::fromYearMonthDay(1969, 12, 29)},
      {CalendarDate::fromYearMonthDay(1970, 1, 1), CalendarDate::fromYearMonthDay(1969, 12, 29)},
      {CalendarDate::fromYearMonthDay(1969, 12, 24), CalendarDate::fromYearMonthDay(1969, 12, 22)},
      {day(5), day(5)},
      {day(11), day(5)},
  };
  for (const auto& c : cases) EXPECT_EQ(WeekStrip::weekStart(c.day), c.monday) << c.day.description();
}

// The strip's title: the week's months, with the years only where not today's.
TEST(WeekStrip, MonthsTitleWithTheYearsOnlyWhereNotTodays) {
  const LocaleScope english("en_GB");
  const CalendarDate today = day(5);
  const struct {
    CalendarDate monday;
    const char* title;
  } cases[] = {
      {CalendarDate::fromYearMonthDay(2026, 3, 2), "March"},
      {CalendarDate::fromYearMonthDay(2026, 3, 30), "March \u2013 April"},
      {CalendarDate::fromYearMonthDay(2025, 12, 29), "December 2025 \u2013 January 2026"},
      {CalendarDate::fromYearMonthDay(2025, 3, 3), "March 2025"},
  };
  for (const auto& c : cases) EXPECT_EQ(WeekStrip::monthsTitle(c.monday, today), c.title) << c.monday.description();
}

// ---- Over the model ----

class ChooseDayWorld : public CommitWorld {
 public:
  ChooseDayWorld() {
    model.setWeekHours(8, 20);
    // t1 is booked on Tuesday 6 at 10:00; t2 is to be placed.
    model.saveTracker(thing("t1", "Dentist"));
    EXPECT_TRUE(model.applyTrackerChange(Action::book(day(6), "10:00"), "t1", false));
    model.saveTracker(thing("t2", "Haircut"));
  }

  std::unique_ptr<ChooseDayState> form(const std::string& id) {
    auto entry = model.entry(id);
    EXPECT_TRUE(entry.has_value());
    return std::make_unique<ChooseDayState>(model, &sheet, *entry, [this] { ++closes; });
  }
  void at(int onDay, std::int64_t minute) {
    world.clock.setNow(Instant::fromSeconds(static_cast<double>(day(onDay).dayNumber() * 86400 + minute * 60)));
  }
  DetailSheet sheet{model, world.defaults()};

  int closes = 0;
};

TEST(ChooseDayForm, InitialDayStripAndTheirSources) {
  ChooseDayWorld w;
  auto form = w.form("t2");
  EXPECT_EQ(form->weekDrop(), WeekDrop::book);
  EXPECT_EQ(form->initialDay(), day(5));
  // The booked hour takes 10 on Tuesday; its day is marked.
  const auto tuesday = form->freeHours(day(6));
  EXPECT_FALSE(tuesday.contains(10));
  EXPECT_TRUE(tuesday.contains(11));
  const auto cells = form->cells();
  EXPECT_EQ(cells[0].day, day(5));
  EXPECT_TRUE(cells[0].isChosen && cells[0].isToday && cells[0].isOpen);
  EXPECT_TRUE(cells[1].isMarked);
  EXPECT_FALSE(cells[2].isMarked);

  // Today's hours all past: the next day. An override of today keeps the clock's
  // minute, so its hours are past too.
  w.at(5, 19 * 60 + 30);
  EXPECT_EQ(form->initialDay(), day(6));
  w.model.setTodayOverride(day(9));
  EXPECT_EQ(form->initialDay(), day(10));
  EXPECT_FALSE(form->isOpen(day(8)));

  // A thing with no drop on the week: today, nothing open, nothing free.
  AppModel::Entry paused = *w.model.entry("t2");
  paused.cycle.status = Status::paused;
  ChooseDayState none(w.model, &w.sheet, paused);
  EXPECT_EQ(none.initialDay(), day(9));
  EXPECT_FALSE(none.isOpen(day(10)));
  EXPECT_TRUE(none.freeHours(day(10)).empty());
}

TEST(ChooseDayForm, ChevronsKeepTheWeekdayAndIgnoreOpenDays) {
  ChooseDayWorld w;
  auto form = w.form("t2");
  form->setChosenDay(day(7));
  form->nextWeek();
  EXPECT_EQ(form->shownDay(), day(14));
  form->previousWeek();
  form->previousWeek();
  EXPECT_EQ(form->shownDay(), CalendarDate::fromYearMonthDay(2025, 12, 31));
  const auto cells = form->cells();
  EXPECT_TRUE(cells[2].isChosen);
  EXPECT_FALSE(cells[2].isOpen);
}

TEST(ChooseDayForm, PicksOnTheirOutcomes) {
  ChooseDayWorld w;
  QSignalSpy beeps(&w.model, &AppModel::systemBeep);

  // 0: the thing already stands there: the tip is set and the form closes.
  auto booked = w.form("t1");
  booked->setChosenDay(day(6));
  EXPECT_EQ(booked->pick(WallTime{600}), DropOutcome::unchanged);
  EXPECT_EQ(w.closes, 1);
  EXPECT_TRUE(w.sheet.hasChosenDay());
  w.sheet.setHasChosenDay(false);

  // 1: the confirmation moves over to the form; the model keeps none.
  auto toPlace = w.form("t2");
  toPlace->setChosenDay(day(7));
  EXPECT_EQ(toPlace->pick(WallTime{15 * 60}), DropOutcome::pending);
  ASSERT_TRUE(toPlace->place().has_value());
  EXPECT_EQ(toPlace->place()->time, WallTime{15 * 60});
  EXPECT_EQ(toPlace->shownConfirmation(), ChooseDayState::Kept::place);
  EXPECT_FALSE(w.model.pendingPlace() || w.model.pendingMove() || w.model.pendingCompletion());
  EXPECT_EQ(w.closes, 1);
  // Cancelled: the form stays on its day, nothing pending anywhere.
  toPlace->cancelConfirmation();
  EXPECT_FALSE(toPlace->shownConfirmation().has_value());
  EXPECT_EQ(toPlace->shownDay(), day(7));
  EXPECT_FALSE(w.model.pendingPlace().has_value());

  // 3: a thing no longer listed: the beep, nothing else.
  AppModel::Entry gone = *w.model.entry("t2");
  gone.tracker.id = "gone";
  ChooseDayState refused(w.model, &w.sheet, gone, [&] { ++w.closes; });
  const GlobalState before = w.model.state();
  EXPECT_EQ(refused.pick(WallTime{15 * 60}), DropOutcome::nothingDone);
  EXPECT_EQ(beeps.count(), 1);
  EXPECT_EQ(w.closes, 1);
  EXPECT_EQ(w.model.state(), before);
  EXPECT_FALSE(w.sheet.hasChosenDay());

  // A confirmed placing that applies: booked, the tip set, closed.
  EXPECT_EQ(toPlace->pick(WallTime{15 * 60}), DropOutcome::pending);
  EXPECT_TRUE(toPlace->confirm());
  EXPECT_EQ(w.model.entry("t2")->cycle.appointmentDate, day(7));
  EXPECT_TRUE(w.sheet.hasChosenDay());
  EXPECT_EQ(w.closes, 2);
}

TEST(ChooseDayForm, AConfirmationTheEngineRefusesKeepsTheFormOpenUnderTheError) {
  ChooseDayWorld w;
  auto form = w.form("t2");
  form->setChosenDay(day(7));
  ASSERT_EQ(form->pick(WallTime{15 * 60}), DropOutcome::pending);
  // Meanwhile today moved past the day: booking it now is refused by the engine.
  w.model.setTodayOverride(day(9));
  EXPECT_FALSE(form->confirm());
  EXPECT_TRUE(w.model.errorMessage().has_value());
  EXPECT_FALSE(form->shownConfirmation().has_value());
  EXPECT_EQ(w.closes, 0);
  EXPECT_FALSE(w.sheet.hasChosenDay());
  EXPECT_FALSE(w.model.entry("t2")->cycle.appointmentDate.has_value());
}

}  // namespace choose_day_test
}  // namespace sorrelby
