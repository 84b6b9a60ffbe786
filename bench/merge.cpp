// Merges of synced states: the full merge of two large states that differ in
// 1% of their records, and the pairwise merge of a batch into a large state,
// whose cost must follow the batch and not the state.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "core/merge/Merge.h"
#include "core/merge/RecordStamp.h"
#include "core/state/GlobalState.h"

namespace sorrelby {
namespace {

constexpr std::int64_t epochMs = 1'740'000'000'000;  // February 2025

std::string stamp(std::int64_t offset) { return RecordStamp::fromMilliseconds(epochMs + offset); }

std::string id(const char* prefix, std::int64_t n) {
  char text[64];
  std::snprintf(text, sizeof text, "%s-%07lld", prefix, static_cast<long long>(n));
  return text;
}

// A state of about `records` records: per tracker one anchor, four occurrences
// (the newest open), two events; contacts and memberships for a tenth of the
// trackers; a few settings.
GlobalState makeState(std::int64_t records) {
  const std::int64_t trackers = records / 8;
  GlobalState state;
  std::vector<std::pair<std::string, Stamped<Tracker>>> trackerRows;
  std::vector<std::pair<std::string, Stamped<OccurrenceRecord>>> occurrenceRows;
  std::vector<std::pair<std::string, Stamped<AnchorRecord>>> anchorRows;
  std::vector<std::pair<std::string, Stamped<Event>>> eventRows;
  std::vector<std::pair<std::string, Stamped<Contact>>> contactRows;
  for (std::int64_t t = 0; t < trackers; ++t) {
    const std::string trackerId = id("tracker", t);
    const std::string contactId = id("contact", t / 10);
    Tracker tracker{.id = trackerId, .title = "Thing " + std::to_string(t), .category = "health"};
    if (t % 2 == 0) tracker.contactId = contactId;
    trackerRows.emplace_back(trackerId, Stamped<Tracker>(tracker, stamp(t), "mac-a"));
    for (int k = 0; k < 4; ++k) {
      Occurrence occurrence{.id = id("occurrence", t * 4 + k), .dueDate = CalendarDate(20000 + k * 90)};
      if (k < 3) {
        occurrence.outcome = Outcome::done;
        occurrence.completedOn = CalendarDate(20000 + k * 90);
      }
      occurrenceRows.emplace_back(occurrence.id,
                                  Stamped<OccurrenceRecord>(OccurrenceRecord{trackerId, occurrence}, stamp(t + k), "mac-a"));
    }
    anchorRows.emplace_back(trackerId + ".birth",
                            Stamped<AnchorRecord>(AnchorRecord{trackerId, "birth", CalendarDate(t % 20000)}, stamp(t),
                                                  "mac-b"));
    for (int k = 0; k < 2; ++k) {
      Event event;
      event.id = id("event", t * 2 + k);
      event.title = "Appointment";
      event.allDay = true;
      event.startDate = event.endDate = CalendarDate(20000 + t % 365);
      eventRows.emplace_back(event.id, Stamped<Event>(event, stamp(t), "mac-b"));
    }
    if (t % 10 == 0) {
      Contact contact;
      contact.id = contactId;
      contact.firstName = "Ana";
      contactRows.emplace_back(contactId, Stamped<Contact>(contact, stamp(t), "mac-a"));
    }
  }
  state.trackers = StampedTable<Tracker>::fromRows(std::move(trackerRows));
  state.occurrences = StampedTable<OccurrenceRecord>::fromRows(std::move(occurrenceRows));
  state.anchors = StampedTable<AnchorRecord>::fromRows(std::move(anchorRows));
  state.events = StampedTable<Event>::fromRows(std::move(eventRows));
  state.contacts = StampedTable<Contact>::fromRows(std::move(contactRows));
  for (int s = 0; s < 20; ++s) {
    state.settings.set("setting." + std::to_string(s), Stamped<std::string>("value", stamp(s), "mac-a"));
  }
  return state;
}

// A batch of `records` changes to a state made by makeState, all stamped after
// the state, four per tracker touched: the tracker's open occurrence closed, a
// new open occurrence, an edited event and a deleted one. With `crowding`, the
// open occurrence is left open and an old one edited instead, so the merge has
// to settle two open occurrences for every tracker it touches.
GlobalState makeBatch(const GlobalState& state, std::int64_t records, bool crowding = false) {
  GlobalState batch;
  const std::int64_t trackers = static_cast<std::int64_t>(state.trackers.size());
  const std::int64_t step = std::max<std::int64_t>(1, trackers / std::max<std::int64_t>(1, records / 4));
  std::int64_t written = 0;
  for (std::int64_t t = 0; t < trackers && written < records; t += step) {
    const std::string trackerId = id("tracker", t);
    const std::string later = stamp(10'000'000 + t);
    Occurrence next{.id = id("new-occurrence", t), .dueDate = CalendarDate(20400)};
    batch.occurrences.set(next.id, Stamped<OccurrenceRecord>(OccurrenceRecord{trackerId, next}, later, "mac-c"));
    const std::string editedId = id("occurrence", t * 4 + (crowding ? 0 : 3));
    if (const auto* held = state.occurrences.lookup(editedId)) {
      Stamped<OccurrenceRecord> edited = *held;
      if (crowding) {
        edited.value.occurrence.note = "edited";
      } else {
        edited.value.occurrence.outcome = Outcome::done;
        edited.value.occurrence.completedOn = CalendarDate(20300);
      }
      edited.updatedAt = later;
      edited.updatedBy = "mac-c";
      batch.occurrences.set(editedId, edited);
    }
    const std::string eventId = id("event", t * 2);
    if (const auto* held = state.events.lookup(eventId)) {
      Stamped<Event> edited = *held;
      edited.value.title = "Moved";
      edited.updatedAt = later;
      batch.events.set(eventId, edited);
    }
    batch.tombstones.set("events/" + id("event", t * 2 + 1), Tombstone{later, "mac-c"});
    written += 4;
  }
  return batch;
}

// Two states of 100,000 records each that differ in 1% of their records.
void BM_FullMerge(benchmark::State& bench) {
  const GlobalState a = makeState(bench.range(0));
  const GlobalState b = Merge::apply(makeBatch(a, bench.range(0) / 100), a);
  for (auto _ : bench) benchmark::DoNotOptimize(Merge::merge({a, b}));
  bench.counters["records"] = static_cast<double>(bench.range(0));
}
BENCHMARK(BM_FullMerge)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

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
    ->Args({10'000, 1'000})
    ->Args({100'000, 1'000})
    ->Args({1'000'000, 1'000})
    ->Args({100'000, 100})
    ->Args({100'000, 10'000})
    ->Args({1'000'000, 10'000})
    ->Unit(benchmark::kMicrosecond);

// The container's floor under the pairwise merge: the same batch written with
// CowTable alone into copies of the same tables (every record and tombstone of
// the batch set, no precedence, no settling), to compare BM_PairwiseMerge with.
void BM_CowTableInsertFloor(benchmark::State& bench) {
  const GlobalState base = Merge::merge({makeState(bench.range(0))});
  const GlobalState batch = makeBatch(base, bench.range(1));
  for (auto _ : bench) {
    GlobalState result = base;
    for (const auto& [id, record] : batch.occurrences) result.occurrences.set(id, record);
    for (const auto& [id, record] : batch.events) result.events.set(id, record);
    for (const auto& [key, tombstone] : batch.tombstones) result.tombstones.set(key, tombstone);
    benchmark::DoNotOptimize(result);
  }
  bench.counters["state"] = static_cast<double>(bench.range(0));
  bench.counters["batch"] = static_cast<double>(bench.range(1));
}
BENCHMARK(BM_CowTableInsertFloor)
    ->Args({10'000, 1'000})
    ->Args({100'000, 1'000})
    ->Args({1'000'000, 1'000})
    ->Unit(benchmark::kMicrosecond);

// A batch whose every tracker ends up with two open occurrences to settle.
void BM_PairwiseMergeSettlingOccurrences(benchmark::State& bench) {
  const GlobalState base = Merge::merge({makeState(bench.range(0))});
  const GlobalState batch = makeBatch(base, bench.range(1), true);
  for (auto _ : bench) benchmark::DoNotOptimize(Merge::apply(batch, base));
}
BENCHMARK(BM_PairwiseMergeSettlingOccurrences)->Args({100'000, 1'000})->Unit(benchmark::kMicrosecond);

// The same, two states that differ in 1%: the second applied to the first.
void BM_PairwiseMergeOfTwoStates(benchmark::State& bench) {
  const GlobalState a = Merge::merge({makeState(bench.range(0))});
  const GlobalState batch = makeBatch(a, bench.range(0) / 100);
  const GlobalState b = Merge::apply(batch, a);
  for (auto _ : bench) benchmark::DoNotOptimize(Merge::apply(batch, a));
  benchmark::DoNotOptimize(b);
}
BENCHMARK(BM_PairwiseMergeOfTwoStates)->Arg(100'000)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_PairwiseMergeFirstIntoAFreshBase)->Arg(100'000)->Iterations(10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
