// Merges of synced states: the full merge of two large states that differ in
// 1% of their records, and the pairwise merge of a batch into a large state,
// whose cost must follow the batch and not the state.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bench/BenchSmoke.h"
#include "bench/StateFixture.h"
#include "core/journal/StateTables.h"
#include "core/merge/Merge.h"
#include "core/state/GlobalState.h"
#include "core/values/TableDiff.h"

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

// The writes a pairwise merge made to its base: for each table, in the order
// the merge edits them (tombstones, then the tables in field order), the rows
// it set and the keys it erased, found by comparing its result with the base.
struct MergeWrites {
  template <class V>
  struct Table {
    std::vector<std::pair<std::string, V>> set;
    std::vector<std::string> erased;

    static Table of(const CowTable<V>& result, const CowTable<V>& base) {
      Table writes;
      detail::diffTables(
          result, base, [&](const std::string& key, const V& row) { writes.set.emplace_back(key, row); },
          [&](const std::string& key) { writes.erased.push_back(key); });
      return writes;
    }
    // Replays the writes on `table`, a copy of the base, in key order and
    // together, as the merge hands them to each table.
    void replay(CowTable<V>& table) const {
      typename CowTable<V>::Edits edits;
      auto s = set.begin();
      auto e = erased.begin();
      while (s != set.end() || e != erased.end()) {
        if (e == erased.end() || (s != set.end() && s->first < *e)) {
          edits.set(s->first, s->second);
          ++s;
        } else {
          edits.erase(*e);
          ++e;
        }
      }
      table.edit(std::move(edits));
    }
    std::size_t size() const { return set.size() + erased.size(); }
  };

  Table<Tombstone> tombstones;
  std::tuple<Table<Stamped<Contact>>, Table<Stamped<ContactGroup>>, Table<Stamped<GroupMember>>,
             Table<Stamped<Category>>, Table<Stamped<Tracker>>, Table<Stamped<OccurrenceRecord>>,
             Table<Stamped<AnchorRecord>>, Table<Stamped<Event>>, Table<Stamped<std::string>>>
      tables;

  MergeWrites(const GlobalState& result, const GlobalState& base) {
    if (!(result.opaque == base.opaque)) throw std::logic_error("the floor replays no carried rows");
    tombstones = Table<Tombstone>::of(result.tombstones, base.tombstones);
    detail::forEachTableMember([&](std::string_view, auto member) {
      using V = typename std::decay_t<decltype(result.*member)>::mapped_type;
      std::get<Table<V>>(tables) = Table<V>::of(result.*member, base.*member);
    });
  }
  void replay(GlobalState& state) const {
    tombstones.replay(state.tombstones);
    detail::forEachTableMember([&](std::string_view, auto member) {
      using V = typename std::decay_t<decltype(state.*member)>::mapped_type;
      std::get<Table<V>>(tables).replay(state.*member);
    });
  }
  std::size_t size() const {
    std::size_t writes = tombstones.size();
    std::apply([&](const auto&... table) { ((writes += table.size()), ...); }, tables);
    return writes;
  }
};

// The container's floor under the pairwise merge: the very writes the merge
// makes (the same rows set and keys erased in the same tables, in the same
// order, each table's taken together as the merge hands them), with CowTable
// alone, into copies of the same base, and the edited copy freed as the merge's
// result is; with no lookups, no precedence and no settling. BM_PairwiseMerge compares with it.
void BM_CowTableInsertFloor(benchmark::State& bench) {
  const GlobalState base = Merge::merge({makeState(bench.range(0))});
  const GlobalState batch = makeBatch(base, bench.range(1));
  const MergeWrites writes(Merge::apply(batch, base), base);
  for (auto _ : bench) {
    GlobalState result = base;
    writes.replay(result);
    benchmark::DoNotOptimize(result);
  }
  bench.counters["state"] = static_cast<double>(bench.range(0));
  bench.counters["batch"] = static_cast<double>(bench.range(1));
  bench.counters["writes"] = static_cast<double>(writes.size());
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
