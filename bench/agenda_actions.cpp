// One action on a thing as a click pays it, with the redraw it causes: `perform` of
// `complete` on one thing of a state of 10,000 things (each done twice before), the
// listing read once after it. Reference in the same run: the listing's rebuild alone
// after a state change.
// Goal: the action with its listing at most the reference plus 4 ms.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "Sorrelby/model/UndoStack.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "bench/BenchSmoke.h"

namespace sorrelby {
namespace {

constexpr int thingCount = 10'000;
const std::string stamp = "2025-12-01T08:00:00.000Z";

std::string numbered(const char* prefix, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s-%06d", prefix, n);
  return text;
}

GlobalState bigState() {
  std::vector<std::pair<std::string, Stamped<Tracker>>> trackers;
  std::vector<std::pair<std::string, Stamped<OccurrenceRecord>>> occurrences;
  const CalendarDate today = CalendarDate::fromYearMonthDay(2026, 1, 5);
  for (int t = 0; t < thingCount; ++t) {
    Tracker tracker{.id = numbered("thing", t), .title = "Thing " + std::to_string(t), .category = "health"};
    tracker.rule.schedule = Schedule::interval(DateDuration(0, 6, 0, 0));
    trackers.emplace_back(tracker.id, Stamped<Tracker>(tracker, stamp, "other"));
    for (int k = 0; k < 2; ++k) {
      Occurrence o{.id = numbered("occurrence", t * 2 + k)};
      o.outcome = Outcome::done;
      o.completedOn = today.adding(-400 + k * 190 - t % 30);
      occurrences.emplace_back(o.id, Stamped<OccurrenceRecord>(OccurrenceRecord{tracker.id, o}, stamp, "other"));
    }
  }
  GlobalState state;
  state.trackers = StampedTable<Tracker>::fromRows(std::move(trackers));
  state.occurrences = StampedTable<OccurrenceRecord>::fromRows(std::move(occurrences));
  return state;
}

struct Fixture {
  Fixture() : model(world.start()) {
    model.setState(bigState());
    model.attachUndoStack(&stack);
    model.listing();
    world.store().database().sync([] {});
  }
  ModelWorld world;
  UndoStack stack;
  AppModel& model;
  int next = 0;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void drain(Fixture& f) {
  f.world.store().database().sync([] {});
  f.stack.removeAll();
}

void BM_PerformCompleteThenListing(benchmark::State& state) {
  Fixture& f = fixture();
  std::int64_t applied = 0;
  for (auto _ : state) {
    const std::string id = numbered("thing", f.next++ % thingCount);
    applied += f.model.perform(Action::complete(), id) ? 1 : 0;
    benchmark::DoNotOptimize(f.model.listing().entries.size());
    if (f.next % 64 == 0) {
      state.PauseTiming();
      drain(f);
      state.ResumeTiming();
    }
  }
  state.counters["applied"] = static_cast<double>(applied);
}
BENCHMARK(BM_PerformCompleteThenListing)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 200);

void BM_ListingRebuildAfterChange(benchmark::State& state) {
  Fixture& f = fixture();
  std::int64_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.model.saveSetting("bench.round", std::to_string(++n));
    if (n % 64 == 0) drain(f);
    state.ResumeTiming();
    benchmark::DoNotOptimize(f.model.listing().entries.size());
  }
}
BENCHMARK(BM_ListingRebuildAfterChange)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 200);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
