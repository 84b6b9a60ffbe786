// The agenda's periods: the week and the month grid, stepping and opening a day,
// today's signal, the week hours, the demonstration week and the projected windows.

#include <QSignalSpy>

#include <string>

#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace agenda_periods_test {

using Period = AppModel::AgendaMode;

CalendarDate day(int y, int m, int d) { return CalendarDate::fromYearMonthDay(y, m, d); }

const std::string stamp = "2026-01-02T10:00:00.000Z";

TEST(AgendaPeriods, TheWeekRunsMondayToSundayAndTheMonthGridHoldsWholeWeeks) {
  ModelWorld world;
  AppModel& model = world.start();

  model.setFocusDay(CalendarDate(0));  // Thursday 1970-01-01
  const auto week = model.weekDays();
  ASSERT_EQ(week.size(), 7u);
  EXPECT_EQ(week.front(), CalendarDate(-3));
  EXPECT_EQ(week.back(), day(1970, 1, 4));
  for (std::size_t i = 0; i < week.size(); ++i) EXPECT_EQ(week[i].dayOfWeek(), static_cast<int>(i) + 1);

  struct Case {
    CalendarDate focus;
    CalendarDate first;
    CalendarDate last;
    std::size_t count;
  };
  const Case cases[] = {
      {day(2021, 2, 17), day(2021, 2, 1), day(2021, 2, 28), 28},  // starts on a Monday, 28 days
      {day(2021, 8, 31), day(2021, 7, 26), day(2021, 9, 5), 42},  // 31 days from a Sunday
      {day(2026, 1, 5), day(2025, 12, 29), day(2026, 2, 1), 35},
  };
  for (const Case& c : cases) {
    model.setFocusDay(c.focus);
    const auto grid = model.monthGridDays();
    ASSERT_EQ(grid.size(), c.count) << c.focus.description();
    EXPECT_EQ(grid.front(), c.first) << c.focus.description();
    EXPECT_EQ(grid.back(), c.last) << c.focus.description();
  }
}

