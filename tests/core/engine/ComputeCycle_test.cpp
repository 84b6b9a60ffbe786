// The cycle computation: one table of things on given days and moments with the
// cycle each must give, then its errors, the next cycle after an appointment,
// and the list order.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "core/engine/Engine.h"
#include "core/engine/EngineConfig.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace compute_cycle_test {

using testing::D;
DateDuration span(const char* text) { return DateDuration::parsing(text); }
MonthDay monthDay(const char* text) { return MonthDay::parsing(text); }

// A thing and its history; the row gives today and now.
struct Given {
  EngineInput input;

  Given(Schedule schedule, Mode mode, std::int64_t wait) {
    input.tracker = Tracker{.id = "t", .title = "Thing", .category = "other", .startDate = D("2024-01-01"),
                            .rule = Rule{std::move(schedule), mode, wait}};
  }
  Given& start(const char* on) { return input.tracker.startDate = D(on), *this; }
  Given& lead(std::int64_t days) { return input.tracker.leadTimeDays = days, *this; }
  Given& state(TrackerState s) { return input.tracker.state = s, *this; }
  Given& anchor(const char* key, const char* on) { return input.anchors.insert_or_assign(key, D(on)), *this; }
  Given& with(Occurrence o) { return input.occurrences.push_back(std::move(o)), *this; }
  Given& done(const char* on, std::optional<CalendarDate> anchorValue = std::nullopt) {
    const auto n = std::to_string(input.occurrences.size());
    return with({.id = "done" + n, .anchorValue = anchorValue, .outcome = Outcome::done, .completedOn = D(on)});
  }
  Given& skipped(const char* due) {
    return with({.id = "skipped", .dueDate = D(due), .outcome = Outcome::skipped});
  }
};

Occurrence openOne() { return {.id = "open"}; }
Occurrence bookedFor(const char* on, std::optional<std::string> time = std::nullopt) {
  return {.id = "open", .bookedOn = D("2025-01-05"), .appointmentDate = D(on), .appointmentTime = std::move(time),
          .appointmentPlace = "Cabinet"};
}

// The cycle of the same thing read in place, through its occurrences' briefs, and with
// their tally when `tallied`.
Cycle inPlace(const EngineInput& input, bool tallied = false) {
  std::vector<OccurrenceBrief> briefs;
  for (const Occurrence& o : input.occurrences) briefs.emplace_back(o);
  const BriefTally tally = Engine::tally(briefs);
  return Engine::computeCycle(
      Engine::InPlaceInput{input.today, input.tracker, briefs, input.anchors, input.now, tallied ? &tally : nullptr});
}

// The expected cycle of tracker "t".
struct Expect {
  Cycle c;
  explicit Expect(Status s) : c("t", s) {}
  Expect& due(const char* d) { return c.dueDate = D(d), *this; }
  Expect& window(const char* from, const char* end) { return c.bookFrom = D(from), c.momentEnd = D(end), *this; }
  Expect& season(const char* s) { return c.seasonStart = D(s), *this; }
  Expect& lead(std::int64_t n) { return c.leadTimeDays = n, *this; }
  Expect& action(const char* d, Urgency u) { return c.actionDate = D(d), c.urgency = u, *this; }
  Expect& late() { return c.urgency = Urgency::late, *this; }
  Expect& appointment(const char* d, std::optional<std::string> time) {
    return c.appointmentDate = D(d), c.appointmentTime = std::move(time), c.appointmentPlace = "Cabinet", *this;
  }
  Expect& snoozedUntil(const char* d, bool snoozed) { return c.snoozedUntil = D(d), c.snoozed = snoozed, *this; }
  Expect& bookNow() { return c.bookNow = true, *this; }
  Expect& bookmarked() { return c.bookmarked = true, *this; }
  Expect& presumedOn(const char* d) { return c.presumedDone = true, c.presumedDoneOn = D(d), *this; }
  Expect& lastDone(const char* d) { return c.lastDoneOn = D(d), *this; }
};

struct Row {
  const char* name;
  Given given;
  const char* today;
  const char* now;  // "YYYY-MM-DDTHH:MM", or null for no moment
  Expect expected;
};

