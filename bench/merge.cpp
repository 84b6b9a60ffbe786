// Merges of synced states: the full merge of two large states that differ in
// 1% of their records, and the pairwise merge of a batch into a large state,
// whose cost must follow the batch and not the state.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/BenchSmoke.h"
#include "bench/StateFixture.h"
#include "core/merge/Merge.h"
#include "core/state/GlobalState.h"

namespace sorrelby {
namespace {

using namespace benchfixture;

// Two states of 100,000 records each that differ in 1% of their records.
void BM_FullMerge(benchmark::State& bench) {
  const GlobalState a = makeState(bench.range(0));
  const GlobalState b = Merge::apply(makeBatch(a, bench.range(0) / 100), a);
  for (auto _ : bench) benchmark::DoNotOptimize(Merge::merge({a, b}));
  bench.counters["records"] = static_cast<double>(bench.range(0));
}
BENCHMARK(BM_FullMerge)->Apply([](benchmark::internal::Benchmark* b) {
  b->Arg(10'000);
  if (!benchSmoke()) b->Arg(100'000);
})->Unit(benchmark::kMillisecond);

// The pairwise merge of a batch into a state that is a merge result (as the
// journal pass's running state is after its first batch).
void BM_PairwiseMerge(benchmark::State& bench) {
  const GlobalState base = Merge::merge({makeState(bench.range(0))});
  const GlobalState batch = makeBatch(base, bench.range(1));
  for (auto _ : bench) benchmark::DoNotOptimize(Merge::apply(batch, base));
  bench.counters["state"] = static_cast<double>(bench.range(0));
  bench.counters["batch"] = static_cast<double>(bench.range(1));
}
BENCHMARK(BM_PairwiseMerge)
    ->Apply([](benchmark::internal::Benchmark* b) {
      b->Args({10'000, 1'000});
      if (benchSmoke()) return;
      b->Args({100'000, 1'000})
          ->Args({1'000'000, 1'000})
          ->Args({100'000, 100})
          ->Args({100'000, 10'000})
          ->Args({1'000'000, 10'000});
    })
    ->Unit(benchmark::kMicrosecond);

// The container's floor under the pairwise merge: the same writes as the merge
// makes, with CowTable alone, into copies of the same tables: every record and
// tombstone of the batch set and every row a tombstone names erased, with no
// precedence and no settling. BM_PairwiseMerge compares with it.
void BM_CowTableInsertFloor(benchmark::State& bench) {
  const GlobalState base = Merge::merge({makeState(bench.range(0))});
  const GlobalState batch = makeBatch(base, bench.range(1));
  for (auto _ : bench) {
    GlobalState result = base;
    for (const auto& [id, record] : batch.occurrences) result.occurrences.set(id, record);
    for (const auto& [id, record] : batch.events) result.events.set(id, record);
    for (const auto& [key, tombstone] : batch.tombstones) {
      result.tombstones.set(key, tombstone);
      const auto slash = key.find('/');
      if (key.compare(0, slash, "events") == 0) result.events.erase(std::string_view(key).substr(slash + 1));
      if (key.compare(0, slash, "occurrences") == 0) {
        result.occurrences.erase(std::string_view(key).substr(slash + 1));
      }
    }
    benchmark::DoNotOptimize(result);
  }
  bench.counters["state"] = static_cast<double>(bench.range(0));
  bench.counters["batch"] = static_cast<double>(bench.range(1));
}
BENCHMARK(BM_CowTableInsertFloor)
    ->Apply([](benchmark::internal::Benchmark* b) {
      b->Args({10'000, 1'000});
      if (!benchSmoke()) b->Args({100'000, 1'000})->Args({1'000'000, 1'000});
    })
    ->Unit(benchmark::kMicrosecond);

// A batch whose every tracker ends up with two open occurrences to settle.
void BM_PairwiseMergeSettlingOccurrences(benchmark::State& bench) {
  const GlobalState base = Merge::merge({makeState(bench.range(0))});
  const GlobalState batch = makeBatch(base, bench.range(1), true);
  for (auto _ : bench) benchmark::DoNotOptimize(Merge::apply(batch, base));
}
BENCHMARK(BM_PairwiseMergeSettlingOccurrences)->Args({benchSmoke() ? 10'000 : 100'000, 1'000})->Unit(benchmark::kMicrosecond);

// The same, two states that differ in 1%: the second applied to the first.
void BM_PairwiseMergeOfTwoStates(benchmark::State& bench) {
  const GlobalState a = Merge::merge({makeState(bench.range(0))});
  const GlobalState batch = makeBatch(a, bench.range(0) / 100);
  const GlobalState b = Merge::apply(batch, a);
  for (auto _ : bench) benchmark::DoNotOptimize(Merge::apply(batch, a));
  benchmark::DoNotOptimize(b);
}
BENCHMARK(BM_PairwiseMergeOfTwoStates)->Arg(benchSmoke() ? 10'000 : 100'000)->Unit(benchmark::kMicrosecond);

// A base that no merge gave back: the first merge into it walks its trackers
// and occurrences once. Only the merge is timed: the bases are made beforehand
// and freed afterwards.
void BM_PairwiseMergeFirstIntoAFreshBase(benchmark::State& bench) {
  constexpr int runs = 10;
  const GlobalState fresh = makeState(bench.range(0));
  const GlobalState batch = makeBatch(fresh, 1'000);
  std::vector<GlobalState> bases;
  for (int i = 0; i < runs; ++i) {
    GlobalState base = fresh;
    base.trackers = StampedTable<Tracker>::fromRows({fresh.trackers.begin(), fresh.trackers.end()});
    base.occurrences =
        StampedTable<OccurrenceRecord>::fromRows({fresh.occurrences.begin(), fresh.occurrences.end()});
    bases.push_back(std::move(base));
  }
  std::vector<GlobalState> results;
  std::size_t next = 0;
  for (auto _ : bench) results.push_back(Merge::apply(batch, bases[next++]));
}
BENCHMARK(BM_PairwiseMergeFirstIntoAFreshBase)->Arg(benchSmoke() ? 10'000 : 100'000)->Iterations(benchSmoke() ? 1 : 10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
