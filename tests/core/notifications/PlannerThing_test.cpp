// The planner's thing of a tracker with its cycle: one table of trackers, cycles, occurrences
// and told sets with the thing each must give, then the engine's cycle through forInput.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/engine/Engine.h"
#include "core/engine/EngineError.h"
#include "core/notifications/PlannerValues.h"
#include "tests/core/notifications/Printing.h"
#include "tests/support/Dates.h"

namespace sorrelby::NotificationPlanner {
namespace planner_thing_test {

using testing::D;

Tracker tracker() {
  return Tracker{.id = "t", .title = "Dentiste", .startDate = D("2025-01-10"),
                 .rule = Rule{.schedule = Schedule::once(), .mode = Mode::task}};
}

Occurrence done(const char* id, const char* on, std::optional<std::string> closes = std::nullopt) {
  return Occurrence{.id = id, .outcome = Outcome::done, .completedOn = D(on), .closes = std::move(closes)};
}

Occurrence booked(const char* id, const char* on) { return Occurrence{.id = id, .appointmentDate = D(on)}; }

TEST(PlannerThing, ForTracker) {
  struct Row {
    const char* name;
    std::function<void(Tracker&)> editTracker;
    Cycle cycle;
    std::vector<Occurrence> occurrences;
    std::set<std::string> told;
    std::function<void(Thing&)> expected;  // edits of the plain thing
  };
  const auto with = [](Status status, std::function<void(Cycle&)> edit) {
    Cycle c("t", status);
    edit(c);
    return c;
  };
  const auto same = [](Tracker&) {};
  const auto plain = [](Thing&) {};
  const std::vector<Row> rows = {
      {"the user's own thing", same, Cycle("t", Status::toDo), {}, {}, plain},
      {"a contact's thing, also in a group",
       [](Tracker& t) { t.contactId = "anna", t.groupId = "family"; }, Cycle("t", Status::toDo), {}, {},
       [](Thing& t) { t.profileId = "anna"; }},
      {"a group's thing", [](Tracker& t) { t.groupId = "family"; }, Cycle("t", Status::toDo), {}, {},
       [](Thing& t) { t.profileId = "family"; }},
      {"mode, window and season",
       [](Tracker& t) {
         t.rule = Rule{.schedule = Schedule::seasonal(MonthDay::fromMonthDay(4, 1), MonthDay::fromMonthDay(6, 30)),
                       .mode = Mode::appointment};
       },
       with(Status::toBook, [](Cycle& c) { c.bookFrom = D("2026-04-01"), c.momentEnd = D("2026-06-30"); }), {}, {},
       [](Thing& t) {
         t.mode = Mode::appointment, t.status = Status::toBook, t.seasonal = true;
         t.bookFrom = D("2026-04-01"), t.momentEnd = D("2026-06-30");
       }},
      {"a day in a cycle that is not snoozed is not a snooze", same,
       with(Status::toDo, [](Cycle& c) { c.snoozedUntil = D("2026-03-10"); }), {}, {}, plain},
      {"a snoozed cycle", same,
       with(Status::toDo, [](Cycle& c) { c.snoozed = true, c.snoozedUntil = D("2026-03-10"); }), {}, {},
       [](Thing& t) { t.snoozedUntil = D("2026-03-10"); }},
      {"an appointment of a cycle that is not booked is not carried", same,
       with(Status::overdue, [](Cycle& c) { c.appointmentDate = D("2026-03-10"), c.appointmentTime = "10:00"; }),
       {}, {}, [](Thing& t) { t.status = Status::overdue; }},
      {"a booked cycle's appointment, and its occurrence told", same,
       with(Status::booked, [](Cycle& c) { c.appointmentDate = D("2026-03-10"), c.appointmentTime = "10:00"; }),
       {done("d1", "2025-06-01"), booked("o1", "2026-03-10")}, {"o1"},
       [](Thing& t) {
         t.status = Status::booked, t.appointmentDate = D("2026-03-10"), t.appointmentTime = "10:00", t.told = true;
       }},
      {"an appointment occurrence not told", same, Cycle("t", Status::scheduled), {booked("o1", "2026-03-10")},
       {"other"}, [](Thing& t) { t.status = Status::scheduled; }},
      {"presumed done on the day of a told appointment", same,
       with(Status::scheduled, [](Cycle& c) { c.presumedDone = true, c.presumedDoneOn = D("2026-03-01"); }),
       {booked("o1", "2026-02-20"), booked("o2", "2026-03-01")}, {"o2"},
       [](Thing& t) { t.status = Status::scheduled, t.presumedDoneOn = D("2026-03-01"), t.told = true; }},
      {"presumed done on a day no open appointment has", same,
       with(Status::scheduled, [](Cycle& c) { c.presumedDone = true, c.presumedDoneOn = D("2026-03-02"); }),
       {booked("o1", "2026-03-01")}, {"o1"},
       [](Thing& t) { t.status = Status::scheduled, t.presumedDoneOn = D("2026-03-02"); }},
      {"presumed done without a day", same, with(Status::scheduled, [](Cycle& c) { c.presumedDone = true; }),
       {booked("o1", "2026-03-01")}, {"o1"}, [](Thing& t) { t.status = Status::scheduled; }},
      {"a presumed-done day of a cycle not presumed done is not carried", same,
       with(Status::scheduled, [](Cycle& c) { c.presumedDoneOn = D("2026-03-01"); }), {}, {},
       [](Thing& t) { t.status = Status::scheduled; }},
      {"an appointment a done occurrence closed is never the told one", same, Cycle("t", Status::booked),
       {booked("o1", "2026-03-01"), done("d1", "2026-03-01", "o1"), booked("o2", "2026-04-01")}, {"o1"},
       [](Thing& t) { t.status = Status::booked; }},
      {"the open appointment after a closed one", same, Cycle("t", Status::booked),
       {booked("o1", "2026-03-01"), done("d1", "2026-03-01", "o1"), booked("o2", "2026-04-01")}, {"o2"},
       [](Thing& t) { t.status = Status::booked, t.told = true; }},
      {"waiting since the start when never done", same, Cycle("t", Status::needsInput), {}, {},
       [](Thing& t) { t.status = Status::needsInput, t.needsInputSince = D("2025-01-10"); }},
      {"waiting since the last done day after the start", same, Cycle("t", Status::needsInput),
       {done("d1", "2025-09-01"), done("d2", "2025-11-30"), done("d3", "2025-10-01"),
        Occurrence{.id = "s", .outcome = Outcome::skipped, .completedOn = D("2026-01-05")}},
       {}, [](Thing& t) { t.status = Status::needsInput, t.needsInputSince = D("2025-11-30"); }},
      {"waiting since the start when last done before it", same, Cycle("t", Status::needsInput),
       {done("d1", "2024-12-01")}, {},
       [](Thing& t) { t.status = Status::needsInput, t.needsInputSince = D("2025-01-10"); }},
      {"a last done day of a thing not waiting is not carried", same, Cycle("t", Status::toDo),
       {done("d1", "2025-09-01")}, {}, plain},
  };
  for (const Row& row : rows) {
    Tracker t = tracker();
    row.editTracker(t);
    Thing expected{.id = "t", .title = "Dentiste", .profileId = "me", .mode = Mode::task, .status = Status::toDo};
    row.expected(expected);
    EXPECT_EQ(Thing::forTracker(t, row.cycle, row.occurrences, row.told), expected) << row.name;
  }
}

TEST(PlannerThing, ForInputComputesTheCycleAndLetsItsErrorThrough) {
  EngineInput input{.today = D("2026-03-02"),
                    .tracker = Tracker{.id = "t", .title = "Vaccin", .startDate = D("2026-01-01"),
                                       .rule = Rule{.schedule = Schedule::once(), .mode = Mode::appointment}},
                    .occurrences = {booked("o1", "2026-03-20")}};
  const Cycle cycle = Engine::computeCycle(input);
  ASSERT_EQ(cycle.status, Status::booked);
  EXPECT_EQ(Thing::forInput(input, {"o1"}), Thing::forTracker(input.tracker, cycle, input.occurrences, {"o1"}));
  EXPECT_EQ(Thing::forInput(input, {"o1"}).appointmentDate, D("2026-03-20"));

  input.occurrences.push_back(booked("o2", "2026-03-25"));
  try {
    Thing::forInput(input, {});
    ADD_FAILURE() << "no error";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.errorCase(), EngineError::Case::openOccurrenceExists);
  }
}

}  // namespace planner_thing_test
}  // namespace sorrelby::NotificationPlanner
