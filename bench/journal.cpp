// The journal pass over a book of 100,000 records, on the fake backup service's
// journal rules in process (no network): a pass with nothing to read or send,
// and a pass that sends 1,000 changed lines and reads them back. Beside them,
// in the same run, the figures they are measured against: the merge of the
// book and the account, and the packing of the 1,000 lines alone.
//
// Goals: the quiet pass at most 3 times the merge; the sending pass at most
// the quiet pass plus 3 times the packing. Reading the batch back unpacks it
// and applies it twice (to the account and to the state); the last two
// benchmarks measure those steps alone.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/StateFixture.h"
#include "core/journal/JournalBatch.h"
#include "core/journal/JournalPass.h"
#include "core/journal/RecordKeys.h"
#include "core/merge/Merge.h"
#include "tests/support/FakeJournal.h"
#include "bench/BenchSmoke.h"

namespace sorrelby {
namespace {

using namespace benchfixture;

constexpr std::int64_t records = 100'000;
constexpr std::int64_t changedLines = 1'000;
const std::string now = "2026-03-02T09:00:00.000Z";
const CalendarDate day = CalendarDate::fromYearMonthDay(2026, 3, 2);
// Out of reach: no mass deletion held, no snapshot due.
const JournalSettings settings{1'000'000'000, 1.0, std::int64_t{1} << 50, 1e9};
const JournalLimits limits{std::int64_t{8} << 20, std::int64_t{64} << 20};

// A device that has read the whole journal (of epoch 1): its memory's account
// and its book hold the same records, built apart as a book read from the
// database and an account read from its copy are.
struct Synced {
  GlobalState book = Merge::merge({makeState(records)});
  JournalMemory memory;

  Synced() {
    memory.epoch = 1;
    memory.account = Merge::merge({makeState(records)});
  }
};

const Synced& synced() {
  static const Synced device;
  return device;
}

// The book with 1,000 lines changed since the account.
const GlobalState& changedBook() {
  static const GlobalState book = Merge::apply(makeBatch(synced().book, changedLines), synced().book);
  return book;
}

void BM_ReferenceMergeOfBookAndAccount(benchmark::State& bench) {
  const Synced& device = synced();
  for (auto _ : bench) benchmark::DoNotOptimize(Merge::merge({device.book, device.memory.account}));
}
BENCHMARK(BM_ReferenceMergeOfBookAndAccount)->Unit(benchmark::kMillisecond);

// Each pass runs on a journal of its own, made beforehand; the reports are
// freed after the timing.
constexpr int passes = 8;

struct Journals {
  std::vector<std::unique_ptr<testing::FakeJournal>> journals;
  std::vector<JournalPass> passes;
  std::vector<JournalReport> reports;

  explicit Journals(int count) {
    for (int i = 0; i < count; ++i) {
      journals.push_back(std::make_unique<testing::FakeJournal>(limits.maxBatchBytes, limits.maxSnapshotBytes));
      passes.emplace_back(std::make_shared<testing::FakeJournalStorage>(*journals.back(), "mac-a", day), "mac-a",
                          settings, limits, 1);
    }
    reports.reserve(static_cast<std::size_t>(count));
  }
};

void BM_PassWithNothingToReadOrSend(benchmark::State& bench) {
  const Synced& device = synced();
  Journals run(passes);
  for (auto _ : bench) run.reports.push_back(run.passes[run.reports.size()].run(device.book, device.memory, now, false));
  for (const JournalReport& report : run.reports) {
    if (report.sent != 0 || report.read != 0) bench.SkipWithError("the quiet pass read or sent");
  }
}
BENCHMARK(BM_PassWithNothingToReadOrSend)->Iterations(benchSmoke() ? 1 : passes)->Unit(benchmark::kMillisecond);

void BM_PassSendingAThousandLines(benchmark::State& bench) {
  const Synced& device = synced();
  const GlobalState& book = changedBook();
  Journals run(passes);
  for (auto _ : bench) run.reports.push_back(run.passes[run.reports.size()].run(book, device.memory, now, false));
  for (const JournalReport& report : run.reports) {
    if (report.sent < changedLines || report.read != report.sentBatches) {
      bench.SkipWithError("the pass did not send and read back the changed lines");
    }
  }
  bench.counters["lines"] = static_cast<double>(lineCount(unsent(book, device.memory.account)));
}
BENCHMARK(BM_PassSendingAThousandLines)->Iterations(benchSmoke() ? 1 : passes)->Unit(benchmark::kMillisecond);

void BM_PackingTheThousandLines(benchmark::State& bench) {
  const GlobalState lines = unsent(changedBook(), synced().memory.account);
  for (auto _ : bench) benchmark::DoNotOptimize(JournalBatch::pack(lines, "mac-a", now, 1));
  bench.counters["lines"] = static_cast<double>(lineCount(lines));
}
BENCHMARK(BM_PackingTheThousandLines)->Unit(benchmark::kMillisecond);

// What reading the batch back costs beside the packing: unpacking it, and each
// of the two pairwise merges that apply it (to the account and to the state).
void BM_UnpackingTheThousandLines(benchmark::State& bench) {
  const std::string bytes = JournalBatch::pack(unsent(changedBook(), synced().memory.account), "mac-a", now, 1);
  for (auto _ : bench) benchmark::DoNotOptimize(JournalBatch::unpack(bytes, 1));
}
BENCHMARK(BM_UnpackingTheThousandLines)->Unit(benchmark::kMillisecond);

void BM_ApplyingTheThousandLinesToTheAccount(benchmark::State& bench) {
  const GlobalState lines = unsent(changedBook(), synced().memory.account);
  for (auto _ : bench) benchmark::DoNotOptimize(Merge::apply(lines, synced().memory.account));
}
BENCHMARK(BM_ApplyingTheThousandLinesToTheAccount)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
