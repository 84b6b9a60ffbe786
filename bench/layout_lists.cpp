// The lists and the search over a listing of 10,000 things, beside the cycle
// computations they follow. Goals: the lists under 2 ms; one keystroke's search of
// all 10,000 things under 16 ms (one frame). BM_ListsCopy, a copy of BM_Lists's
// answer, is the floor of any computation that answers in these types.

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "LayoutFixture.h"
#include "bench/BenchSmoke.h"
#include "core/layout/ListSearch.h"
#include "core/layout/Lists.h"

namespace sorrelby {
namespace {

const std::size_t thingCount = benchSmoke() ? 100 : 10'000;

const benchfixture::Listing& theListing() {
  static const benchfixture::Listing listing = benchfixture::listing(thingCount);
  return listing;
}

void BM_CycleComputations(benchmark::State& state) {
  const auto& inputs = theListing().inputs;
  for (auto _ : state) {
    for (const EngineInput& input : inputs) {
      try {
        benchmark::DoNotOptimize(Engine::computeCycle(input));
      } catch (const EngineError&) {
      }
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * inputs.size()));
}
BENCHMARK(BM_CycleComputations)->Unit(benchmark::kMillisecond);

void BM_Lists(benchmark::State& state) {
  const std::vector<Engine::ListedThing> things = benchfixture::listedThings(theListing().inputs);
  if (things.size() != thingCount) state.SkipWithError("a generated thing failed to compute");
  for (auto _ : state) benchmark::DoNotOptimize(Engine::lists(things, benchfixture::today));
  const Lists lists = Engine::lists(things, benchfixture::today);
  state.counters["toPlace"] = static_cast<double>(lists.toPlace.size());
  state.counters["done"] = static_cast<double>(lists.done.size());
  state.counters["year"] = static_cast<double>(lists.year.size());
}
BENCHMARK(BM_Lists)->Unit(benchmark::kMillisecond);

// A copy of the lists BM_Lists gives: their lists of ids and done rows copied (views
// into texts the copy shares) and freed again, which any computation of them costs at least.
void BM_ListsCopy(benchmark::State& state) {
  const Lists lists = Engine::lists(benchfixture::listedThings(theListing().inputs), benchfixture::today);
  for (auto _ : state) {
    Lists copy = lists;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_ListsCopy)->Unit(benchmark::kMillisecond);

// One keystroke: the query against every thing's title and person's name.
void BM_Search(benchmark::State& state, std::string_view query) {
  const auto& listing = theListing();
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (std::size_t i = 0; i < listing.inputs.size(); ++i) {
      const std::array<std::string_view, 2> texts{listing.inputs[i].tracker.title, listing.names[i]};
      found += ListSearch::matches(query, std::span<const std::string_view>(texts)) ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_Search, french, "contrôle hél")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, plain, "vaccin marie")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, japanese, "検診 花子")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
