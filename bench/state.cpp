// State files and state copies: encoding and decoding (JSON and compression) of a
// state of 10,000 trackers with 20 occurrences each, and the cost of copying a
// state and editing one record, which must follow the edit and not the state.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/state/DeviceFile.h"
#include "core/state/DeviceFileCodec.h"
#include "core/state/GlobalState.h"
#include "core/values/JSONValue.h"

namespace sorrelby {
namespace {

constexpr int trackerCount = 10'000;
constexpr int occurrencesPerTracker = 20;

std::string numbered(const char* prefix, std::int64_t n) {
  char text[40];
  std::snprintf(text, sizeof text, "%s-%08lld", prefix, static_cast<long long>(n));
  return text;
}

std::string stampAt(long long n) {
  char text[32];
  std::snprintf(text, sizeof text, "2025-%02lld-%02lldT10:%02lld:%02lld.%03lldZ", 1 + n % 12, 1 + n % 28, n % 60,
                (n / 60) % 60, n % 1000);
  return text;
}

GlobalState makeState() {
  std::vector<std::pair<std::string, Stamped<Tracker>>> trackers;
  std::vector<std::pair<std::string, Stamped<OccurrenceRecord>>> occurrences;
  for (std::int64_t t = 0; t < trackerCount; ++t) {
    Tracker tracker;
    tracker.id = numbered("tracker", t);
    tracker.title = "Contrôle " + std::to_string(t);
    tracker.category = "health";
    tracker.contactId = numbered("contact", t / 10);
    tracker.startDate = CalendarDate(18000 + t % 1000);
    tracker.rule.schedule = Schedule::interval(DateDuration::ofMonths(6));
    tracker.rule.typicalWaitDays = 14;
    trackers.emplace_back(tracker.id, Stamped<Tracker>(tracker, stampAt(t), "device-a"));
    for (std::int64_t k = 0; k < occurrencesPerTracker; ++k) {
      Occurrence occurrence;
      occurrence.id = numbered("occurrence", t * occurrencesPerTracker + k);
      occurrence.dueDate = CalendarDate(18000 + k * 182);
      if (k + 1 < occurrencesPerTracker) {
        occurrence.outcome = Outcome::done;
        occurrence.completedOn = CalendarDate(18003 + k * 182);
        occurrence.appointmentDate = occurrence.completedOn;
        occurrence.appointmentTime = "09:30";
      }
      occurrences.emplace_back(occurrence.id, Stamped<OccurrenceRecord>(OccurrenceRecord{tracker.id, occurrence},
                                                                        stampAt(t + k), "device-b"));
    }
  }
  GlobalState state;
  state.trackers = StampedTable<Tracker>::fromRows(std::move(trackers));
  state.occurrences = StampedTable<OccurrenceRecord>::fromRows(std::move(occurrences));
  state.settings.set("profile.country", Stamped<std::string>("FR", stampAt(1), "device-a"));
  return state;
}

constexpr std::int64_t recordCount = trackerCount * (1 + occurrencesPerTracker) + 1;

const GlobalState& sharedState() {
  static const GlobalState state = makeState();
  return state;
}

const std::string& sharedText() {
  static const std::string text = DeviceFile("device-a", stampAt(0), sharedState()).jsonText();
  return text;
}

const std::string& sharedFile() {
  static const std::string bytes = DeviceFileCodec::compress(sharedText());
  return bytes;
}

void report(benchmark::State& run, std::size_t bytes) {
  run.SetItemsProcessed(run.iterations() * recordCount);
  run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * bytes));
  run.counters["records"] = static_cast<double>(recordCount);
  run.counters["jsonBytes"] = static_cast<double>(sharedText().size());
  run.counters["fileBytes"] = static_cast<double>(sharedFile().size());
}

// JSON text of the whole document.
void BM_EncodeJSON(benchmark::State& run) {
  const DeviceFile file("device-a", stampAt(0), sharedState());
  for (auto _ : run) benchmark::DoNotOptimize(file.jsonText());
  report(run, sharedText().size());
}
BENCHMARK(BM_EncodeJSON)->Unit(benchmark::kMillisecond);

void BM_Compress(benchmark::State& run) {
  for (auto _ : run) benchmark::DoNotOptimize(DeviceFileCodec::compress(sharedText()));
  report(run, sharedText().size());
}
BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);

// The state file from the state: JSON text, then compression.
void BM_WriteStateFile(benchmark::State& run) {
  const DeviceFile file("device-a", stampAt(0), sharedState());
  for (auto _ : run) benchmark::DoNotOptimize(file.compressed());
  report(run, sharedText().size());
}
BENCHMARK(BM_WriteStateFile)->Unit(benchmark::kMillisecond);

void BM_Decompress(benchmark::State& run) {
  for (auto _ : run) benchmark::DoNotOptimize(DeviceFileCodec::decompress(sharedFile()));
  report(run, sharedText().size());
}
BENCHMARK(BM_Decompress)->Unit(benchmark::kMillisecond);

// Parsing the text and reading the document into a state, row by row.
void BM_DecodeJSON(benchmark::State& run) {
  for (auto _ : run) benchmark::DoNotOptimize(DeviceFile::readingDocument(JSONValue::parse(sharedText())));
  report(run, sharedText().size());
}
BENCHMARK(BM_DecodeJSON)->Unit(benchmark::kMillisecond);

// The whole read of a state file: decompression, the gate's checks, the header, the state.
void BM_ReadStateFile(benchmark::State& run) {
  for (auto _ : run) benchmark::DoNotOptimize(DeviceFile::reading(sharedFile()));
  report(run, sharedText().size());
}
BENCHMARK(BM_ReadStateFile)->Unit(benchmark::kMillisecond);

void BM_CopyState(benchmark::State& run) {
  const GlobalState& state = sharedState();
  for (auto _ : run) {
    GlobalState copy = state;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyState);

// What every commit and undo step does: copy the state, stamp one occurrence.
void BM_CopyAndEditOneRecord(benchmark::State& run) {
  const GlobalState& state = sharedState();
  const std::string rowId = numbered("occurrence", 123'457);
  OccurrenceRecord edited = state.occurrences.at(rowId).value;
  edited.occurrence.note = "edited";
  for (auto _ : run) {
    GlobalState copy = state;
    stamp(copy.occurrences, rowId, edited, "2025-06-01T00:00:00.000Z", "device-c");
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyAndEditOneRecord);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
