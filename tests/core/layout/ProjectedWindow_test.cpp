// The coming windows of interval and seasonal things.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/Engine.h"
#include "core/layout/ProjectedWindow.h"
#include "core/values/JSONCoding.h"
#include "tests/core/layout/ThingFixtures.h"
#include "tests/support/Dates.h"

namespace sorrelby {

void PrintTo(const ProjectedWindow& w, std::ostream* out) {
  *out << w.from.description() << ".." << w.due.description() << ".." << w.end.description();
}

namespace projected_window_test {

using namespace thingfixtures;

using testing::D;

using Windows = std::vector<ProjectedWindow>;

ProjectedWindow W(const char* from, const char* due, const char* end) { return {D(from), D(due), D(end)}; }

struct WindowCase {
  const char* name;
  Schedule schedule;
  Mode mode;
  std::int64_t wait;
  Status status;
  std::optional<CalendarDate> due, appointment, seasonStart;
  std::optional<std::int64_t> lead;
  const char* until;
  Windows expected;
};

TEST(ProjectedWindows, FromTheCycle) {
  const Schedule monthly = Schedule::interval(DateDuration::ofMonths(1));
  const Schedule quarterly = Schedule::interval(DateDuration::ofMonths(3));
  const Schedule season = Schedule::seasonal(MonthDay::fromMonthDay(2, 1), MonthDay::fromMonthDay(3, 31));
  const auto none = std::nullopt;
  const WindowCase cases[] = {
      {"a cut day of the month carries on", monthly, Mode::task, 0, Status::scheduled, D("2025-01-31"), none, none, 0,
       "2025-04-01", {W("2025-02-28", "2025-02-28", "2025-02-28"), W("2025-03-28", "2025-03-28", "2025-03-28")}},
      {"the lead opens each window, not before the previous due day", monthly, Mode::task, 0, Status::toDo,
       D("2025-01-31"), none, none, 45, "2025-03-01",
       {W("2025-01-31", "2025-02-28", "2025-02-28"), W("2025-02-28", "2025-03-28", "2025-03-28")}},
      {"a booked appointment projects from its day", quarterly, Mode::appointment, 14, Status::booked, D("2025-03-01"),
       D("2025-03-10"), none, 20, "2025-06-01", {W("2025-05-21", "2025-06-10", "2025-05-27")}},
      {"until before the first window", quarterly, Mode::appointment, 14, Status::booked, D("2025-03-01"),
       D("2025-03-10"), none, 20, "2025-05-20", {}},
      {"until on a window's first day", quarterly, Mode::appointment, 14, Status::booked, D("2025-03-01"),
       D("2025-03-10"), none, 20, "2025-05-21", {W("2025-05-21", "2025-06-10", "2025-05-27")}},
      {"an appointment's end is never before its first day", quarterly, Mode::appointment, 100, Status::toBook,
       D("2025-03-01"), none, none, 20, "2025-05-15", {W("2025-05-12", "2025-06-01", "2025-05-12")}},
      {"the tracker's lead without the cycle's", quarterly, Mode::task, 0, Status::toBook, D("2025-03-01"), none, none,
       none, "2025-05-25", {W("2025-05-25", "2025-06-01", "2025-06-01")}},
      {"seasonal from 29 February", season, Mode::appointment, 10, Status::scheduled, D("2024-02-29"), none,
       D("2024-02-29"), none, "2028-12-31",
       {W("2025-02-18", "2025-02-28", "2025-02-18"), W("2026-02-18", "2026-02-28", "2026-02-18"),
        W("2027-02-18", "2027-02-28", "2027-02-18"), W("2028-02-19", "2028-02-28", "2028-02-19")}},
      {"interval without a due day", monthly, Mode::task, 0, Status::toDo, none, none, none, 0, "2026-01-01", {}},
      {"seasonal without a season start", season, Mode::task, 0, Status::toDo, D("2025-02-10"), none, none, 0,
       "2026-01-01", {}},
      {"paused", monthly, Mode::task, 0, Status::paused, D("2025-01-31"), none, none, 0, "2026-01-01", {}},
      {"dismissed", monthly, Mode::task, 0, Status::dismissed, D("2025-01-31"), none, none, 0, "2026-01-01", {}},
      {"needs input", monthly, Mode::task, 0, Status::needsInput, D("2025-01-31"), none, none, 0, "2026-01-01", {}},
      {"ended", monthly, Mode::task, 0, Status::ended, D("2025-01-31"), none, none, 0, "2026-01-01", {}},
      {"anchor", Schedule::anchor("k", DateDuration::ofMonths(1), true), Mode::task, 0, Status::scheduled,
       D("2025-01-31"), none, none, 0, "2026-01-01", {}},
      {"once", Schedule::once(), Mode::task, 0, Status::scheduled, D("2025-01-31"), none, none, 0, "2026-01-01", {}},
  };
  for (const WindowCase& c : cases) {
    EngineInput input = inputWith(c.schedule, c.mode, c.wait);
    input.tracker.leadTimeDays = 7;
    Cycle cycle("t", c.status);
    cycle.dueDate = c.due;
    cycle.appointmentDate = c.appointment;
    cycle.seasonStart = c.seasonStart;
    cycle.leadTimeDays = c.lead;
    EXPECT_EQ(Engine::projectedWindows(input, cycle, D(c.until)), c.expected) << c.name;
  }
}

TEST(ProjectedWindows, AZeroStepStopsAt120) {
  EngineInput input = inputWith(Schedule::interval(DateDuration::ofDays(0)), Mode::task, 0);
  Cycle cycle("t", Status::toDo);
  cycle.dueDate = D("2025-03-01");
  cycle.leadTimeDays = 5;
  const Windows windows = Engine::projectedWindows(input, cycle, D("2025-03-01"));
  EXPECT_EQ(windows, Windows(Engine::maxProjectedWindows, W("2025-03-01", "2025-03-01", "2025-03-01")));
  EXPECT_EQ(Engine::maxProjectedWindows, 120u);
}

TEST(ProjectedWindows, FromAnInputComputesItsCycle) {
  EngineInput input = inputWith(Schedule::interval(DateDuration::ofMonths(6)), Mode::task, 0);
  input.occurrences = {Occurrence{.id = "o", .outcome = Outcome::done, .completedOn = D("2024-12-01")}};
  const Cycle cycle = Engine::computeCycle(input);
  const Windows windows = Engine::projectedWindows(input, D("2027-01-01"));
  ASSERT_FALSE(windows.empty());
  EXPECT_EQ(windows, Engine::projectedWindows(input, cycle, D("2027-01-01")));
  EXPECT_EQ(windows.front().due, D("2025-12-01"));

  // Things that have no coming windows, told by the engine.
  EngineInput paused = input;
  paused.tracker.state = TrackerState::paused;
  EXPECT_TRUE(Engine::projectedWindows(paused, D("2027-01-01")).empty());
  EngineInput single = input;
  single.tracker.rule.schedule = Schedule::once();
  EXPECT_TRUE(Engine::projectedWindows(single, D("2027-01-01")).empty());
}

TEST(ProjectedWindows, NumbersTooLargeToCountWithAreInvalidState) {
  constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  // A stored wait that no day can be moved by, in the engine's cycle and in the projection.
  EngineInput absurd = inputWith(Schedule::seasonal(MonthDay::fromMonthDay(2, 1), MonthDay::fromMonthDay(3, 31)),
                                 Mode::task, huge);
  EXPECT_EQ(engineErrorCode([&] { Engine::projectedWindows(absurd, D("2026-01-01")); }), "invalid_state");
  Cycle cycle("t", Status::scheduled);
  cycle.dueDate = D("2025-02-10");
  cycle.seasonStart = D("2025-02-01");
  absurd.tracker.rule.typicalWaitDays = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(engineErrorCode([&] { Engine::projectedWindows(absurd, D("2026-01-01")); }), "invalid_state");
  EXPECT_EQ(engineErrorCode([&] { Engine::projectedWindows(absurd, cycle, D("2026-01-01")); }), "invalid_state");
  // A step that takes the days beyond the year 9999.
  const EngineInput farStep = inputWith(Schedule::interval(DateDuration(0, 0, 0, huge)), Mode::task, 0);
  cycle.leadTimeDays = huge;
  EXPECT_EQ(engineErrorCode([&] { Engine::projectedWindows(farStep, cycle, D("2026-01-01")); }), "invalid_state");
  const EngineInput longStep = inputWith(Schedule::interval(DateDuration(9000, 0, 0, 0)), Mode::task, 0);
  EXPECT_EQ(engineErrorCode([&] { Engine::projectedWindows(longStep, cycle, D("2026-01-01")); }), "invalid_state");
}

TEST(ProjectedWindows, JSON) {
  const ProjectedWindow window = W("2025-05-21", "2025-06-10", "2025-05-27");
  EXPECT_EQ(toJSON(window).canonical(), R"({"due":"2025-06-10","end":"2025-05-27","from":"2025-05-21"})");
  EXPECT_EQ(decodeAs<ProjectedWindow>(toJSON(window)), window);
  EXPECT_THROW(decodeAs<ProjectedWindow>(JSONValue::parse(R"({"from":"2025-05-21","due":"2025-06-10"})")),
               DecodingError);
}

}  // namespace projected_window_test
}  // namespace sorrelby
