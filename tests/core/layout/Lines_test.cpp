// Status, rhythm, coming-back and card lines: which key applies, with which day and count.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "core/layout/CardLines.h"
#include "core/layout/Lines.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace lines_test {

using testing::D;

constexpr std::int64_t maxInt = std::numeric_limits<std::int64_t>::max();

const Rule appointment{Schedule::interval(DateDuration::ofMonths(6)), Mode::appointment, 14};
const Rule task{Schedule::interval(DateDuration::ofMonths(6)), Mode::task, 14};

TEST(StatusLine, ByRuleAndCycle) {
  using K = StatusLine::Key;
  struct Case {
    const char* name;
    Rule rule;
    std::function<void(Cycle&)> edit;
    Status status;
    StatusLine expected;
  };
  const CalendarDate day = D("2025-06-20"), other = D("2025-07-01");
  const auto booked = [day](Cycle& c) {
    c.appointmentDate = day;
    c.appointmentTime = "09:30";
  };
  const auto none = [](Cycle&) {};
  const Case cases[] = {
      {"a planned task", task, booked, Status::booked, {K::planned, day, "09:30"}},
      {"a booked appointment", appointment, booked, Status::booked, {K::booked, day, "09:30"}},
      {"a booked task without a day, snoozed", task,
       [other](Cycle& c) {
         c.snoozed = true;
         c.snoozedUntil = other;
       },
       Status::booked, {K::snoozed, other, std::nullopt}},
      {"a booked task without a day", task, none, Status::booked, {K::booked, std::nullopt, std::nullopt}},
      {"snoozed without a day falls through", appointment, [](Cycle& c) { c.snoozed = true; }, Status::toDo,
       {K::toDo, std::nullopt, std::nullopt}},
      {"scheduled, quarter", appointment,
       [other](Cycle& c) {
         c.urgency = Urgency::quarter;
         c.dueDate = other;
       },
       Status::scheduled, {K::scheduled, other, std::nullopt}},
      {"scheduled, month", appointment,
       [other](Cycle& c) {
         c.urgency = Urgency::month;
         c.dueDate = other;
       },
       Status::scheduled, {K::scheduledDay, other, std::nullopt}},
      {"scheduled in a season, now", appointment,
       [day, other](Cycle& c) {
         c.urgency = Urgency::now;
         c.dueDate = other;
         c.seasonStart = day;
       },
       Status::scheduled, {K::scheduledDay, day, std::nullopt}},
      {"scheduled without a day", appointment, [](Cycle& c) { c.urgency = Urgency::now; }, Status::scheduled,
       {K::scheduled, std::nullopt, std::nullopt}},
      {"overdue since the window's end", appointment, [day](Cycle& c) { c.momentEnd = day; }, Status::overdue,
       {K::overdue, day, std::nullopt}},
      {"to book", appointment, none, Status::toBook, {K::toBook, std::nullopt, std::nullopt}},
      {"needs input", appointment, none, Status::needsInput, {K::needsInput, std::nullopt, std::nullopt}},
      {"ended", task, booked, Status::ended, {K::ended, std::nullopt, std::nullopt}},
      {"paused", task, none, Status::paused, {K::paused, std::nullopt, std::nullopt}},
      {"dismissed", task, none, Status::dismissed, {K::dismissed, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    Cycle cycle("t", c.status);
    c.edit(cycle);
    EXPECT_EQ(Engine::statusLine(cycle, c.rule), c.expected) << c.name;
  }
}

TEST(ComingBack, SeasonStartElseDueDay) {
  Cycle cycle("t", Status::scheduled);
  EXPECT_EQ(Engine::comingBack(cycle), std::nullopt);
  cycle.dueDate = D("2025-09-01");
  cycle.urgency = Urgency::quarter;
  EXPECT_EQ(Engine::comingBack(cycle), (ComingBack{D("2025-09-01"), false}));
  cycle.seasonStart = D("2025-08-15");
  cycle.urgency = Urgency::month;
  EXPECT_EQ(Engine::comingBack(cycle), (ComingBack{D("2025-08-15"), true}));
}

TEST(RhythmLine, OfRulesAndSpans) {
  using K = RhythmLine::Key;
  const auto line = [](K key, std::optional<std::int64_t> count) { return RhythmLine{key, count, std::nullopt}; };
  struct Case {
    DateDuration every;
    RhythmLine expected;
  };
  const Case cases[] = {
      {DateDuration(0, 0, 0, 14), line(K::weeks, 2)},
      {DateDuration(0, 0, 1, 7), line(K::weeks, 2)},
      {DateDuration(0, 0, 0, 10), line(K::days, 10)},
      {DateDuration(1, 6, 0, 0), line(K::months, 18)},
      {DateDuration(1, 6, 0, 0, true), line(K::months, -18)},
      {DateDuration(0, 3, 0, 0), line(K::months, 3)},
      {DateDuration(2, 0, 0, 0), line(K::years, 2)},
      {DateDuration(0, 0, 0, 0), line(K::weeks, 0)},
      // Totals beyond 64 bits: the key stands, the count is left out.
      {DateDuration::parsing("P9223372036854775807Y1M"), line(K::months, std::nullopt)},
      {DateDuration(0, 0, maxInt, 3), line(K::days, std::nullopt)},
      {DateDuration(0, 0, maxInt, 7), line(K::weeks, std::nullopt)},
      // A count that fits is told even where weeks × 7 alone would not.
      {DateDuration(0, 0, maxInt / 7 + 1, -7), line(K::weeks, maxInt / 7)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Engine::rhythm(c.every), c.expected) << c.every.description();
    EXPECT_EQ(Engine::rhythm(Rule{Schedule::interval(c.every), Mode::task, 0}), c.expected);
  }
  const auto rhythmOf = [](Schedule schedule) { return Engine::rhythm(Rule{std::move(schedule), Mode::task, 0}); };
  EXPECT_EQ(rhythmOf(Schedule::seasonal(MonthDay::fromMonthDay(4, 1), MonthDay::fromMonthDay(5, 1))),
            line(K::years, 1));
  EXPECT_EQ(rhythmOf(Schedule::anchor("k", DateDuration::ofDays(1), true)), line(K::renew, std::nullopt));
  EXPECT_EQ(rhythmOf(Schedule::anchor("k", DateDuration::ofDays(1), false)), line(K::once, std::nullopt));
  EXPECT_EQ(rhythmOf(Schedule::once()), line(K::once, std::nullopt));
}

TEST(DateDuration, BackwardsFlipsOnlyTheSign) {
  EXPECT_EQ(DateDuration(1, 2, 3, 4).backwards(), DateDuration(1, 2, 3, 4, true));
  EXPECT_EQ(DateDuration(0, 0, 0, 0, true).backwards(), DateDuration());
}

TEST(CardLines, ByStatusDaysAndMode) {
  using T = CardLines::Target;
  using C = CardLines::Call;
  using F = CardLines::Folded;
  const CalendarDate today = D("2025-06-14");
  const CalendarDate lastDone = D("2024-12-01");
  struct Case {
    const char* name;
    Rule rule;
    Status status;
    std::function<void(Cycle&)> edit;
    CardLines expected;
  };
  const auto window = [](const char* due, const char* end) {
    return [=](Cycle& c) {
      c.dueDate = D(due);
      c.momentEnd = D(end);
    };
  };
  const Rule noWait{appointment.schedule, Mode::appointment, 0};
  const Rule hugeWait{appointment.schedule, Mode::appointment, maxInt};
  const Rule longWait{appointment.schedule, Mode::appointment, 3'000'000};
  const Case cases[] = {
      {"appointment, call by a later day", appointment, Status::toBook, window("2025-07-14", "2025-06-30"),
       {lastDone, T{T::Key::by, D("2025-07-14"), 30}, C{C::Key::by, D("2025-06-30"), 16, 14},
        F{F::Key::callBy, D("2025-06-30")}}},
      {"appointment, call today", appointment, Status::toDo, window("2025-06-28", "2025-06-14"),
       {lastDone, T{T::Key::by, D("2025-06-28"), 14}, C{C::Key::today, std::nullopt, std::nullopt, 14},
        F{F::Key::callToday, std::nullopt}}},
      {"appointment, moment over three days ago", appointment, Status::overdue, window("2025-06-13", "2025-06-11"),
       {lastDone, T{T::Key::since, D("2025-06-13"), std::nullopt}, C{C::Key::now, D("2025-06-28"), std::nullopt, 14},
        F{F::Key::callNow, std::nullopt}}},
      {"no wait: no call line", noWait, Status::toBook, window("2025-07-14", "2025-06-30"),
       {lastDone, T{T::Key::by, D("2025-07-14"), 30}, std::nullopt, F{F::Key::callBy, D("2025-06-30")}}},
      {"a wait beyond the integers leaves the day out", hugeWait, Status::overdue, window("2025-06-13", "2025-06-11"),
       {lastDone, T{T::Key::since, D("2025-06-13"), std::nullopt}, C{C::Key::now, std::nullopt, std::nullopt, maxInt},
        F{F::Key::callNow, std::nullopt}}},
      {"a wait beyond the year 9999 leaves the day out", longWait, Status::overdue, window("2025-06-13", "2025-06-11"),
       {lastDone, T{T::Key::since, D("2025-06-13"), std::nullopt},
        C{C::Key::now, std::nullopt, std::nullopt, 3'000'000}, F{F::Key::callNow, std::nullopt}}},
      {"task due later", task, Status::toDo, window("2025-06-20", "2025-06-20"),
       {lastDone, T{T::Key::by, D("2025-06-20"), 6}, std::nullopt, F{F::Key::doBy, D("2025-06-20")}}},
      {"task due today", task, Status::toDo, window("2025-06-14", "2025-06-14"),
       {lastDone, T{T::Key::by, D("2025-06-14"), 0}, std::nullopt, F{F::Key::doToday, std::nullopt}}},
      {"task due yesterday", task, Status::overdue, window("2025-06-13", "2025-06-13"),
       {lastDone, T{T::Key::since, D("2025-06-13"), std::nullopt}, std::nullopt, std::nullopt}},
      {"snoozed", appointment, Status::toBook,
       [](Cycle& c) {
         c.dueDate = D("2025-07-14");
         c.momentEnd = D("2025-06-30");
         c.snoozed = true;
       },
       {lastDone, std::nullopt, std::nullopt, std::nullopt}},
      {"booked", appointment, Status::booked, window("2025-07-14", "2025-06-30"), {lastDone, std::nullopt, std::nullopt, std::nullopt}},
      {"scheduled", appointment, Status::scheduled, window("2025-07-14", "2025-06-30"), {lastDone, std::nullopt, std::nullopt, std::nullopt}},
      {"paused", task, Status::paused, window("2025-07-14", "2025-06-30"), {lastDone, std::nullopt, std::nullopt, std::nullopt}},
      {"ended", task, Status::ended, window("2025-07-14", "2025-06-30"), {lastDone, std::nullopt, std::nullopt, std::nullopt}},
      {"no moment end", appointment, Status::toBook, [](Cycle& c) { c.dueDate = D("2025-07-14"); }, {lastDone, std::nullopt, std::nullopt, std::nullopt}},
      {"no due day", appointment, Status::toBook, [](Cycle& c) { c.momentEnd = D("2025-07-14"); }, {lastDone, std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    Cycle cycle("t", c.status);
    cycle.lastDoneOn = lastDone;
    c.edit(cycle);
    EXPECT_EQ(Engine::cardLines(cycle, c.rule, today), c.expected) << c.name;
  }
  // Never done: no last-done line, the others as before.
  Cycle never("t", Status::toDo);
  window("2025-06-20", "2025-06-20")(never);
  EXPECT_EQ(Engine::cardLines(never, task, today),
            (CardLines{std::nullopt, T{T::Key::by, D("2025-06-20"), 6}, std::nullopt, F{F::Key::doBy, D("2025-06-20")}}));
}

}  // namespace lines_test
}  // namespace sorrelby