Given yearly() { return Given(Schedule::interval(span("P1Y")), Mode::appointment, 30).done("2024-03-10"); }
Given monthlyTask() { return Given(Schedule::interval(span("P1M")), Mode::task, 0).done("2025-01-31"); }
Given passport(bool renew) {
  return Given(Schedule::anchor("passport", span("-P2M"), renew), Mode::appointment, 30);
}
Given winter(Mode mode, std::int64_t wait) {
  return Given(Schedule::seasonal(monthDay("10-01"), monthDay("03-31")), mode, wait);
}
Given bookedAt(std::optional<std::string> time) {
  return Given(Schedule::interval(span("P1Y")), Mode::appointment, 30).done("2024-03-03").with(bookedFor("2025-03-03", time));
}
Expect stillBooked() {
  return std::move(Expect(Status::booked).due("2025-03-03").window("2025-01-18", "2025-02-01").lead(44)
                       .appointment("2025-03-03", "14:00").action("2025-03-03", Urgency::now).lastDone("2024-03-03"));
}
Expect presumedDone() {
  return std::move(Expect(Status::scheduled).due("2026-03-03").window("2026-01-18", "2026-02-01").lead(44)
                       .action("2026-01-18", Urgency::later).lastDone("2025-03-03").presumedOn("2025-03-03"));
}

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      // A yearly appointment (lead 30 + 14) around its booking window.
      {"yearly before its window", yearly(), "2025-01-20", nullptr,
       std::move(Expect(Status::scheduled).due("2025-03-10").window("2025-01-25", "2025-02-08").lead(44)
                     .action("2025-01-25", Urgency::month).lastDone("2024-03-10"))},
      {"yearly inside its window", yearly(), "2025-02-01", nullptr,
       std::move(Expect(Status::toBook).due("2025-03-10").window("2025-01-25", "2025-02-08").lead(44)
                     .action("2025-02-01", Urgency::now).lastDone("2024-03-10"))},
      {"yearly on the last day in time", yearly(), "2025-02-08", nullptr,
       std::move(Expect(Status::toBook).due("2025-03-10").window("2025-01-25", "2025-02-08").lead(44)
                     .action("2025-02-08", Urgency::now).lastDone("2024-03-10"))},
      {"yearly after its window", yearly(), "2025-02-09", nullptr,
       std::move(Expect(Status::overdue).due("2025-03-10").window("2025-01-25", "2025-02-08").lead(44)
                     .action("2025-02-09", Urgency::late).lastDone("2024-03-10"))},
      {"yearly late but snoozed and bookmarked",
       yearly().with({.id = "open", .snoozedUntil = D("2025-02-15"), .bookmarkedOn = D("2025-01-30")}),
       "2025-02-09", nullptr,
       std::move(Expect(Status::overdue).due("2025-03-10").window("2025-01-25", "2025-02-08").lead(44)
                     .snoozedUntil("2025-02-15", true).bookmarked().action("2025-02-15", Urgency::month)
                     .lastDone("2024-03-10"))},
      {"yearly late after its snooze ran out", yearly().with({.id = "open", .snoozedUntil = D("2025-02-05")}),
       "2025-02-09", nullptr,
       std::move(Expect(Status::overdue).due("2025-03-10").window("2025-01-25", "2025-02-08").lead(44)
                     .snoozedUntil("2025-02-05", false).action("2025-02-09", Urgency::late).lastDone("2024-03-10"))},
      {"yearly paused", yearly().state(TrackerState::paused), "2025-02-09", nullptr,
       std::move(Expect(Status::paused).due("2025-03-10").window("2025-01-25", "2025-02-08").lead(44)
                     .lastDone("2024-03-10"))},
      {"dismissed, even with two open occurrences",
       yearly().state(TrackerState::dismissed).with(openOne()).with({.id = "open2"}), "2025-02-09", nullptr,
       std::move(Expect(Status::dismissed).lastDone("2024-03-10"))},
      {"an open occurrence closed by a later completion no longer counts",
       yearly().with({.id = "stale"}).with({.id = "fix", .outcome = Outcome::done, .closes = "stale"}).with(openOne()),
       "2025-02-01", nullptr,
       std::move(Expect(Status::toBook).due("2025-03-10").window("2025-01-25", "2025-02-08").lead(44)
                     .action("2025-02-01", Urgency::now).lastDone("2024-03-10"))},

      // A monthly task (lead min(30/2, 14)) done at the end of a month.
      {"monthly task at month end", monthlyTask(), "2025-02-20", nullptr,
       std::move(Expect(Status::toDo).due("2025-02-28").window("2025-02-14", "2025-02-28").lead(14)
                     .action("2025-02-20", Urgency::now).lastDone("2025-01-31"))},
      {"monthly task before its window", monthlyTask(), "2025-02-10", nullptr,
       std::move(Expect(Status::scheduled).due("2025-02-28").window("2025-02-14", "2025-02-28").lead(14)
                     .action("2025-02-14", Urgency::month).lastDone("2025-01-31"))},
      {"a skip closes a cycle on its due day but is not a completion",
       Given(Schedule::interval(span("P1M")), Mode::task, 0).done("2024-12-01").skipped("2025-01-15"),
       "2025-02-01", nullptr,
       std::move(Expect(Status::toDo).due("2025-02-15").window("2025-02-01", "2025-02-15").lead(14)
                     .action("2025-02-01", Urgency::now).lastDone("2024-12-01"))},
      {"lead longer than the interval opens the window at once",
       Given(Schedule::interval(span("P1W")), Mode::appointment, 0).lead(10).done("2025-01-10"), "2025-01-12", nullptr,
       std::move(Expect(Status::toBook).due("2025-01-17").window("2025-01-10", "2025-01-17").bookNow().lead(10)
                     .action("2025-01-12", Urgency::now).lastDone("2025-01-10"))},

      // Never done: counted from the start, or from the first due day given.
      {"never done, counted from the start",
       Given(Schedule::interval(span("P1M")), Mode::appointment, 0).lead(14).start("2025-01-01"), "2025-01-05",
       nullptr,
       std::move(Expect(Status::toBook).due("2025-01-15").window("2025-01-01", "2025-01-15").lead(14)
                     .action("2025-01-05", Urgency::now))},
      {"never done, with a due anchor",
       Given(Schedule::interval(span("P1M")), Mode::appointment, 0).lead(14).start("2025-01-01").anchor("due", "2025-06-01"),
       "2025-01-05", nullptr,
       std::move(Expect(Status::scheduled).due("2025-06-01").window("2025-05-18", "2025-06-01").lead(14)
                     .action("2025-05-18", Urgency::later))},

      // A single thing.
      {"once, done: ended", Given(Schedule::once(), Mode::appointment, 10).done("2025-02-01"), "2025-03-01", nullptr,
       std::move(Expect(Status::ended).lead(24).lastDone("2025-02-01"))},
      {"once, done with a further open occurrence: no window, so overdue",
       Given(Schedule::once(), Mode::appointment, 10).done("2025-02-01").with(openOne()), "2025-03-01", nullptr,
       std::move(Expect(Status::overdue).lead(24).action("2025-03-01", Urgency::late).lastDone("2025-02-01"))},
      {"once, done with a further booked occurrence",
       Given(Schedule::once(), Mode::appointment, 10).done("2025-02-01").with(bookedFor("2025-04-01")), "2025-03-01",
       nullptr,
       std::move(Expect(Status::booked).lead(24).appointment("2025-04-01", std::nullopt)
                     .action("2025-04-01", Urgency::quarter).lastDone("2025-02-01"))},
      {"once, overdue", Given(Schedule::once(), Mode::appointment, 10).start("2025-01-01"), "2025-02-01", nullptr,
       std::move(Expect(Status::overdue).due("2025-01-25").window("2025-01-01", "2025-01-15").lead(24)
                     .action("2025-02-01", Urgency::late))},

      // A thing due two months before an anchor day the user gives.
      {"anchor missing", passport(true), "2035-01-10", nullptr,
       std::move(Expect(Status::needsInput).lead(44).action("2035-01-10", Urgency::now))},
      {"anchor missing, only the due key", passport(true).anchor("due", "2035-06-01"), "2035-01-10", nullptr,
       std::move(Expect(Status::needsInput).lead(44).action("2035-01-10", Urgency::now))},
      {"anchor given", passport(true).anchor("passport", "2035-06-01"), "2035-01-10", nullptr,
       std::move(Expect(Status::scheduled).due("2035-04-01").window("2035-02-16", "2035-03-02").lead(44)
                     .action("2035-02-16", Urgency::quarter))},
      {"anchor served, renewing", passport(true).anchor("passport", "2035-06-01").done("2035-03-01", D("2035-06-01")),
       "2035-03-10", nullptr,
       std::move(Expect(Status::needsInput).lead(44).action("2035-03-10", Urgency::now).lastDone("2035-03-01"))},
      {"anchor served, not renewing",
       passport(false).anchor("passport", "2035-06-01").done("2035-03-01", D("2035-06-01")), "2035-03-10", nullptr,
       std::move(Expect(Status::ended).lead(44).lastDone("2035-03-01"))},
      {"anchor done for an older anchor day",
       passport(false).anchor("passport", "2045-06-01").done("2035-03-01", D("2035-06-01")), "2045-01-10", nullptr,
       std::move(Expect(Status::scheduled).due("2045-04-01").window("2045-02-16", "2045-03-02").lead(44)
                     .action("2045-02-16", Urgency::quarter).lastDone("2035-03-01"))},
      {"anchor appointment presumed done takes the anchor day and asks for a new one",
       Given(Schedule::anchor("passport", span("P0D"), true), Mode::appointment, 0).anchor("passport", "2025-03-10")
           .with(bookedFor("2025-03-01")),
       "2025-03-05", nullptr,
       std::move(Expect(Status::needsInput).lead(14).action("2025-03-05", Urgency::now).lastDone("2025-03-01")
                     .presumedOn("2025-03-01"))},

      // A season from October to March, across the new year.
      {"season over and not done: the next one is planned", winter(Mode::appointment, 20), "2025-11-15", nullptr,
       std::move(Expect(Status::toBook).due("2026-03-31").season("2025-10-01").window("2025-09-11", "2026-03-11")
                     .lead(34).action("2025-11-15", Urgency::now))},
      {"season done", winter(Mode::appointment, 20).done("2025-10-20"), "2025-11-15", nullptr,
       std::move(Expect(Status::scheduled).due("2027-03-31").season("2026-10-01").window("2026-09-11", "2027-03-11")
                     .lead(34).action("2026-09-11", Urgency::later).lastDone("2025-10-20"))},
      {"season under way across the new year", winter(Mode::task, 0).done("2024-11-01"), "2026-01-10", nullptr,
       std::move(Expect(Status::toDo).due("2026-03-31").season("2025-10-01").window("2025-10-01", "2026-03-31")
                     .lead(14).action("2026-01-10", Urgency::now).lastDone("2024-11-01"))},
      {"season window opens no earlier than the last close",
       winter(Mode::task, 20).done("2025-03-30").skipped("2025-09-20"), "2025-09-25", nullptr,
       std::move(Expect(Status::toDo).due("2026-03-31").season("2025-10-01").window("2025-09-20", "2026-03-31")
                     .lead(34).action("2025-09-25", Urgency::now).lastDone("2025-03-30"))},

      // An appointment today at 14:00.
      {"appointment at 13:59", bookedAt("14:00"), "2025-03-03", "2025-03-03T13:59", stillBooked()},
      {"appointment at 14:00", bookedAt("14:00"), "2025-03-03", "2025-03-03T14:00", stillBooked()},
      {"appointment at 14:01", bookedAt("14:00"), "2025-03-03", "2025-03-03T14:01", presumedDone()},
      {"appointment the next day at midnight", bookedAt("14:00"), "2025-03-04", "2025-03-04T00:00", presumedDone()},
      {"appointment without a moment", bookedAt("14:00"), "2025-03-03", nullptr, stillBooked()},
      {"appointment with an unreadable time", bookedAt("9:30"), "2025-03-03", "2025-03-03T23:00",
       std::move(stillBooked().appointment("2025-03-03", "9:30"))},
      {"appointment with an unreadable time, the day after", bookedAt("9:30"), "2025-03-04", "2025-03-04T08:00",
       presumedDone()},
  };
  return table;
}

