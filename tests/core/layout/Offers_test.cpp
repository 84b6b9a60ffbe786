// What a thing offers, and what a drop on the week grid or the pile panel does.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/layout/Offers.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace offers_test {

using testing::D;

struct OffersCase {
  const char* name;
  Mode mode;
  Status status;
  Schedule schedule;
  bool presumedDone;
  std::optional<CalendarDate> appointmentDate;
  Offers expected;
};

TEST(Offers, ByModeStatusAndSchedule) {
  const Schedule every = Schedule::interval(DateDuration::ofMonths(6));
  const Schedule season = Schedule::seasonal(MonthDay::fromMonthDay(10, 1), MonthDay::fromMonthDay(3, 31));
  const Schedule anchor = Schedule::anchor("passport", DateDuration::ofMonths(2), true);
  const CalendarDate day = D("2025-06-20");
  using W = WeekDrop;
  using P = PanelDrop;
  const OffersCase cases[] = {
      {"task to book: no call, no book, planned on the week", Mode::task, Status::toBook, every, false, std::nullopt,
       {false, false, true, false, true, true, W::plan, std::nullopt}},
      {"appointment to do: book without call", Mode::appointment, Status::toDo, every, false, std::nullopt,
       {false, true, true, false, true, true, W::book, std::nullopt}},
      {"appointment overdue, seasonal", Mode::appointment, Status::overdue, season, false, std::nullopt,
       {true, true, true, false, true, true, W::book, std::nullopt}},
      {"anchor never skips", Mode::appointment, Status::toBook, anchor, false, std::nullopt,
       {true, true, true, false, false, true, W::book, std::nullopt}},
      {"once never skips", Mode::appointment, Status::scheduled, Schedule::once(), false, std::nullopt,
       {false, true, true, false, false, true, W::book, std::nullopt}},
      {"booked without a day: no panel drop", Mode::appointment, Status::booked, every, false, std::nullopt,
       {false, false, true, false, false, true, W::reschedule, std::nullopt}},
      {"booked appointment", Mode::appointment, Status::booked, every, false, day,
       {false, false, true, false, false, true, W::reschedule, P::cancelAppointment}},
      {"planned task", Mode::task, Status::booked, every, true, day,
       {false, false, true, true, false, true, W::movePlan, P::unplanMoment}},
      {"ended and presumed done: only not done", Mode::appointment, Status::ended, every, true, day,
       {false, false, false, true, false, false, std::nullopt, std::nullopt}},
      {"ended", Mode::task, Status::ended, every, false, std::nullopt, {}},
      {"dismissed", Mode::appointment, Status::dismissed, every, false, std::nullopt, {}},
      {"needs input: done only", Mode::appointment, Status::needsInput, anchor, false, std::nullopt,
       {false, false, true, false, false, false, std::nullopt, std::nullopt}},
      {"paused: done only", Mode::task, Status::paused, every, false, day,
       {false, false, true, false, false, false, std::nullopt, std::nullopt}},
  };
  for (const OffersCase& c : cases) {
    Cycle cycle("t", c.status);
    cycle.presumedDone = c.presumedDone;
    cycle.appointmentDate = c.appointmentDate;
    EXPECT_EQ(Engine::offers(cycle, Rule{c.schedule, c.mode, 14}), c.expected) << c.name;
  }
}

TEST(Rule, HappensOnceForOnceAndForAnAnchorNotRenewed) {
  const auto rule = [](Schedule schedule) { return Rule{std::move(schedule), Mode::task, 0}; };
  EXPECT_TRUE(rule(Schedule::once()).happensOnce());
  EXPECT_TRUE(rule(Schedule::anchor("k", DateDuration::ofDays(3), false)).happensOnce());
  EXPECT_FALSE(rule(Schedule::anchor("k", DateDuration::ofDays(3), true)).happensOnce());
  EXPECT_FALSE(rule(Schedule::interval(DateDuration::ofDays(3))).happensOnce());
  EXPECT_FALSE(rule(Schedule::seasonal(MonthDay::fromMonthDay(1, 1), MonthDay::fromMonthDay(2, 1))).happensOnce());
}

TEST(WeekDrop, AtADay) {
  const CalendarDate today = D("2025-06-14");
  struct Case {
    WeekDrop drop;
    const char* day;
    bool fits;
    WeekDrop landing;
  };
  const Case cases[] = {
      {WeekDrop::done, "2025-06-14", true, WeekDrop::done},
      {WeekDrop::done, "2025-06-13", true, WeekDrop::done},
      {WeekDrop::done, "2025-06-15", false, WeekDrop::replan},
      {WeekDrop::complete, "2025-06-15", false, WeekDrop::replan},
      {WeekDrop::book, "2025-06-14", true, WeekDrop::book},
      {WeekDrop::book, "2025-06-13", false, WeekDrop::complete},
      {WeekDrop::movePlan, "2025-07-01", true, WeekDrop::movePlan},
      {WeekDrop::replan, "2025-06-01", false, WeekDrop::complete},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fits(c.drop, D(c.day), today), c.fits) << rawText(c.drop) << " on " << c.day;
    EXPECT_EQ(landing(c.drop, D(c.day), today), c.landing) << rawText(c.drop) << " on " << c.day;
  }
}

TEST(WeekDrop, AtAMinute) {
  const LocalDateTime now(D("2025-06-14"), 600);
  struct Case {
    WeekDrop drop;
    const char* day;
    std::int64_t minute;
    bool fits;
    WeekDrop landing;
  };
  const Case cases[] = {
      {WeekDrop::plan, "2025-06-14", 600, true, WeekDrop::plan},
      {WeekDrop::plan, "2025-06-14", 599, false, WeekDrop::complete},
      {WeekDrop::done, "2025-06-14", 600, true, WeekDrop::done},
      {WeekDrop::done, "2025-06-14", 601, false, WeekDrop::replan},
      // On another day the day decides, whatever the minute.
      {WeekDrop::done, "2025-06-13", 1439, true, WeekDrop::done},
      {WeekDrop::reschedule, "2025-06-15", 0, true, WeekDrop::reschedule},
      {WeekDrop::reschedule, "2025-06-13", 1439, false, WeekDrop::complete},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fits(c.drop, D(c.day), c.minute, now), c.fits) << rawText(c.drop) << " at " << c.day << " " << c.minute;
    EXPECT_EQ(landing(c.drop, D(c.day), c.minute, now), c.landing) << rawText(c.drop) << " at " << c.minute;
  }
}

TEST(WeekDrop, QuestionKeysAndRawTexts) {
  EXPECT_EQ(question(WeekDrop::reschedule), "drop.ask.reschedule");
  EXPECT_EQ(question(WeekDrop::movePlan), "drop.ask.movePlan");
  EXPECT_EQ(weekDropFromRawText("movePlan"), WeekDrop::movePlan);
  EXPECT_EQ(weekDropFromRawText("move_plan"), std::nullopt);
  EXPECT_EQ(panelDropFromRawText("unplanMoment"), PanelDrop::unplanMoment);
  EXPECT_EQ(panelDropFromRawText("Book"), std::nullopt);
}

TEST(PanelDrop, Actions) {
  EXPECT_EQ(action(PanelDrop::notDone, "o1"), Action::notDone("o1"));
  EXPECT_EQ(action(PanelDrop::notDone, std::nullopt), Action::notDone());
  EXPECT_EQ(action(PanelDrop::cancelAppointment, "o1"), Action::cancelAppointment());
  EXPECT_EQ(action(PanelDrop::unplanMoment, std::nullopt), Action::cancelAppointment());
}

}  // namespace offers_test
}  // namespace sorrelby
