// The year frieze's windows of one thing, its next line and its rhythm line.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/Engine.h"
#include "core/layout/YearWindow.h"
#include "core/values/JSONCoding.h"
#include "tests/core/layout/ThingFixtures.h"
#include "tests/support/Dates.h"

namespace sorrelby {

void PrintTo(const YearWindow& w, std::ostream* out) { *out << toJSON(w).canonical(); }
void PrintTo(const NextLine& l, std::ostream* out) { *out << toJSON(l).canonical(); }

namespace year_window_test {

using namespace thingfixtures;

using testing::D;

using Windows = std::vector<YearWindow>;
using K = YearWindow::Kind;

YearWindow W(const char* from, const char* to, K kind, bool projected) { return {D(from), D(to), kind, projected}; }

struct Days {
  std::optional<CalendarDate> bookFrom, momentEnd, due, appointment, seasonStart;
  std::int64_t lead = 10;
};

Cycle cycleWith(Status status, const Days& days) {
  Cycle cycle("t", status);
  cycle.bookFrom = days.bookFrom;
  cycle.momentEnd = days.momentEnd;
  cycle.dueDate = days.due;
  cycle.appointmentDate = days.appointment;
  cycle.seasonStart = days.seasonStart;
  cycle.leadTimeDays = days.lead;
  return cycle;
}

struct WindowCase {
  const char* name;
  Schedule schedule;
  Mode mode;
  std::int64_t wait;
  Status status;
  Days days;
  const char* from;
  const char* until;
  Windows expected;
};

TEST(YearWindows, CurrentLateAndComingWindows) {
  const auto every = [](DateDuration d) { return Schedule::interval(d); };
  const Schedule quarterly = every(DateDuration::ofMonths(3));
  const Schedule bimonthly = every(DateDuration::ofMonths(2));
  const Schedule season = Schedule::seasonal(MonthDay::fromMonthDay(2, 1), MonthDay::fromMonthDay(3, 31));
  // A window from 10 to 20 January, due on the 20th.
  const Days january{D("2025-01-10"), D("2025-01-20"), D("2025-01-20"), std::nullopt, std::nullopt};
  const auto none = std::nullopt;
  const WindowCase cases[] = {
      {"overdue: the window and the late stretch up to today, then the coming windows", quarterly, Mode::task, 0,
       Status::overdue, {D("2024-12-01"), D("2025-01-05"), D("2025-01-05"), none, none}, "2025-01-01", "2025-12-31",
       {W("2024-12-01", "2025-01-05", K::act, false), W("2025-01-05", "2025-01-15", K::late, false),
        W("2025-03-26", "2025-04-05", K::act, true), W("2025-06-25", "2025-07-05", K::act, true),
        W("2025-09-25", "2025-10-05", K::act, true), W("2025-12-26", "2026-01-05", K::act, true)}},
      {"booked: no current window, coming ones from the appointment", quarterly, Mode::appointment, 14,
       Status::booked, {D("2025-01-10"), D("2025-01-20"), D("2025-02-01"), D("2025-02-10"), none, 20}, "2025-01-01",
       "2025-06-01", {W("2025-04-20", "2025-04-26", K::call, true)}},
      {"8 weeks (56 days) draws no coming windows", every(DateDuration(0, 0, 8, 0)), Mode::task, 0, Status::toDo,
       january, "2025-01-01", "2025-06-01", {W("2025-01-10", "2025-01-20", K::act, false)}},
      {"2 months (61 days) draws them", bimonthly, Mode::task, 0, Status::toDo, january, "2025-01-01", "2025-06-01",
       {W("2025-01-10", "2025-01-20", K::act, false), W("2025-03-10", "2025-03-20", K::act, true),
        W("2025-05-10", "2025-05-20", K::act, true)}},
      {"60 days draws them", every(DateDuration::ofDays(60)), Mode::task, 0, Status::toDo, january, "2025-01-01",
       "2025-06-01",
       {W("2025-01-10", "2025-01-20", K::act, false), W("2025-03-11", "2025-03-21", K::act, true),
        W("2025-05-10", "2025-05-20", K::act, true)}},
      {"a negative interval draws none", every(DateDuration::ofMonths(-2)), Mode::task, 0, Status::toDo, january,
       "2025-01-01", "2025-06-01", {W("2025-01-10", "2025-01-20", K::act, false)}},
      {"seasonal, a wait before each season", season, Mode::appointment, 10, Status::scheduled,
       {D("2025-01-22"), D("2025-03-21"), D("2025-03-31"), none, D("2025-02-01")}, "2025-01-01", "2027-01-01",
       {W("2025-01-22", "2025-03-21", K::call, false), W("2026-01-22", "2026-03-21", K::call, true)}},
      // The projection gives anchor and single things no coming windows.
      {"anchor", Schedule::anchor("k", DateDuration(1, 0, 0, 0), true), Mode::task, 0, Status::toDo, january,
       "2025-01-01", "2030-01-01", {W("2025-01-10", "2025-01-20", K::act, false)}},
      {"once", Schedule::once(), Mode::appointment, 0, Status::toBook, january, "2025-01-01", "2030-01-01",
       {W("2025-01-10", "2025-01-20", K::call, false)}},
      {"a window ending on from is kept; one starting on until is dropped, projected or not", bimonthly, Mode::task,
       0, Status::toDo, january, "2025-01-20", "2025-03-10", {W("2025-01-10", "2025-01-20", K::act, false)}},
      {"a current window starting on until", bimonthly, Mode::task, 0, Status::toDo, january, "2024-12-01",
       "2025-01-10", {}},
      {"a window ending before from", every(DateDuration(0, 0, 8, 0)), Mode::task, 0, Status::toDo, january,
       "2025-01-21", "2025-06-01", {}},
      {"overdue without a window has no late stretch", quarterly, Mode::task, 0, Status::overdue,
       {none, D("2025-01-05"), D("2025-01-05"), none, none}, "2025-01-01", "2025-03-01", {}},
  };
  for (const WindowCase& c : cases) {
    const EngineInput input = inputWith(c.schedule, c.mode, c.wait);
    EXPECT_EQ(Engine::yearWindows(input, cycleWith(c.status, c.days), D(c.from), D(c.until)), c.expected) << c.name;
  }
}

TEST(YearWindows, FromAnInputComputesItsCycle) {
  EngineInput input = inputWith(Schedule::interval(DateDuration::ofMonths(6)), Mode::task, 0);
  input.occurrences = {Occurrence{.id = "o", .outcome = Outcome::done, .completedOn = D("2024-12-01")}};
  const Windows windows = Engine::yearWindows(input, D("2025-01-01"), D("2027-01-01"));
  EXPECT_EQ(windows, Engine::yearWindows(input, Engine::computeCycle(input), D("2025-01-01"), D("2027-01-01")));
  ASSERT_GE(windows.size(), 3u);
  EXPECT_FALSE(windows[0].projected);
  EXPECT_EQ(windows[1].to, D("2025-12-01"));  // due six months after the first
  EXPECT_TRUE(windows[1].projected);

  // An anchor thing, however far apart its cycles, has its current window and no coming one.
  EngineInput anchor = inputWith(Schedule::anchor("k", DateDuration(2, 0, 0, 0), true), Mode::task, 0);
  anchor.anchors = {{"k", D("2023-02-01")}};
  const Windows anchored = Engine::yearWindows(anchor, D("2024-01-01"), D("2030-01-01"));
  EXPECT_FALSE(anchored.empty());
  EXPECT_TRUE(std::ranges::none_of(anchored, &YearWindow::projected));
}

TEST(YearWindows, ErrorsOfTheCycleAndTheProjectionPassThrough) {
  EngineInput twoOpen = inputWith(Schedule::interval(DateDuration::ofMonths(6)), Mode::appointment, 14);
  twoOpen.occurrences = {Occurrence{.id = "a", .appointmentDate = D("2025-03-01")}, Occurrence{.id = "b"}};
  EXPECT_EQ(engineErrorCode([&] { Engine::yearWindows(twoOpen, D("2025-01-01"), D("2026-01-01")); }),
            "open_occurrence_exists");

  // A stored wait no day can be moved by fails the projection.
  const EngineInput absurd =
      inputWith(Schedule::seasonal(MonthDay::fromMonthDay(2, 1), MonthDay::fromMonthDay(3, 31)), Mode::task,
                std::numeric_limits<std::int64_t>::min());
  const Cycle cycle = cycleWith(Status::scheduled, {D("2025-01-22"), D("2025-03-21"), D("2025-03-31"), std::nullopt,
                                                     D("2025-02-01")});
  EXPECT_EQ(engineErrorCode([&] { Engine::yearWindows(absurd, cycle, D("2025-01-01"), D("2026-01-01")); }),
            "invalid_state");
}

TEST(NextLine, ByStatus) {
  using L = NextLine::Key;
  const Rule appointment{Schedule::interval(DateDuration(1, 0, 0, 0)), Mode::appointment, 14};
  const Rule task{Schedule::interval(DateDuration(1, 0, 0, 0)), Mode::task, 0};
  const Days all{D("2025-01-10"), D("2025-01-20"), D("2025-01-25"), D("2025-02-10"), D("2025-01-05")};
  const Days noSeason{D("2025-01-10"), D("2025-01-20"), D("2025-01-25"), D("2025-02-10"), std::nullopt};
  const Days nothing{};
  const struct {
    Status status;
    const Rule& rule;
    const Days& days;
    std::optional<NextLine> expected;
  } cases[] = {
      {Status::dismissed, appointment, all, std::nullopt},
      {Status::ended, appointment, all, std::nullopt},
      {Status::paused, task, all, std::nullopt},
      {Status::needsInput, appointment, all, NextLine{L::needsInput, std::nullopt}},
      {Status::booked, appointment, all, NextLine{L::booked, D("2025-02-10")}},
      {Status::booked, task, all, NextLine{L::planned, D("2025-02-10")}},
      {Status::booked, task, nothing, std::nullopt},
      {Status::scheduled, appointment, all, NextLine{L::from, D("2025-01-05")}},  // the season start first
      {Status::scheduled, appointment, noSeason, NextLine{L::from, D("2025-01-10")}},
      {Status::scheduled, appointment, nothing, std::nullopt},
      {Status::toBook, appointment, all, NextLine{L::before, D("2025-01-20")}},
      {Status::toDo, task, all, NextLine{L::before, D("2025-01-20")}},
      {Status::toDo, task, nothing, std::nullopt},
      {Status::overdue, task, all, NextLine{L::lateSince, D("2025-01-20")}},
      {Status::overdue, appointment, nothing, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Engine::nextLine(cycleWith(c.status, c.days), c.rule), c.expected) << rawText(c.status);
  }
}

TEST(YearRhythm, DueDayOfAnAnchorThingElseTheRhythm) {
  const Rule anchor{Schedule::anchor("k", DateDuration::ofMonths(6), false), Mode::task, 0};
  Cycle cycle("t", Status::toDo);
  EXPECT_EQ(Engine::yearRhythm(anchor, cycle), (RhythmLine{RhythmLine::Key::missing, std::nullopt, std::nullopt}));
  cycle.dueDate = D("2025-06-20");
  EXPECT_EQ(Engine::yearRhythm(anchor, cycle), (RhythmLine{RhythmLine::Key::dueOn, std::nullopt, D("2025-06-20")}));
  const Rule quarterly{Schedule::interval(DateDuration::ofMonths(3)), Mode::task, 0};
  EXPECT_EQ(Engine::yearRhythm(quarterly, cycle), (RhythmLine{RhythmLine::Key::months, 3, std::nullopt}));
  const Rule once{Schedule::once(), Mode::task, 0};
  EXPECT_EQ(Engine::yearRhythm(once, cycle), Engine::rhythm(once));
}

TEST(YearWindowJSON, FormsAndRefusals) {
  const YearWindow window = W("2025-03-26", "2025-04-05", K::late, true);
  EXPECT_EQ(toJSON(window).canonical(), R"({"from":"2025-03-26","kind":"late","projected":true,"to":"2025-04-05"})");
  EXPECT_EQ(decodeAs<YearWindow>(toJSON(window)), window);
  EXPECT_EQ(toJSON(NextLine{NextLine::Key::needsInput, std::nullopt}).canonical(), R"({"key":"needsInput"})");
  const NextLine dated{NextLine::Key::lateSince, D("2025-01-20")};
  EXPECT_EQ(toJSON(dated).canonical(), R"({"date":"2025-01-20","key":"lateSince"})");
  EXPECT_EQ(decodeAs<NextLine>(toJSON(dated)), dated);
  EXPECT_EQ(decodeAs<NextLine>(JSONValue::parse(R"({"key":"from"})")), (NextLine{NextLine::Key::from, std::nullopt}));

  for (const char* text : {R"({"from":"2025-03-26","to":"2025-04-05","kind":"act"})",
                           R"({"from":"2025-03-26","to":"2025-04-05","kind":"soon","projected":false})",
                           R"({"from":"2025-03-26","to":"2025-04-05","kind":"act","projected":1})"}) {
    EXPECT_THROW(decodeAs<YearWindow>(JSONValue::parse(text)), DecodingError) << text;
  }
  for (const char* text : {R"({"date":"2025-01-20"})", R"({"key":"late_since"})", R"({"key":"from","date":3})"}) {
    EXPECT_THROW(decodeAs<NextLine>(JSONValue::parse(text)), DecodingError) << text;
  }
}

}  // namespace year_window_test
}  // namespace sorrelby