TEST(ComputeCycle, WorkedCases) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    EngineInput input = row.given.input;
    input.today = D(row.today);
    if (row.now != nullptr) input.now = LocalDateTime::parsing(row.now);
    const Cycle cycle = Engine::computeCycle(input);
    EXPECT_EQ(toJSON(cycle), toJSON(row.expected.c));  // prints the difference readably
    EXPECT_EQ(cycle, row.expected.c);
    EXPECT_EQ(inPlace(input), cycle);
  }
}

TEST(ComputeCycle, DerivedLeadTimes) {
  struct Case {
    Schedule schedule;
    std::int64_t wait;
    std::int64_t lead;
  };
  const Case cases[] = {
      {Schedule::interval(span("P1Y")), 30, 44},  {Schedule::interval(span("P2W")), 0, 7},
      {Schedule::interval(span("P1W")), 0, 3},    {Schedule::seasonal(monthDay("10-01"), monthDay("03-31")), 10, 24},
      {Schedule::anchor("k", span("P0D"), true), 10, 24}, {Schedule::once(), 400, 365},
      {Schedule::interval(span("-P1Y")), 30, 0}, {Schedule::interval(span("P1M")), -30, 0},
  };
  for (const Case& c : cases) {
    const Tracker tracker{.id = "t", .rule = {c.schedule, Mode::task, c.wait}};
    EXPECT_EQ(Engine::leadTimeDays(tracker), c.lead) << toJSON(c.schedule).asObject().find("type")->asString();
  }
  Tracker own{.id = "t", .rule = {Schedule::once(), Mode::task, 10}, .leadTimeDays = 1000};
  EXPECT_EQ(Engine::leadTimeDays(own), 1000);  // the thing's own lead time is taken as it is
  const Tracker endless{.id = "t", .rule = {Schedule::once(), Mode::task, std::numeric_limits<std::int64_t>::max()}};
  EXPECT_THROW(Engine::leadTimeDays(endless), EngineError);
}

