// The cycle computation over a whole listing: 10,000 things with 20 occurrences each,
// a mix of schedules and modes, computed as the lists do on every change. Goal: the
// whole listing under 5 ms on one core.
//
// BM_ComputeCycle/all computes the mixed listing as the app reads it: off a synced
// state, each thing's occurrences found through the state's index by thing and walked
// by their briefs. BM_ComputeCycle/inputs, its reference in the same run, computes the
// same things from EngineInputs that hold copies of their records. BM_ComputeCycle/briefs
// is /all with the things found beforehand (the computations alone); /indexCopied is
// /all with each thing computed from copies of its records; /find, the walk of /all alone.
// BM_ComputeCycle/<kind> lists
// 10,000 things of one schedule kind from EngineInputs, to find the slowest. "per_thing"
// is the time of one computation.

#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/BenchSmoke.h"
#include "bench/Ids.h"
#include "core/engine/Engine.h"
#include "core/state/GlobalState.h"
#include "core/state/ThingWalk.h"

namespace sorrelby {
namespace {

const std::size_t thingCount = benchSmoke() ? 100 : 10'000;
constexpr std::size_t occurrencesPerThing = 20;
const CalendarDate today = CalendarDate::fromYearMonthDay(2025, 6, 14);
const LocalDateTime now(today, 14 * 60 + 5);

using bench::uuidLike;

Schedule scheduleOf(Schedule::Kind kind, std::mt19937_64& random) {
  switch (kind) {
    case Schedule::Kind::interval: {
      static const std::array<DateDuration, 5> everies = {DateDuration::ofMonths(1), DateDuration::ofMonths(3),
                                                          DateDuration(1, 0, 0, 0), DateDuration(0, 0, 2, 0),
                                                          DateDuration(2, 0, 0, 0)};
      return Schedule::interval(everies[random() % everies.size()]);
    }
    case Schedule::Kind::seasonal:
      return random() % 2 ? Schedule::seasonal(MonthDay::fromMonthDay(10, 1), MonthDay::fromMonthDay(3, 31))
                          : Schedule::seasonal(MonthDay::fromMonthDay(4, 15), MonthDay::fromMonthDay(6, 30));
    case Schedule::Kind::anchor:
      return Schedule::anchor("passport", DateDuration(0, 2, 0, 0, true), random() % 3 != 0);
    case Schedule::Kind::once: return Schedule::once();
  }
  return Schedule::once();
}

// One thing with a history of closed cycles at its rhythm and, for most, one open cycle
// (waiting, snoozed, bookmarked or booked: some booked today, some already passed).
EngineInput thing(Schedule::Kind kind, std::mt19937_64& random) {
  EngineInput input;
  input.today = today;
  input.now = now;
  Tracker& t = input.tracker;
  t.id = uuidLike(random, "tracker-");
  t.title = "Contrôle annuel " + std::to_string(random() % 1000);
  t.category = "health";
  if (random() % 2) t.contactId = uuidLike(random, "contact-");
  t.startDate = CalendarDate::fromYearMonthDay(2018, 1, 1);
  t.state = random() % 20 == 0 ? TrackerState::paused : TrackerState::active;
  t.rule = {scheduleOf(kind, random), random() % 2 ? Mode::task : Mode::appointment,
            static_cast<std::int64_t>(random() % 60)};
  if (random() % 4 == 0) t.leadTimeDays = static_cast<std::int64_t>(random() % 90);
  if (kind == Schedule::Kind::anchor || random() % 10 == 0) {
    input.anchors.emplace(kind == Schedule::Kind::anchor ? "passport" : "due",
                          today.adding(static_cast<std::int64_t>(random() % 700) - 100));
  }

  const bool withOpen = random() % 5 != 0;
  const std::size_t closed = occurrencesPerThing - (withOpen ? 1 : 0);
  CalendarDate day = today.adding(-static_cast<std::int64_t>(closed) * 90 - 30);
  for (std::size_t i = 0; i < closed; ++i) {
    Occurrence o;
    o.id = uuidLike(random, "occurrence-");
    o.dueDate = day;
    const auto roll = random() % 10;
    o.outcome = roll < 8 ? Outcome::done : roll == 8 ? Outcome::skipped : Outcome::missed;
    if (o.outcome == Outcome::done) {
      o.completedOn = day.adding(static_cast<std::int64_t>(random() % 10));
      o.bookedOn = day.adding(-20);
      o.appointmentDate = o.completedOn;
      o.appointmentTime = "09:30";
      o.appointmentPlace = "Cabinet médical, 12 rue des Lilas";
      if (kind == Schedule::Kind::anchor) o.anchorValue = day.adding(60);
    }
    if (random() % 4 == 0) o.note = "Apporter la carte et l'ordonnance précédente.";
    input.occurrences.push_back(std::move(o));
    day = day.adding(90);
  }
  if (withOpen) {
    Occurrence o;
    o.id = uuidLike(random, "occurrence-");
    switch (random() % 4) {
      case 0: o.snoozedUntil = today.adding(static_cast<std::int64_t>(random() % 20) - 5); break;
      case 1: o.bookmarkedOn = today.adding(-3); break;
      case 2:
        o.bookedOn = today.adding(-10);
        o.appointmentDate = today.adding(static_cast<std::int64_t>(random() % 30) - 3);
        o.appointmentTime = random() % 2 ? "14:00" : "08:15";
        break;
      default: break;
    }
    input.occurrences.push_back(std::move(o));
  }
  return input;
}

std::vector<EngineInput> listing(std::optional<Schedule::Kind> only) {
  std::mt19937_64 random(20250614);
  std::vector<EngineInput> things;
  things.reserve(thingCount);
  for (std::size_t i = 0; i < thingCount; ++i) {
    const auto kind = only ? *only : static_cast<Schedule::Kind>(i % 10 < 6 ? 0 : i % 10 < 8 ? 1 : i % 10 == 8 ? 2 : 3);
    things.push_back(thing(kind, random));
  }
  return things;
}

void computeAll(benchmark::State& state, std::optional<Schedule::Kind> only) {
  const std::vector<EngineInput> things = listing(only);
  std::size_t errors = 0;
  for (auto _ : state) {
    for (const EngineInput& input : things) {
      try {
        benchmark::DoNotOptimize(Engine::computeCycle(input));
      } catch (const EngineError&) {
        ++errors;
      }
    }
  }
  if (errors != 0) state.SkipWithError("a generated thing failed to compute");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * things.size()));
  state.counters["per_thing"] = benchmark::Counter(static_cast<double>(things.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The listing filed in a synced state, with each thing's anchor days in the order of
// the trackers table (as the EngineInputs of BM_ComputeCycle/all hold theirs ready).
struct IndexedListing {
  GlobalState state;
  std::vector<AnchorDays> anchors;
};

IndexedListing indexedListing() {
  const std::vector<EngineInput> things = listing(std::nullopt);
  std::vector<std::pair<std::string, Stamped<Tracker>>> trackerRows;
  std::vector<std::pair<std::string, Stamped<OccurrenceRecord>>> occurrenceRows;
  std::vector<std::pair<std::string, Stamped<AnchorRecord>>> anchorRows;
  const std::string at = "2025-06-01T10:00:00.000Z";
  for (const EngineInput& input : things) {
    const std::string& id = input.tracker.id;
    trackerRows.emplace_back(id, Stamped<Tracker>(input.tracker, at, "bench"));
    for (const Occurrence& o : input.occurrences) {
      occurrenceRows.emplace_back(o.id, Stamped<OccurrenceRecord>(OccurrenceRecord{id, o}, at, "bench"));
    }
    for (const auto& [key, day] : input.anchors) {
      anchorRows.emplace_back(id + "." + key, Stamped<AnchorRecord>(AnchorRecord{id, key, day}, at, "bench"));
    }
  }
  IndexedListing l;
  l.state.trackers = StampedTable<Tracker>::fromRows(std::move(trackerRows));
  l.state.occurrences = StampedTable<OccurrenceRecord>::fromRows(std::move(occurrenceRows));
  l.state.anchors = StampedTable<AnchorRecord>::fromRows(std::move(anchorRows));
  for (const auto& [id, row] : l.state.trackers) l.anchors.push_back(l.state.anchorsOf(id));
  return l;
}

// Every thing's cycle, as a listing reads the state: the trackers table and the index of
// occurrences by thing walked side by side (forEachThing), each thing's occurrences read
// by their briefs and computed in turn (Engine::computeCycles).
// With `foundBefore`, the walk is done once, outside the timing: the computations alone.
// With `copied`, each thing is computed as an EngineInput of copies of its tracker and
// occurrences, as a listing without briefs must.
void computeThroughIndex(benchmark::State& state, bool foundBefore, bool copied) {
  const IndexedListing l = indexedListing();
  std::vector<Engine::InPlaceInput> things;
  things.reserve(l.anchors.size());
  const auto find = [&] {
    things.clear();
    forEachThing(l.state, [&](const Tracker& tracker, const OccurrenceIndex::Range& occurrences) {
      things.push_back(Engine::InPlaceInput{today, tracker, occurrences.briefs(), l.anchors[things.size()], now,
                                            occurrences.tally()});
    });
  };
  if (foundBefore) find();
  std::size_t errors = 0;
  for (auto _ : state) {
    if (!foundBefore) find();
    if (copied) {
      for (const Engine::InPlaceInput& thing : things) {
        std::vector<Occurrence> occurrences;
        occurrences.reserve(thing.occurrences.size());
        for (const OccurrenceBrief& brief : thing.occurrences) occurrences.push_back(brief.record());
        try {
          benchmark::DoNotOptimize(Engine::computeCycle(
              EngineInput{today, thing.tracker, std::move(occurrences), thing.anchors, now}));
        } catch (const EngineError&) {
          ++errors;
        }
      }
      continue;
    }
    Engine::computeCycles(
        things, [](std::size_t, Cycle&& cycle) { benchmark::DoNotOptimize(cycle); },
        [&errors](std::size_t, const EngineError&) { ++errors; });
  }
  if (errors != 0) state.SkipWithError("a generated thing failed to compute");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * l.anchors.size()));
  state.counters["per_thing"] = benchmark::Counter(static_cast<double>(l.anchors.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The walk of BM_ComputeCycle/all alone: each thing found with its occurrences, nothing computed.
void findOnly(benchmark::State& state) {
  const IndexedListing l = indexedListing();
  std::vector<Engine::InPlaceInput> things;
  things.reserve(l.anchors.size());
  for (auto _ : state) {
    things.clear();
    forEachThing(l.state, [&](const Tracker& tracker, const OccurrenceIndex::Range& occurrences) {
      things.push_back(Engine::InPlaceInput{today, tracker, occurrences.briefs(), l.anchors[things.size()], now,
                                            occurrences.tally()});
    });
    benchmark::DoNotOptimize(things.data());
  }
}
BENCHMARK(findOnly)->Name("BM_ComputeCycle/find")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(computeThroughIndex, all, false, false)->Name("BM_ComputeCycle/all")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(computeThroughIndex, indexCopied, false, true)
    ->Name("BM_ComputeCycle/indexCopied")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(computeThroughIndex, briefs, true, false)->Name("BM_ComputeCycle/briefs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(computeAll, inputs, std::nullopt)->Name("BM_ComputeCycle/inputs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(computeAll, interval, Schedule::Kind::interval)->Name("BM_ComputeCycle/interval")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(computeAll, seasonal, Schedule::Kind::seasonal)->Name("BM_ComputeCycle/seasonal")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(computeAll, anchor, Schedule::Kind::anchor)->Name("BM_ComputeCycle/anchor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(computeAll, once, Schedule::Kind::once)->Name("BM_ComputeCycle/once")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
