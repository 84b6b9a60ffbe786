// The agenda's bands: building them over the shown days, stacking and splitting them,
// and the forms that start from engine inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/engine/Engine.h"
#include "core/layout/AgendaBand.h"
#include "core/layout/Lists.h"
#include "core/values/JSONCoding.h"
#include "tests/core/layout/BandFixtures.h"
#include "tests/support/Dates.h"

namespace sorrelby {

void PrintTo(const AgendaBand& b, std::ostream* out) { *out << toJSON(b).canonical(); }

namespace agenda_band_test {

using namespace bandfixtures;

using Style = AgendaBand::Style;

using testing::D;

// The week of Monday 9 June 2025; today is Wednesday, index 2.
const CalendarDate from = D("2025-06-09"), to = D("2025-06-15"), today = D("2025-06-11");

const Rule appointment{Schedule::interval(DateDuration(1, 0, 0, 0)), Mode::appointment, 14};
const Rule task{Schedule::interval(DateDuration::ofMonths(6)), Mode::task, 0};

template <class Edit>
Engine::BandThing thing(const std::string& id, const Rule& rule, Status status, Edit edit,
                        std::vector<ProjectedWindow> timesToCome = {}) {
  Cycle cycle(id, status);
  edit(cycle);
  return Engine::BandThing{id, rule, cycle, std::move(timesToCome)};
}

auto window(const char* bookFrom, const char* momentEnd) {
  return [=](Cycle& c) {
    c.bookFrom = D(bookFrom);
    c.momentEnd = D(momentEnd);
  };
}

TEST(FloatingBands, WindowAndLateBands) {
  const std::vector<Engine::BandThing> things{
      thing("late", appointment, Status::overdue, window("2025-05-01", "2025-06-01")),
      thing("early", task, Status::overdue,
            [](Cycle& c) {
              window("2025-05-01", "2025-06-01")(c);
              c.actionDate = D("2025-06-02");
              c.bookmarked = true;
            }),
      thing("after", appointment, Status::overdue,
            [](Cycle& c) {
              window("2025-06-05", "2025-06-12")(c);
              c.actionDate = D("2025-06-20");
            }),
      thing("wide", task, Status::toDo, window("2025-06-01", "2025-06-30")),
      thing("edge", appointment, Status::toBook, window("2025-06-09", "2025-06-15")),
      thing("sched", appointment, Status::scheduled, window("2025-06-13", "2025-06-20")),
      thing("nap", task, Status::toDo,
            [](Cycle& c) {
              window("2025-06-10", "2025-06-11")(c);
              c.snoozed = true;
            }),
      thing("past", task, Status::toDo, window("2025-05-01", "2025-06-08")),
      thing("open", task, Status::toDo, [](Cycle& c) { c.momentEnd = D("2025-06-12"); }),
  };
  const IdList floating{"late", "early", "after", "wide", "edge", "sched",
                                          "nap",  "past",  "open",  "missing"};

  AgendaBand lateBand = late("late", 2);
  AgendaBand earlyBand = late("early", 0);
  earlyBand.isBookmarked = true;
  AgendaBand afterBand = band("after", 0, 3, Style::call);
  afterBand.continuesBefore = true;
  AgendaBand wide = band("wide", 0, 6, Style::act);
  wide.continuesBefore = wide.continuesAfter = true;
  AgendaBand sched = band("sched", 4, 6, Style::call);
  sched.continuesAfter = sched.isSoon = true;
  AgendaBand nap = band("nap", 1, 2, Style::act);
  nap.isSoon = true;
  const std::vector<AgendaBand> expected{lateBand, earlyBand, afterBand, wide, band("edge", 0, 6, Style::call),
                                         sched,    nap};
  EXPECT_EQ(Engine::floatingBands(things, floating, today, from, to, from), expected);

  // On a month grid that starts before the range, a late day before the range gives no band.
  const std::vector<AgendaBand> inRange = Engine::floatingBands(things, {"early"}, today, from, to, D("2025-05-26"));
  EXPECT_TRUE(inRange.empty());
}

TEST(FloatingBands, ProjectedBands) {
  const std::vector<ProjectedWindow> coming{{D("2025-06-13"), D("2025-06-20"), D("2025-06-17")},
                                            {D("2025-08-13"), D("2025-08-20"), D("2025-08-17")}};
  const Rule everyTwoMonths{Schedule::interval(DateDuration::ofMonths(2)), Mode::task, 0};
  const Rule everyEightWeeks{Schedule::interval(DateDuration(0, 0, 8, 0)), Mode::task, 0};
  const std::vector<Engine::BandThing> things{
      thing("eight", everyEightWeeks, Status::scheduled, [](Cycle&) {}, coming),
      thing("abc", everyTwoMonths, Status::scheduled, [](Cycle& c) { c.bookmarked = true; }, coming),
      thing("win", appointment, Status::toBook, window("2025-06-10", "2025-06-10")),
  };
  AgendaBand projected = band("abc", 4, 6, Style::act);
  projected.continuesAfter = projected.isSoon = projected.isBookmarked = true;
  projected.projectedDue = D("2025-06-20");
  // "abc" is not floating and still projects; "eight" draws no coming windows.
  EXPECT_EQ(Engine::floatingBands(things, {"win"}, today, from, to, from),
            (std::vector<AgendaBand>{band("win", 1, 1, Style::call), projected}));
  EXPECT_EQ(projected.id(), "abc-2025-06-20");
  EXPECT_TRUE(projected.isProjected());
  EXPECT_EQ(band("abc", 0, 0, Style::act).id(), "abc");
}

TEST(FloatingBands, TheFirstThingOfAnIdWins) {
  const std::vector<Engine::BandThing> things{thing("x", task, Status::toDo, window("2025-06-10", "2025-06-10")),
                                              thing("x", task, Status::toDo, window("2025-06-12", "2025-06-12"))};
  EXPECT_EQ(Engine::floatingBands(things, {"x"}, today, from, to, from),
            (std::vector<AgendaBand>{band("x", 1, 1, Style::act)}));
}

TEST(DrawsTimesToCome, ByScheduleAndLength) {
  const auto draws = [](Schedule schedule) { return Engine::drawsTimesToCome(Rule{std::move(schedule), Mode::task, 0}); };
  EXPECT_FALSE(draws(Schedule::interval(DateDuration(0, 0, 8, 0))));
  EXPECT_TRUE(draws(Schedule::interval(DateDuration::ofMonths(2))));
  EXPECT_TRUE(draws(Schedule::interval(DateDuration::ofDays(60))));
  EXPECT_FALSE(draws(Schedule::interval(DateDuration::ofDays(59))));
  EXPECT_FALSE(draws(Schedule::interval(DateDuration(0, 0, 0, 90, true))));
  EXPECT_FALSE(draws(Schedule::interval(DateDuration(0, 0, std::numeric_limits<std::int64_t>::max(), 0))));
  EXPECT_TRUE(draws(Schedule::seasonal(MonthDay::fromMonthDay(1, 1), MonthDay::fromMonthDay(2, 1))));
  EXPECT_TRUE(draws(Schedule::anchor("k", DateDuration::ofDays(1), false)));
  EXPECT_TRUE(draws(Schedule::once()));
}

TEST(StackBands, Cases) {
  const AgendaBand a = band("A", 0, 3, Style::call), b = band("B", 1, 2, Style::act);
  AgendaBand p = band("P", 0, 6, Style::act);
  p.projectedDue = D("2025-07-01");
  // Late bands pack into rows of single days, moving right before opening a row.
  EXPECT_EQ(Engine::stackBands({a, late("L1", 2), b, late("L2", 2), p}, 7),
            (std::vector<AgendaBand>{rowed(a, 0), rowed(late("L1", 2), 1), rowed(late("L2", 2), 1, 3), rowed(b, 2),
                                     rowed(p, 3)}));
  // No cell follows the last one.
  EXPECT_EQ(Engine::stackBands({late("L1", 6), late("L2", 6)}, 7),
            (std::vector<AgendaBand>{rowed(late("L1", 6), 0), rowed(late("L2", 6), 1)}));
  // Without late bands every band keeps its place.
  EXPECT_EQ(Engine::stackBands({a, b, p}, 7), (std::vector<AgendaBand>{rowed(a, 0), rowed(b, 1), rowed(p, 2)}));
  EXPECT_TRUE(Engine::stackBands({}, 7).empty());
  // A late band beyond the days moves onto the last one, before it onto the first.
  EXPECT_EQ(Engine::stackBands({late("L1", 9), late("L2", -4), late("L3", 6)}, 7),
            (std::vector<AgendaBand>{rowed(late("L1", 9), 0, 6), rowed(late("L2", -4), 0, 0), rowed(late("L3", 6), 1)}));
  // With no day at all each late band takes a row of its own.
  EXPECT_EQ(Engine::stackBands({a, late("L1", 2), late("L2", 2), b}, 0),
            (std::vector<AgendaBand>{rowed(a, 0), rowed(late("L1", 2), 1), rowed(late("L2", 2), 2), rowed(b, 3)}));
}

// Late-band packing read straight off its rule: rows of cells, each band in the first row
// with a free cell at or after its start, in the first such cell.
std::vector<AgendaBand> packedByRule(const std::vector<AgendaBand>& lates, std::int64_t dayCount) {
  std::vector<std::vector<bool>> rows;
  std::vector<AgendaBand> out;
  for (AgendaBand b : lates) {
    const std::int64_t start = std::clamp<std::int64_t>(b.first, 0, dayCount - 1);
    for (std::size_t r = 0;; ++r) {
      if (r == rows.size()) rows.emplace_back(static_cast<std::size_t>(dayCount), false);
      std::int64_t cell = start;
      while (cell < dayCount && rows[r][static_cast<std::size_t>(cell)]) ++cell;
      if (cell == dayCount) continue;
      rows[r][static_cast<std::size_t>(cell)] = true;
      b.first = b.last = cell;
      b.row = static_cast<std::int64_t>(r);
      break;
    }
    out.push_back(b);
  }
  return out;
}

TEST(StackBands, LatePackingFollowsItsRuleOnManyLayouts) {
  std::mt19937 random(17);
  for (int round = 0; round < 300; ++round) {
    const std::int64_t dayCount = 1 + static_cast<std::int64_t>(random() % 9);
    std::vector<AgendaBand> lates;
    const auto count = random() % 16;
    for (unsigned i = 0; i < count; ++i) {
      lates.push_back(late("L" + std::to_string(i), static_cast<std::int64_t>(random() % 12) - 1));
    }
    EXPECT_EQ(Engine::stackBands(lates, dayCount), packedByRule(lates, dayCount)) << "round " << round;
  }
}

TEST(SplitBands, AtARowLimit) {
  const std::vector<AgendaBand> bands{rowed(band("a", 3, 4, Style::call), 0), rowed(band("d", 5, 5, Style::call), 3),
                                      rowed(band("b", 0, 1, Style::call), 1), rowed(band("c2", 4, 4, Style::act), 2),
                                      rowed(band("c1", 1, 1, Style::act), 2)};
  EXPECT_EQ(Engine::splitBands(bands, 2), (BandSplit{{bands[0], bands[2]}, {bands[4], bands[3], bands[1]}, 3}));
  EXPECT_EQ(Engine::splitBands(bands, 0), (BandSplit{{}, {bands[0], bands[2], bands[4], bands[3], bands[1]}, 1}));
  EXPECT_EQ(Engine::splitBands(bands, 10), (BandSplit{bands, {}, 4}));
  EXPECT_EQ(Engine::splitBands({}, 0), (BandSplit{{}, {}, 0}));
}

TEST(AgendaBands, FromEngineInputsAsFromBandThings) {
  // A month grid of six weeks around today.
  const CalendarDate gridFrom = D("2025-06-02"), gridTo = D("2025-07-13");
  const auto input = [](const std::string& id, Schedule schedule, Mode mode, std::vector<Occurrence> occurrences) {
    EngineInput in;
    in.today = today;
    in.tracker = Tracker{.id = id, .title = id, .startDate = D("2024-01-01"), .rule = Rule{std::move(schedule), mode, 10}};
    in.occurrences = std::move(occurrences);
    return in;
  };
  const auto doneOn = [](const char* day) {
    return std::vector<Occurrence>{Occurrence{.id = "o", .outcome = Outcome::done, .completedOn = D(day)}};
  };
  const std::vector<EngineInput> inputs{
      input("monthly", Schedule::interval(DateDuration::ofMonths(1)), Mode::task, doneOn("2025-05-20")),
      input("broken", Schedule::interval(DateDuration::ofMonths(1)), Mode::task,
            {Occurrence{.id = "o1"}, Occurrence{.id = "o2"}}),
      input("yearly", Schedule::interval(DateDuration(1, 0, 0, 0)), Mode::appointment, doneOn("2024-06-20")),
      input("late", Schedule::interval(DateDuration::ofMonths(3)), Mode::appointment, doneOn("2025-01-05")),
      input("season", Schedule::seasonal(MonthDay::fromMonthDay(6, 20), MonthDay::fromMonthDay(7, 10)), Mode::task,
            doneOn("2024-06-25")),
  };

  // The same chain by hand: cycles, listing order, projections, lists.
  std::vector<Engine::TrackerAndCycle> pairs;
  for (const EngineInput& in : inputs) {
    if (in.tracker.id != "broken") pairs.emplace_back(in.tracker, Engine::computeCycle(in));
  }
  std::vector<Engine::BandThing> things;
  std::vector<Engine::ListedThing> listed;
  for (const auto& [tracker, cycle] : Engine::sortedForList(pairs)) {
    const EngineInput& in = *std::find_if(inputs.begin(), inputs.end(),
                                          [&](const EngineInput& i) { return i.tracker.id == tracker.id; });
    things.push_back({tracker.id, tracker.rule, cycle, Engine::projectedWindows(in, gridTo)});
    listed.emplace_back(tracker, cycle, in.occurrences);
  }
  const Lists lists = Engine::lists(listed, today);
  const std::vector<AgendaBand> expected =
      Engine::agendaBands(things, lists.bands, today, gridFrom, gridTo, gridFrom);

  const std::vector<AgendaBand> bands = Engine::agendaBands(inputs, gridFrom, gridTo, gridFrom);
  EXPECT_EQ(bands, expected);
  EXPECT_EQ(Engine::floatingBands(inputs, gridFrom, gridTo, gridFrom),
            Engine::floatingBands(things, lists.bands, today, gridFrom, gridTo, gridFrom));
  const auto has = [&bands](const std::string& id) {
    return std::any_of(bands.begin(), bands.end(), [&](const AgendaBand& b) { return b.trackerId == id; });
  };
  EXPECT_TRUE(has("monthly") && has("yearly") && has("late") && has("season"));
  EXPECT_FALSE(has("broken"));
  // The chain draws every kind of band: a late one, windows, and coming windows.
  EXPECT_TRUE(std::any_of(bands.begin(), bands.end(), [](const AgendaBand& b) { return b.isProjected(); }));
  EXPECT_TRUE(std::any_of(bands.begin(), bands.end(), [](const AgendaBand& b) { return b.lateSince.has_value(); }));
  EXPECT_TRUE(Engine::agendaBands(std::vector<EngineInput>{}, gridFrom, gridTo, gridFrom).empty());
}

TEST(AgendaBand, JSON) {
  AgendaBand b = band("abc", 2, 2, Style::late);
  b.lateSince = D("2025-06-01");
  b.isBookmarked = true;
  b.row = 3;
  EXPECT_EQ(toJSON(b).canonical(),
            R"({"continuesAfter":false,"continuesBefore":false,"first":2,"isBookmarked":true,"isSoon":false,)"
            R"("last":2,"lateSince":"2025-06-01","row":3,"style":"late","trackerId":"abc"})");
  EXPECT_EQ(decodeAs<AgendaBand>(toJSON(b)), b);
  b.lateSince.reset();
  b.projectedDue = D("2026-05-01");
  b.style = Style::act;
  EXPECT_EQ(decodeAs<AgendaBand>(JSONValue::parse(toJSON(b).canonical())), b);
  JSONObject wrong = toJSON(b).asObject();
  wrong.set("style", JSONValue("soon"));
  EXPECT_THROW(decodeAs<AgendaBand>(JSONValue(wrong)), DecodingError);
  EXPECT_EQ(bandStyleFromRawText("act"), Style::act);
  EXPECT_EQ(bandStyleFromRawText("Act"), std::nullopt);
}

}  // namespace agenda_band_test
}  // namespace sorrelby