TEST(ComputeCycle, SeasonOfOneDayAndSeasonOverWithoutBeingDone) {
  const MonthDay d = monthDay("06-15");
  EXPECT_EQ(Engine::seasonWindow(d, d, {}, D("2025-06-15")), std::pair(D("2025-06-15"), D("2025-06-15")));
  EXPECT_EQ(Engine::seasonWindow(d, d, {}, D("2025-06-16")), std::pair(D("2026-06-15"), D("2026-06-15")));
  const std::vector<Occurrence> doneThrice = {
      {.id = "a", .outcome = Outcome::done, .completedOn = D("2026-06-15")},
      {.id = "b", .outcome = Outcome::done, .completedOn = D("2025-06-15")},
      {.id = "c", .outcome = Outcome::missed, .completedOn = D("2027-06-15")},  // missed closes nothing
  };
  EXPECT_EQ(Engine::seasonWindow(d, d, doneThrice, D("2025-01-01")), std::pair(D("2027-06-15"), D("2027-06-15")));
  // A long history, latest first: a hundred seasons done, from 2025 back.
  std::vector<Occurrence> century;
  for (int year = 2025; year > 1925; --year) {
    century.push_back({.id = std::to_string(year), .outcome = Outcome::done,
                       .completedOn = D((std::to_string(year) + "-06-15").c_str())});
  }
  EXPECT_EQ(Engine::seasonWindow(d, d, century, D("2024-06-16")), std::pair(D("2026-06-15"), D("2026-06-15")));
  // Many closings since last year's season, out of order, with skips: more than a short
  // history holds; last year's season is done on its very first day.
  std::vector<Occurrence> busy = {{.id = "first", .dueDate = D("2024-06-15"), .outcome = Outcome::skipped},
                                  {.id = "before", .outcome = Outcome::done, .completedOn = D("2024-06-14")}};
  for (int day = 28; day > 0; --day) {
    busy.push_back({.id = "j" + std::to_string(day), .outcome = Outcome::done,
                    .completedOn = D(("2025-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day)).c_str())});
  }
  busy.push_back({.id = "2026", .outcome = Outcome::done, .completedOn = D("2026-06-15")});
  EXPECT_EQ(Engine::seasonWindow(d, d, busy, D("2025-06-16")), std::pair(D("2027-06-15"), D("2027-06-15")));
  EXPECT_EQ(Engine::seasonWindow(d, d, busy, D("2025-01-01")), std::pair(D("2025-06-15"), D("2025-06-15")));
  EXPECT_EQ(Engine::seasonWindow(d, d, busy, D("2024-06-15")), std::pair(D("2025-06-15"), D("2025-06-15")));
  busy.erase(busy.begin());  // the season's own day undone: a completion the day before it counts for none
  EXPECT_EQ(Engine::seasonWindow(d, d, busy, D("2024-06-15")), std::pair(D("2024-06-15"), D("2024-06-15")));
}

TEST(ComputeCycleErrors, TwoOpenOccurrences) {
  EngineInput input = yearly().with(bookedFor("2025-03-01")).with(openOne()).with({.id = "open2"}).input;
  input.today = D("2025-02-01");
  EXPECT_THROW(
      try { Engine::computeCycle(input); } catch (const EngineError& e) {
        EXPECT_EQ(e, EngineError::openOccurrenceExists());
        EXPECT_EQ(e.code(), "open_occurrence_exists");
        throw;
      },
      EngineError);
  EXPECT_THROW(Engine::next(input), EngineError);
  EXPECT_THROW(inPlace(input), EngineError);
}

TEST(ComputeCycleErrors, UnsupportedScheduleIsRefusedBeforeTheComputation) {
  JSONValue json = toJSON(yearly().input);
  json.asObject().set("today", "2025-02-01");
  auto& rule = json.asObject().find("tracker")->asObject().find("rule")->asObject();
  EXPECT_NO_THROW(Engine::computeCycle(decodeAs<EngineInput>(json)));
  rule.set("schedule", JSONObject{{"type", "fortnightly"}});
  try {
    decodeAs<EngineInput>(json);
    ADD_FAILURE() << "an unknown schedule was read";
  } catch (const EngineError& e) {
    EXPECT_EQ(e, EngineError::unsupportedSchedule("fortnightly"));
  }
}

// Stored numbers and spans are not bounded when read; a thing whose values cannot be
// computed with fails alone, with invalid_state, and never takes the others with it.
TEST(ComputeCycleErrors, AbsurdStoredValuesFailThatThingOnly) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  struct Case {
    const char* name;
    Given given;
  };
  const Case cases[] = {
      {"own lead time at the maximum", yearly().lead(max)},
      {"own lead time at the minimum", yearly().lead(min)},
      {"usual wait at the maximum", yearly()},
      {"usual wait at the minimum", Given(Schedule::once(), Mode::appointment, min)},
      {"seasonal wait at the minimum", winter(Mode::appointment, min)},
      {"seasonal wait at the maximum", winter(Mode::appointment, max)},
      {"every P9223372036854775807Y", Given(Schedule::interval(span("P9223372036854775807Y")), Mode::task, 0)
                                          .done("2025-01-01")},
      {"every P9223372036854775807D with its own lead",
       Given(Schedule::interval(span("P9223372036854775807D")), Mode::task, 0).lead(10).done("2025-01-01")},
      {"every P1000000Y: a day no calendar shows",
       Given(Schedule::interval(span("P1000000Y")), Mode::task, 0).lead(10).done("2025-01-01")},
      {"anchor offset P9223372036854775807W",
       Given(Schedule::anchor("k", span("P9223372036854775807W"), true), Mode::task, 0).anchor("k", "2025-01-01")},
      {"anchor offset far in the past",
       Given(Schedule::anchor("k", span("-P50000Y"), true), Mode::task, 0).anchor("k", "2025-01-01")},
  };
  std::vector<EngineInput> inputs;
  for (const Case& c : cases) inputs.push_back(c.given.input);
  inputs[2].tracker.rule.typicalWaitDays = max;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    inputs[i].today = D("2025-02-01");
    try {
      const Cycle c = Engine::computeCycle(inputs[i]);
      ADD_FAILURE() << "computed " << toJSON(c).description();
    } catch (const EngineError& e) {
      EXPECT_EQ(e.code(), "invalid_state");
    }
    try {
      const Cycle c = inPlace(inputs[i]);
      ADD_FAILURE() << "computed in place " << toJSON(c).description();
    } catch (const EngineError& e) {
      EXPECT_EQ(e.code(), "invalid_state");
    }
  }
  // The same computation goes on for an ordinary thing.
  EngineInput ordinary = yearly().input;
  ordinary.today = D("2025-02-01");
  EXPECT_EQ(Engine::computeCycle(ordinary).status, Status::toBook);
}

TEST(ComputeCycleErrors, ComputableDaysAreTheFourDigitYears) {
  // The bounds the computation checks its days against.
  EngineInput input = Given(Schedule::interval(span("P1Y")), Mode::task, 0).anchor("due", "2200-12-31").input;
  input.today = D("2025-02-01");
  input.tracker.leadTimeDays = CalendarDate::fromYearMonthDay(1, 1, 1).daysTo(D("2200-12-31"));
  EXPECT_EQ(Engine::computeCycle(input).bookFrom, CalendarDate::fromYearMonthDay(1, 1, 1));
  input.tracker.leadTimeDays = *input.tracker.leadTimeDays + 1;
  EXPECT_THROW(Engine::computeCycle(input), EngineError);
  input.tracker.leadTimeDays = -D("2200-12-31").daysTo(CalendarDate::fromYearMonthDay(9999, 12, 31));
  EXPECT_EQ(Engine::computeCycle(input).bookFrom, CalendarDate::fromYearMonthDay(9999, 12, 31));
  input.tracker.leadTimeDays = *input.tracker.leadTimeDays - 1;
  EXPECT_THROW(Engine::computeCycle(input), EngineError);
}

TEST(EngineNext, CycleAfterTheBookedAppointment) {
  EngineInput input = bookedAt("14:00").input;
  input.today = D("2025-02-20");
  const auto after = Engine::next(input);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, Status::scheduled);
  EXPECT_EQ(after->dueDate, D("2026-03-03"));
  EXPECT_EQ(after->lastDoneOn, D("2025-03-03"));
  EXPECT_FALSE(after->presumedDone);

  EngineInput single = Given(Schedule::once(), Mode::appointment, 0).with(bookedFor("2025-03-03")).input;
  single.today = D("2025-02-20");
  EXPECT_EQ(Engine::next(single), std::nullopt);

  EngineInput unbooked = yearly().with(openOne()).input;
  unbooked.today = D("2025-02-20");
  EXPECT_EQ(Engine::next(unbooked), std::nullopt);
}

TEST(EngineCounting, OnlyOpenOccurrencesNamedByADoneOneAreDropped) {
  const std::vector<Occurrence> list = {
      {.id = "a"},
      {.id = "b", .outcome = Outcome::missed},
      {.id = "c", .outcome = Outcome::done, .closes = "a"},
      {.id = "d", .outcome = Outcome::skipped, .closes = "e"},
      {.id = "e"},
      {.id = "f", .outcome = Outcome::done, .closes = "b"},
  };
  const auto counted = Engine::counting(list);
  std::vector<std::string> ids;
  for (const auto& o : counted) ids.push_back(o.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "c", "d", "e", "f"}));
  EXPECT_EQ(Engine::counting(std::vector<Occurrence>(list.begin() + 1, list.end() - 1)).size(), 4u);

  // Read in place: the same records, pointed at rather than copied.
  std::vector<const Occurrence*> pointers;
  for (const Occurrence& o : list) pointers.push_back(&o);
  const auto inPlace = Engine::counting(std::span<const Occurrence* const>(pointers));
  ASSERT_EQ(inPlace.size(), counted.size());
  for (std::size_t i = 0; i < inPlace.size(); ++i) EXPECT_EQ(*inPlace[i], counted[i]) << i;
  EXPECT_EQ(inPlace.front(), &list[1]);
}