TEST(AgendaPeriods, SteppingMovesByPeriodsAndFollowsTodayWhenItLandsOnItsPeriod) {
  struct Case {
    const char* name;
    Period mode;
    CalendarDate today;
    std::optional<CalendarDate> focus;
    std::vector<std::int64_t> steps;
    std::vector<std::optional<CalendarDate>> focusAfter;
    bool showsTodayAtEnd;
  };
  const Case cases[] = {
      {"month steps start from the first", Period::month, day(2026, 6, 15), day(2021, 1, 31), {1, 1},
       {day(2021, 2, 1), day(2021, 3, 1)}, false},
      {"back into today's week", Period::week, day(2026, 1, 5), day(2026, 1, 14), {-1}, {std::nullopt}, true},
      {"a day forward to today", Period::day, day(2026, 1, 5), day(2026, 1, 4), {1, 1},
       {std::nullopt, day(2026, 1, 6)}, false},
      {"into today's month", Period::month, day(2026, 1, 5), day(2025, 12, 24), {1}, {std::nullopt}, true},
      {"year mode never follows today", Period::year, day(2026, 1, 5), day(2025, 1, 20), {1}, {day(2026, 1, 1)},
       true},
      {"another month of this year", Period::year, day(2026, 1, 5), std::nullopt, {0}, {day(2026, 1, 1)}, true},
      {"year back", Period::year, day(2026, 5, 5), day(2026, 3, 9), {-1}, {day(2025, 3, 1)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelWorld world;
    AppModel& model = world.start();
    model.setTodayOverride(c.today);
    model.setAgendaMode(c.mode);
    model.setFocusDay(c.focus);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      model.stepFocus(c.steps[i]);
      EXPECT_EQ(model.focusDay(), c.focusAfter[i]) << "after step " << i;
    }
    EXPECT_EQ(model.showsToday(), c.showsTodayAtEnd);
  }

  // A year view focused on another month of this year does not count as showing today.
  ModelWorld world;
  AppModel& model = world.start();
  model.setAgendaMode(Period::year);
  model.setFocusDay(day(2026, 3, 1));
  EXPECT_FALSE(model.showsToday());
}

TEST(AgendaPeriods, OpeningADayShowsItInDayModeAndTodayClearsTheFocus) {
  ModelWorld world;
  AppModel& model = world.start();
  model.setFocusDay(day(2026, 2, 2));
  model.openDay(model.today());
  EXPECT_EQ(model.focusDay(), std::nullopt);
  EXPECT_EQ(model.agendaMode(), Period::day);
  EXPECT_TRUE(model.showsToday());

  model.openDay(day(2026, 1, 9));
  EXPECT_EQ(model.focusDay(), day(2026, 1, 9));
  EXPECT_FALSE(model.showsToday());
}

TEST(AgendaPeriods, TodayIsToldAtMidnightAndAtEachChangeOfTheOverride) {
  ModelWorld world;
  AppModel& model = world.start();
  QSignalSpy told(&model, &AppModel::currentDayChanged);

  world.clock.advance(14 * 3600.0);  // 23:00
  EXPECT_EQ(told.count(), 0);
  world.clock.advance(3600.0);  // midnight
  EXPECT_EQ(told.count(), 1);
  EXPECT_EQ(model.todayText(), "2026-01-06");
  EXPECT_EQ(model.dayInFocus(), day(2026, 1, 6));  // a focus following today moves on

  model.setTodayOverride(day(2026, 3, 1));
  EXPECT_EQ(told.count(), 2);
  EXPECT_EQ(model.todayText(), "2026-03-01");
}

TEST(AgendaPeriods, EachModeHasItsLabel) {
  ResourceBundle::setMain(shippedResources(), "en");
  EXPECT_EQ(AppModel::title(Period::day), "Day");
  EXPECT_EQ(AppModel::title(Period::week), "Week");
  EXPECT_EQ(AppModel::title(Period::month), "Month");
  EXPECT_EQ(AppModel::title(Period::year), "Year");
  ResourceBundle::setMain(nullptr);
}

TEST(AgendaPeriods, WeekHoursAreTheSyncedSettingWhenValidElseTheSlotRules) {
  ModelWorld world;
  AppModel& model = world.start();
  const WeekHours fallback{7, 21};  // resources/slots.json
  EXPECT_EQ(model.weekHours(), fallback);

  struct Case {
    std::string text;
    WeekHours expected;
  };
  const Case cases[] = {
      {R"({"end":23,"start":7})", {7, 23}},
      {R"({"end":24,"start":7})", fallback},
      {R"({"end":8,"start":8})", fallback},
      {R"({"end":10,"start":-1})", fallback},
      {R"({"start":7})", fallback},
      {"seven to eleven", fallback},
  };
  for (const Case& c : cases) {
    GlobalState state;
    state.settings.set("agenda.weekHours", Stamped<std::string>(c.text, stamp, "device-a"));
    model.setState(state);
    EXPECT_EQ(model.weekHours(), c.expected) << c.text;
  }
}

TEST(AgendaPeriods, TheDemonstrationWeekShowsWithoutAccessWhileEveryOwnEventBelongsToAnOccurrence) {
  ModelWorld world;
  AppModel& model = world.start();
  auto withEvent = [](std::optional<std::string> occurrenceEventId, std::string eventId = "event-1") {
    GlobalState state;
    Event event;
    event.id = std::move(eventId);
    event.title = "Dentist";
    event.startDate = event.endDate = day(2026, 1, 7);
    state.events.set(event.id, Stamped<Event>(event, stamp, "device-a"));
    Occurrence occurrence;
    occurrence.id = "occurrence-1";
    occurrence.eventId = std::move(occurrenceEventId);
    state.occurrences.set(occurrence.id, Stamped<OccurrenceRecord>({"t1", occurrence}, stamp, "device-a"));
    return state;
  };

  EXPECT_FALSE(model.showsDemoAgenda());  // the fake store grants access
  model.setAgendaAccess(CalendarService::Access::denied);
  EXPECT_TRUE(model.showsDemoAgenda());  // no own event
  model.setState(withEvent("event-1"));
  EXPECT_TRUE(model.showsDemoAgenda());
  model.setState(withEvent(std::nullopt, "occurrence-1"));  // the event of the occurrence's own id
  EXPECT_TRUE(model.showsDemoAgenda());
  model.setState(withEvent(std::nullopt));
  EXPECT_FALSE(model.showsDemoAgenda());
}

Tracker everyWeeks(std::string id, std::int64_t weeks) {
  Tracker tracker;
  tracker.id = std::move(id);
  tracker.title = "Haircut";
  tracker.category = "other";
  tracker.startDate = day(2025, 12, 1);
  tracker.rule.mode = sorrelby::Mode::task;
  tracker.rule.schedule = Schedule::interval(DateDuration::ofDays(7 * weeks));
  return tracker;
}

TEST(AgendaPeriods, ProjectedDaysSkipShortRhythmsAndAreCachedPerRevisionAndDay) {
  ModelWorld world;
  AppModel& model = world.start();
  const Tracker eightWeeks = everyWeeks("t8", 8);
  const Tracker nineWeeks = everyWeeks("t9", 9);
  const CalendarDate last = day(2026, 12, 31);

  EXPECT_TRUE(model.projectedDays(eightWeeks, last).empty());
  EXPECT_EQ(model.projectionCache().revision, -1);  // left alone

  const auto windowsUntil = [&](CalendarDate until) {
    const auto windows = model.projectedDays(nineWeeks, until);
    return std::vector<ProjectedWindow>(windows.begin(), windows.end());
  };
  const CalendarDate spring = day(2026, 3, 31);
  // An earlier last day takes the first windows of the later one's; a later one
  // projects further. Each gives what the engine gives for its day.
  for (const CalendarDate until : {last, spring, day(2027, 6, 30), spring}) {
    SCOPED_TRACE(until.description());
    const auto windows = windowsUntil(until);
    EXPECT_FALSE(windows.empty());
    EXPECT_EQ(windows, Engine::projectedWindows(model.engineInput(nineWeeks), until));
  }
  EXPECT_EQ(model.projectionCache().windows.size(), 1u);
  EXPECT_GE(model.projectionCache().windows.at("t9").until, day(2027, 6, 30));

  model.setState(model.state());  // a new revision
  model.projectedDays(nineWeeks, spring);
  EXPECT_EQ(model.projectionCache().revision, model.stateRevision());
  // Projected anew from the first ask of the revision.
  EXPECT_GE(model.projectionCache().windows.at("t9").until, spring);
  EXPECT_LT(model.projectionCache().windows.at("t9").until, last);

  world.clock.advance(24 * 3600.0);  // a new day
  model.projectedDays(nineWeeks, last);
  EXPECT_EQ(model.projectionCache().windows.size(), 1u);
  EXPECT_EQ(model.projectionCache().today, day(2026, 1, 6));

  // Things asked for once and gone are not kept revision after revision.
  for (int i = 0; i < 100; ++i) model.projectedDays(everyWeeks("gone-" + std::to_string(i), 9), spring);
  EXPECT_EQ(model.projectionCache().windows.size(), 101u);
  model.setState(model.state());
  EXPECT_EQ(windowsUntil(spring), Engine::projectedWindows(model.engineInput(nineWeeks), spring));
  EXPECT_EQ(model.projectionCache().windows.size(), 1u);
}

TEST(AgendaPeriods, ProjectedDaysCountTheThingsOccurrencesFromTheState) {
  ModelWorld world;
  AppModel& model = world.start();
  const Tracker nineWeeks = everyWeeks("t9", 9);
  GlobalState state;
  state.trackers.set(nineWeeks.id, Stamped<Tracker>(nineWeeks, stamp, "device-a"));
  Occurrence done;
  done.id = "occurrence-1";
  done.dueDate = day(2025, 12, 1);
  done.outcome = Outcome::done;
  done.completedOn = day(2025, 12, 20);
  Occurrence booked;
  booked.id = "occurrence-2";
  booked.dueDate = day(2026, 2, 21);
  booked.appointmentDate = day(2026, 3, 4);
  for (const Occurrence& occurrence : {done, booked}) {
    state.occurrences.set(occurrence.id, Stamped<OccurrenceRecord>({"t9", occurrence}, stamp, "device-a"));
  }
  model.setState(std::move(state));
  const CalendarDate until = day(2026, 12, 31);
  const auto windows = model.projectedDays(nineWeeks, until);
  const auto expected = Engine::projectedWindows(model.engineInput(nineWeeks), until);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(std::vector<ProjectedWindow>(windows.begin(), windows.end()), expected);
  // Without its records the thing projects other windows: the records were read.
  EngineInput bare = model.engineInput(nineWeeks);
  ASSERT_EQ(bare.occurrences.size(), 2u);
  bare.occurrences.clear();
  EXPECT_NE(expected, Engine::projectedWindows(bare, until));
}

}  // namespace agenda_periods_test
}  // namespace sorrelby
