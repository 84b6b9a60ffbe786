// The model's projected windows, which the agenda asks for every listed thing each
// time it lays out its lanes: projectedDays for 10,000 things (a third coming back
// every 60 days or more, the others sooner) up to the last day of a 42-day month
// grid, on a model over the fakes in the zone of Paris. Cold: the first asks after a
// new state revision; warm: the same asks again. Beside them, as the reference of
// the same run, the engine's projectedWindows of the same 10,000 things.
// Goals: warm, all 10,000 under 1 ms; cold, at most 1.2 times the reference.

#include <benchmark/benchmark.h>

#include <memory>

#include "Sorrelby/formatting/Calendar.h"
#include "bench/LayoutFixture.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace {

constexpr std::size_t thingCount = 10'000;
// June 2025 starts on a Sunday: its grid runs from 2025-05-26 to 2025-07-06.
const CalendarDate lastGridDay = CalendarDate::fromYearMonthDay(2025, 7, 6);
const std::string stampText = "2025-06-01T10:00:00.000Z";

struct Fixture {
  ModelWorld world;
  AppModel* model = nullptr;
  std::vector<Tracker> trackers;
  std::vector<EngineInput> inputs;

  Fixture() {
    benchfixture::Listing listing = benchfixture::listing(thingCount);
    const std::array<DateDuration, 3> longRhythms = {DateDuration::ofMonths(3), DateDuration::ofMonths(6),
                                                     DateDuration(1, 0, 0, 0)};
    const std::array<DateDuration, 3> shortRhythms = {DateDuration::ofMonths(1), DateDuration::ofDays(56),
                                                      DateDuration::ofDays(14)};
    GlobalState state;
    for (std::size_t i = 0; i < listing.inputs.size(); ++i) {
      EngineInput& input = listing.inputs[i];
      Tracker& tracker = input.tracker;
      const auto& rhythms = i % 3 == 0 ? longRhythms : shortRhythms;
      tracker.rule.schedule = Schedule::interval(rhythms[(i / 3) % rhythms.size()]);
      state.trackers.set(tracker.id, Stamped<Tracker>(tracker, stampText, "device-a"));
      for (const Occurrence& occurrence : input.occurrences) {
        state.occurrences.set(occurrence.id,
                              Stamped<OccurrenceRecord>({tracker.id, occurrence}, stampText, "device-a"));
      }
      trackers.push_back(tracker);
    }
    model = &world.start();
    Calendar::setCurrent(Calendar::inZone("Europe/Paris").value());
    // 2025-06-14 14:05 in Paris.
    world.clock.setNow(Instant::fromSeconds(1'749'902'700));
    model->setState(std::move(state));
    // The engine inputs as engineInput gives them, gathered in one walk of the state.
    const auto occurrences = model->state().occurrencesByTracker();
    const auto anchors = model->state().anchorsByTracker();
    for (const Tracker& tracker : trackers) {
      EngineInput input;
      input.now = model->now();
      input.today = input.now->date();
      input.tracker = tracker;
      if (const auto own = occurrences.find(tracker.id); own != occurrences.end()) {
        for (const Occurrence* occurrence : own->second) input.occurrences.push_back(*occurrence);
      }
      if (const auto days = anchors.find(tracker.id); days != anchors.end()) input.anchors = days->second;
      inputs.push_back(std::move(input));
    }
  }
};

Fixture& fixture() {
  static auto* value = new Fixture();  // kept to the end of the run
  return *value;
}

std::size_t askAll(AppModel& model, const std::vector<Tracker>& trackers) {
  std::size_t windows = 0;
  for (const Tracker& tracker : trackers) windows += model.projectedDays(tracker, lastGridDay).size();
  return windows;
}

void BM_ProjectedDaysCold(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.model->setState(f.model->state());  // a new revision: the cache starts empty
    state.ResumeTiming();
    benchmark::DoNotOptimize(askAll(*f.model, f.trackers));
  }
}
BENCHMARK(BM_ProjectedDaysCold)->Unit(benchmark::kMillisecond);

void BM_ProjectedDaysWarm(benchmark::State& state) {
  Fixture& f = fixture();
  askAll(*f.model, f.trackers);
  std::size_t windows = 0;
  for (auto _ : state) benchmark::DoNotOptimize(windows = askAll(*f.model, f.trackers));
  state.counters["windows"] = static_cast<double>(windows);
}
BENCHMARK(BM_ProjectedDaysWarm)->Unit(benchmark::kMillisecond);

void BM_EngineProjectedWindowsReference(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    std::size_t windows = 0;
    for (const EngineInput& input : f.inputs) {
      try {
        windows += Engine::projectedWindows(input, lastGridDay).size();
      } catch (const std::exception&) {
      }
    }
    benchmark::DoNotOptimize(windows);
  }
}
BENCHMARK(BM_EngineProjectedWindowsReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