TEST(EngineIsPast, TimesOfDay) {
  const Occurrence at = bookedFor("2025-03-03", "14:00");
  const auto now = [](const char* t) { return std::optional(LocalDateTime::parsing(t)); };
  EXPECT_FALSE(Engine::isPast(at, D("2025-03-03"), now("2025-03-03T14:00")));
  EXPECT_TRUE(Engine::isPast(at, D("2025-03-03"), now("2025-03-03T14:01")));
  // The moment's day decides, not today's, when both are given.
  EXPECT_FALSE(Engine::isPast(at, D("2025-03-05"), now("2025-03-02T23:59")));
  EXPECT_FALSE(Engine::isPast(at, D("2025-03-03"), std::nullopt));
  EXPECT_TRUE(Engine::isPast(at, D("2025-03-04"), std::nullopt));
  EXPECT_FALSE(Engine::isPast(Occurrence{.id = "x"}, D("2030-01-01"), std::nullopt));
  // A readable time goes by the moment's day, an unreadable one by today, also when the
  // moment and today lie on either side of the appointment's day.
  const Occurrence unreadable = bookedFor("2025-03-03", "soon");
  struct Case {
    const Occurrence& occurrence;
    const char* today;
    const char* now;
    bool past;
  };
  const Case cases[] = {
      {at, "2025-03-02", "2025-03-04T00:00", true},         {unreadable, "2025-03-02", "2025-03-04T00:00", false},
      {at, "2025-03-04", "2025-03-02T09:00", false},        {unreadable, "2025-03-04", "2025-03-02T09:00", true},
      {at, "2025-03-05", "2025-03-04T00:00", true},         {unreadable, "2025-03-05", "2025-03-04T00:00", true},
      {unreadable, "2025-03-03", "2025-03-03T15:00", false}, {at, "2025-03-01", "2025-03-02T23:59", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Engine::isPast(c.occurrence, D(c.today), now(c.now)), c.past)
        << *c.occurrence.appointmentTime << " today " << c.today << " now " << c.now;
  }
}

