// The agenda's bands over a listing of 10,000 things, a third of them drawing their coming
// windows: the month grid's chain (bands stacked, then split at a row limit over 42 days) and
// the week's chain (floating bands, then the floating lane of 6 rows with measured chips).
// Goal: each chain under 4 ms. Beside them, the form that starts from engine inputs and the
// 10,000 cycle computations alone.

#include <benchmark/benchmark.h>

#include "LayoutFixture.h"
#include "core/layout/AgendaBand.h"
#include "core/layout/Lane.h"
#include "core/layout/Lists.h"

namespace sorrelby {
namespace {

constexpr std::size_t thingCount = 10'000;
const CalendarDate gridFrom = benchfixture::today.adding(-12), gridTo = gridFrom.adding(41);
const CalendarDate weekFrom = benchfixture::today.adding(-5), weekTo = weekFrom.adding(6);

struct Prepared {
  std::vector<EngineInput> inputs;
  std::vector<Engine::BandThing> things;
  IdList floating;
  std::size_t drawing = 0;
};

// The band things as the views prepare them, in list order, with the lists' bands; the
// coming windows of the next two years, as the agenda keeps them.
const Prepared& prepared() {
  static const Prepared p = [] {
    Prepared out;
    out.inputs = benchfixture::listing(thingCount).inputs;
    std::vector<Engine::ListedThing> listed = benchfixture::listedThings(out.inputs);
    std::vector<Engine::ListedThing> ordered;
    for (std::size_t i : Engine::listOrder(listed)) {
      const Engine::ListedThing& thing = listed[i];
      Engine::BandThing band{thing.tracker.id, thing.tracker.rule, thing.cycle, {}};
      // A third of the things draw their coming windows, spread over the listing.
      if (out.drawing * 3 < out.things.size() + 1 && Engine::drawsTimesToCome(band.rule)) {
        EngineInput input;
        input.today = benchfixture::today;
        input.tracker = thing.tracker;
        band.timesToCome = Engine::projectedWindows(input, thing.cycle, benchfixture::today.addingYears(2));
        if (!band.timesToCome.empty()) ++out.drawing;
      }
      out.things.push_back(std::move(band));
      ordered.push_back(thing);
    }
    out.floating = Engine::bandsList(ordered);
    return out;
  }();
  return p;
}

void BM_MonthGrid(benchmark::State& state) {
  const Prepared& p = prepared();
  std::size_t shown = 0;
  for (auto _ : state) {
    const BandSplit split = Engine::splitBands(
        Engine::agendaBands(p.things, p.floating, benchfixture::today, gridFrom, gridTo, gridFrom), 5);
    shown = split.shown.size();
    benchmark::DoNotOptimize(split);
  }
  state.counters["drawing"] = static_cast<double>(p.drawing);
  state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_MonthGrid)->Unit(benchmark::kMillisecond);

void BM_WeekLane(benchmark::State& state) {
  const Prepared& p = prepared();
  LaneSpec spec{7, 6, 320, 6, 40, {}};
  // Every chip measured, as the week view keeps them, 60 to 180 wide.
  std::size_t n = 0;
  for (const AgendaBand& band :
       Engine::floatingBands(p.things, p.floating, benchfixture::today, weekFrom, weekTo, weekFrom)) {
    spec.chipWidths[band.id()] = 60.0 + static_cast<double>(n++ % 13) * 10.0;
  }
  std::size_t bandCount = 0;
  for (auto _ : state) {
    std::vector<AgendaBand> bands =
        Engine::floatingBands(p.things, p.floating, benchfixture::today, weekFrom, weekTo, weekFrom);
    bandCount = bands.size();
    benchmark::DoNotOptimize(Engine::lane(std::move(bands), spec));
  }
  state.counters["bands"] = static_cast<double>(bandCount);
}
BENCHMARK(BM_WeekLane)->Unit(benchmark::kMillisecond);

void BM_AgendaBandsFromInputs(benchmark::State& state) {
  const Prepared& p = prepared();
  for (auto _ : state) benchmark::DoNotOptimize(Engine::agendaBands(p.inputs, gridFrom, gridTo, gridFrom));
}
BENCHMARK(BM_AgendaBandsFromInputs)->Unit(benchmark::kMillisecond);

void BM_CycleComputations(benchmark::State& state) {
  const Prepared& p = prepared();
  for (auto _ : state) {
    for (const EngineInput& input : p.inputs) benchmark::DoNotOptimize(Engine::computeCycle(input));
  }
}
BENCHMARK(BM_CycleComputations)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