TEST(EngineList, SortedForListOrder) {
  const auto thing = [](const char* id, std::optional<Urgency> u, const char* due, bool bookmarked,
                        std::optional<std::string> contact, const char* title) {
    Tracker t{.id = id, .title = title, .contactId = std::move(contact)};
    Cycle c(id, Status::toBook);
    c.urgency = u;
    if (due != nullptr) c.dueDate = D(due);
    c.bookmarked = bookmarked;
    return Engine::TrackerAndCycle{t, c};
  };
  std::vector<Engine::TrackerAndCycle> things = {
      thing("noUrgency", std::nullopt, "2025-01-01", false, std::nullopt, "a"),
      thing("late", Urgency::late, "2025-05-01", false, std::nullopt, "a"),
      thing("bookmarkedLater", Urgency::later, "2025-09-01", true, std::nullopt, "a"),
      thing("nowNoDue", Urgency::now, nullptr, false, std::nullopt, "a"),
      thing("nowDue", Urgency::now, "2025-03-01", false, std::nullopt, "a"),
      thing("nowDueZoe", Urgency::now, "2025-03-01", false, "zoe", "a"),
      thing("nowDueAnnB", Urgency::now, "2025-03-01", false, "ann", "b"),
      thing("nowDueAnnComposed", Urgency::now, "2025-03-01", false, "ann", "\xC3\xA9"),     // é
      thing("nowDueAnnDecomposed", Urgency::now, "2025-03-01", false, "ann", "e\xCC\x81"),  // e + U+0301
      thing("nowDueAnnA", Urgency::now, "2025-03-01", false, "ann", "a"),
      thing("laterNoDue", Urgency::later, nullptr, false, std::nullopt, "a"),
  };
  std::vector<std::string> order;
  for (const auto& [tracker, cycle] : Engine::sortedForList(things)) order.push_back(tracker.id);
  // Titles compare after composition, so the two spellings of "é" are equal and keep their order.
  EXPECT_EQ(order, (std::vector<std::string>{"bookmarkedLater", "late", "nowDue", "nowDueAnnA", "nowDueAnnB",
                                             "nowDueAnnComposed", "nowDueAnnDecomposed", "nowDueZoe", "nowNoDue",
                                             "noUrgency", "laterNoDue"}));
  EXPECT_TRUE(Engine::thingOrder(things[2].first, things[2].second, things[1].first, things[1].second));
  EXPECT_FALSE(Engine::thingOrder(things[7].first, things[7].second, things[8].first, things[8].second));
  EXPECT_FALSE(Engine::thingOrder(things[8].first, things[8].second, things[7].first, things[7].second));
}

TEST(EngineList, ListOrderIsTheStableSortByThingOrder) {
  // Random things with many equal ranks and texts; due days near one another, over the
  // years 1 to 9999, and also spread over the whole range of day numbers.
  const std::vector<std::int64_t> spreads = {40, 3'652'059, std::numeric_limits<std::int64_t>::max()};
  for (const std::int64_t spread : spreads) {
    std::mt19937_64 random(spread);
    const std::vector<std::string> titles = {"a", "b", "\xC3\xA9", "e\xCC\x81", "Zo\xC3\xA9"};
    std::vector<Engine::TrackerAndCycle> things;
    for (int i = 0; i < 400; ++i) {
      Tracker t{.id = "t" + std::to_string(i), .title = titles[random() % titles.size()]};
      if (random() % 3 != 0) t.contactId = "c" + std::to_string(random() % 3);
      Cycle c(t.id, Status::toBook);
      if (random() % 6 != 0) c.urgency = static_cast<Urgency>(random() % 5);
      if (random() % 5 != 0) {
        const auto n = static_cast<std::int64_t>(random() % 3 == 0 ? random() : random() % 40);
        c.dueDate = CalendarDate(spread == std::numeric_limits<std::int64_t>::max() ? n : 700000 + n % spread);
      }
      c.bookmarked = random() % 7 == 0;
      things.emplace_back(std::move(t), std::move(c));
    }
    std::vector<Engine::TrackerAndCycle> expected = things;
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
      return Engine::thingOrder(a.first, a.second, b.first, b.second);
    });
    std::vector<std::string> want, got;
    for (const auto& [tracker, cycle] : expected) want.push_back(tracker.id);
    for (const auto& [tracker, cycle] : Engine::sortedForList(things)) got.push_back(tracker.id);
    EXPECT_EQ(got, want) << "spread " << spread;
  }
}

// A passed appointment is presumed done by closing it inside the computation. Over
// generated things (every schedule kind, both modes, anchors, skipped and missed cycles,
// completions that close another occurrence), the answers must be those of the same
// thing with the appointment closed by closingPassedAppointment and stored: computeCycle
// presumes it done (with one open occurrence; two fail), and next() follows the booked
// appointment, passed or not, which may close a second open occurrence.
EngineInput generatedThing(std::mt19937_64& random, CalendarDate today) {
  EngineInput input;
  input.today = today;
  input.now = LocalDateTime(today, static_cast<std::int64_t>(random() % (24 * 60)));
  const auto pick = [&random](std::uint64_t n) { return random() % n; };
  Schedule schedule = Schedule::once();
  switch (pick(4)) {
    case 0: schedule = Schedule::interval(pick(2) ? DateDuration::ofMonths(6) : DateDuration(1, 0, 0, 0)); break;
    case 1: schedule = Schedule::seasonal(MonthDay::fromMonthDay(10, 1), MonthDay::fromMonthDay(3, 31)); break;
    case 2: schedule = Schedule::anchor("passport", DateDuration(0, 2, 0, 0, true), pick(2) == 0); break;
    default: break;
  }
  const bool anchored = schedule.ifAnchor() != nullptr;
  input.tracker = Tracker{.id = "t" + std::to_string(pick(1000)), .title = "Thing", .category = "other",
                          .startDate = today.adding(-2000),
                          .rule = Rule{std::move(schedule), pick(2) ? Mode::task : Mode::appointment,
                                       static_cast<std::int64_t>(pick(40))}};
  if (anchored && pick(4) != 0) input.anchors.emplace("passport", today.adding(static_cast<std::int64_t>(pick(400))));
  if (pick(5) == 0) input.anchors.emplace(Engine::dueAnchorKey, today.adding(static_cast<std::int64_t>(pick(100))));
  const std::size_t closed = pick(6);
  for (std::size_t i = 0; i < closed; ++i) {
    const CalendarDate day = today.adding(-static_cast<std::int64_t>(pick(900)) - 1);
    Occurrence o{.id = "o" + std::to_string(i), .dueDate = day};
    switch (pick(4)) {
      case 0: o.outcome = Outcome::skipped; break;
      case 1: o.outcome = Outcome::missed; break;
      default:
        o.outcome = Outcome::done;
        o.completedOn = day;
        if (anchored && pick(2)) o.anchorValue = input.anchors.empty() ? day : input.anchors.begin()->second;
        if (pick(6) == 0) o.closes = "open";
    }
    input.occurrences.push_back(std::move(o));
  }
  // The open occurrence: booked, its appointment passed or to come, with or without
  // a time; sometimes snoozed, or naming another occurrence that it closes once done.
  Occurrence open{.id = "open",
                  .dueDate = today.adding(-30),
                  .bookedOn = today.adding(-40),
                  .appointmentDate = today.adding(static_cast<std::int64_t>(pick(9)) - 6),
                  .appointmentPlace = "Cabinet",
                  .note = "Bring the card"};
  if (pick(2)) open.appointmentTime = pick(2) ? "09:30" : "late morning";
  if (pick(4) == 0) open.snoozedUntil = today.adding(5);
  if (pick(5) == 0) open.closes = pick(2) ? "o0" : "waiting";
  input.occurrences.insert(input.occurrences.begin() + static_cast<std::ptrdiff_t>(pick(closed + 1)), std::move(open));
  // Now and then a second open occurrence, which only a completion closing it makes count out.
  if (pick(6) == 0) input.occurrences.push_back({.id = "waiting"});
  return input;
}

template <class F>
auto answerOrError(F&& f) -> std::variant<decltype(f()), std::string> {
  try {
    return f();
  } catch (const EngineError& error) {
    return std::string(error.code());
  }
}

TEST(ComputeCycleTest, APresumedOrFollowedAppointmentGivesTheAnswersOfItsStoredClosing) {
  const CalendarDate today = D("2025-06-14");
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    std::mt19937_64 random(seed);
    std::size_t presumed = 0;
    for (int i = 0; i < 300; ++i) {
      const EngineInput input = generatedThing(random, today);
      SCOPED_TRACE(toJSON(input).canonical());

      // The open occurrence that a completion closes does not count, passed or not.
      const EngineInput counted = input.counted();
      const bool oneOpen = std::ranges::count_if(counted.occurrences, &Occurrence::isOpen) == 1;
      if (const auto passed = Engine::passedAppointmentIndex(counted); passed && oneOpen) {
        ++presumed;
        EngineInput stored = counted;
        const Occurrence& open = counted.occurrences[*passed];
        stored.occurrences[*passed] = Engine::closingPassedAppointment(open, input);
        const auto expected = answerOrError([&] {
          Cycle c = Engine::computeCycle(stored);
          c.presumedDone = true;
          c.presumedDoneOn = open.appointmentDate;
          return c;
        });
        EXPECT_EQ(answerOrError([&] { return Engine::computeCycle(input); }), expected);
      }

      EngineInput followed = counted;
      const auto booked = std::ranges::find_if(followed.occurrences,
                                               [](const Occurrence& o) { return o.isOpen() && o.appointmentDate; });
      const auto expectedNext = answerOrError([&]() -> std::optional<Cycle> {
        if (booked == followed.occurrences.end()) return std::nullopt;
        *booked = Engine::closingPassedAppointment(*booked, input);
        Cycle c = Engine::computeCycle(followed);
        if (c.status == Status::ended) return std::nullopt;
        return c;
      });
      EXPECT_EQ(answerOrError([&] { return Engine::next(input); }), expectedNext);
    }
    EXPECT_GT(presumed, 50u) << "seed " << seed;
  }
}

// Read in place, through briefs, every generated history gives the answer of its input,
// failures included: with days far beyond the briefs' 32 bits too, which they leave to
// the records.
// Each history computed alone and read in place; then all of them at once, in turn
// (Engine::computeCycles), each answering as it did alone.
TEST(ComputeCycleInPlace, EveryHistoryGivesTheAnswerOfItsInput) {
  const CalendarDate today = D("2025-06-14");
  for (const std::uint64_t seed : {11u, 12u, 13u, 14u}) {
    std::mt19937_64 random(seed);
    std::vector<EngineInput> inputs;
    std::vector<std::variant<Cycle, std::string>> answers;
    for (int i = 0; i < 300; ++i) {
      EngineInput& input = inputs.emplace_back(generatedThing(random, today));
      if (random() % 8 == 0 && !input.occurrences.empty()) {
        Occurrence& o = input.occurrences[random() % input.occurrences.size()];
        const CalendarDate wide(std::int64_t{1} << (32 + random() % 20));
        switch (random() % 3) {
          case 0: o.completedOn = wide; break;
          case 1: o.dueDate = CalendarDate(-wide.dayNumber()); break;
          default: o.anchorValue = wide; break;
        }
      }
      SCOPED_TRACE(toJSON(input).canonical());
      answers.push_back(answerOrError([&] { return Engine::computeCycle(input); }));
      EXPECT_EQ(answerOrError([&] { return inPlace(input); }), answers.back());
      EXPECT_EQ(answerOrError([&] { return inPlace(input, true); }), answers.back());
    }
    std::vector<std::vector<OccurrenceBrief>> briefs;
    std::vector<BriefTally> tallies;
    tallies.reserve(inputs.size());
    std::vector<Engine::InPlaceInput> inPlaceInputs;
    for (const EngineInput& input : inputs) {
      std::vector<OccurrenceBrief>& those = briefs.emplace_back();
      for (const Occurrence& o : input.occurrences) those.emplace_back(o);
      // Every other thing with its tally.
      const BriefTally* tally = tallies.size() % 2 == 0 ? &tallies.emplace_back(Engine::tally(those)) : nullptr;
      if (tally == nullptr) tallies.emplace_back();
      inPlaceInputs.push_back({input.today, input.tracker, those, input.anchors, input.now, tally});
    }
    std::vector<std::optional<std::variant<Cycle, std::string>>> together(inputs.size());
    Engine::computeCycles(
        inPlaceInputs, [&](std::size_t i, Cycle&& cycle) { together.at(i).emplace(std::move(cycle)); },
        [&](std::size_t i, const EngineError& error) { together.at(i).emplace(std::string(error.code())); });
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      ASSERT_TRUE(together[i].has_value()) << i;
      EXPECT_EQ(*together[i], answers[i]) << toJSON(inputs[i]).canonical();
    }
  }
}


// The tally keeps the latest closing days and the span of the done anchor days, from
// which a season's window and an anchor day are told without the briefs: around the
// first season's start (the fifth latest closing on either side of it), and with the
// anchor day among, between, or beyond the done ones, the answer is the record's.
TEST(ComputeCycleInPlace, TheTallysKeptDaysAnswerAsTheBriefsDo) {
  const CalendarDate today = D("2025-06-14");  // the first season starts on 2024-10-01
  struct Case {
    const char* name;
    Given given;
  };
  const auto winterDone = [](std::initializer_list<const char*> days) {
    Given g = winter(Mode::appointment, 10);
    for (const char* day : days) g.done(day);
    return g;
  };
  const Case cases[] = {
      {"four closings", winterDone({"2023-11-01", "2024-11-02", "2022-11-03", "2021-11-04"})},
      {"fifth latest before the first season",
       winterDone({"2024-10-05", "2024-12-01", "2025-01-10", "2025-02-01", "2024-09-30", "2020-11-01"})},
      {"fifth latest in the first season",
       winterDone({"2024-10-05", "2024-12-01", "2025-01-10", "2025-02-01", "2024-10-02", "2020-11-01"})},
      {"skipped among them", std::move(winterDone({"2024-10-05", "2024-12-01", "2021-01-10", "2022-02-01"})
                                            .skipped("2024-10-03").skipped("2023-10-01"))},
      {"served anchor day between others",
       std::move(passport(true).anchor("passport", "2025-03-01").done("2024-01-01", D("2024-01-01"))
                     .done("2025-02-01", D("2025-03-01")).done("2025-05-01", D("2025-09-01")))},
      {"unserved anchor day between others",
       std::move(passport(true).anchor("passport", "2025-03-01").done("2024-01-01", D("2024-01-01"))
                     .done("2025-05-01", D("2025-09-01")))},
      {"anchor day beyond every done one",
       std::move(passport(false).anchor("passport", "2026-03-01").done("2024-01-01", D("2024-01-01"))
                     .done("2025-05-01", D("2025-09-01")))},
      {"done without anchor days", std::move(passport(true).anchor("passport", "2025-03-01").done("2025-02-01"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineInput input = c.given.input;
    input.today = today;
    const Cycle expected = Engine::computeCycle(input);
    EXPECT_EQ(inPlace(input, true), expected);
    EXPECT_EQ(inPlace(input), expected);
  }
}

TEST(BriefTally, KeepsTheLatestClosingDaysAndTheDoneAnchorDaysUnlessADayIsWide) {
  std::vector<Occurrence> records;
  for (const char* day : {"2025-01-03", "2025-01-01", "2025-01-05", "2025-01-02", "2025-01-04"}) {
    records.push_back({.id = day, .outcome = Outcome::done, .completedOn = D(day)});
  }
  records[1].anchorValue = D("2024-12-01");
  records[3].anchorValue = D("2024-06-01");
  records.push_back({.id = "skipped", .dueDate = D("2025-01-06"), .outcome = Outcome::skipped});
  records.push_back({.id = "missed", .dueDate = D("2025-01-07"), .outcome = Outcome::missed});
  records.push_back({.id = "open"});
  const auto tallyOf = [](const std::vector<Occurrence>& occurrences) {
    std::vector<OccurrenceBrief> briefs;
    for (const Occurrence& o : occurrences) briefs.emplace_back(o);
    return Engine::tally(briefs);
  };
  const auto day = [](const char* text) { return static_cast<std::int32_t>(D(text).dayNumber()); };
  const BriefTally tally = tallyOf(records);
  EXPECT_TRUE(tally.daysKept);
  EXPECT_EQ(tally.closingCount, 6);
  EXPECT_EQ(std::vector<std::int32_t>(std::begin(tally.latestClosings), std::end(tally.latestClosings)),
            (std::vector<std::int32_t>{day("2025-01-06"), day("2025-01-05"), day("2025-01-04"), day("2025-01-03")}));
  EXPECT_TRUE(tally.anyDoneAnchor);
  EXPECT_EQ(tally.firstDoneAnchor, day("2024-06-01"));
  EXPECT_EQ(tally.lastDoneAnchor, day("2024-12-01"));

  records[0].completedOn = CalendarDate(std::int64_t{1} << 40);
  const BriefTally wide = tallyOf(records);
  EXPECT_FALSE(wide.daysKept);
  EXPECT_EQ(wide.closingCount, 0);
  EXPECT_FALSE(wide.anyDoneAnchor);
}

}  // namespace compute_cycle_test
}  // namespace sorrelby
