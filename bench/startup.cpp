// The real program's start on a large book: from its launch until its window has
// drawn its first frame (told by the program's test-only driver), on a book of
// 10,000 things with 20 occurrences each, under an Xvfb display and a bus of the
// benchmark's own; beside it, the sqlite3 tool reading the same book's lines, its
// start included, as the floor.
//
// The folders live in $SORRELBY_BENCH_DIR, or in the system's temporary folder.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "Sorrelby/store/BookDatabase.h"
#include "core/state/GlobalState.h"
#include "bench/Ids.h"
#include "tests/support/ProgramWindow.h"
#include "bench/BenchSmoke.h"

namespace {

using namespace sorrelby;
using Clock = std::chrono::steady_clock;
using bench::uuidLike;

// The smoke run starts the program on a small book: it only checks that it starts.
const int thingCount = benchSmoke() ? 100 : 10'000;
constexpr int occurrencesPerThing = 20;

// Every thing done 19 times over the years before, its next one open.
GlobalState bookState() {
  GlobalState state;
  std::mt19937_64 random(89);
  const std::string when = "2026-01-02T10:00:00.000Z";
  const int today = static_cast<int>(std::chrono::duration_cast<std::chrono::days>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count());
  for (int t = 0; t < thingCount; ++t) {
    Tracker tracker;
    tracker.id = uuidLike(random, "tracker-");
    tracker.title = "Contrôle technique n°" + std::to_string(t);
    tracker.category = "car";
    tracker.startDate = CalendarDate(today - 20 * 365 + t % 365);
    state.trackers.set(tracker.id, Stamped<Tracker>(tracker, when, "mac-1a2b3c4d"));
    for (int k = 0; k < occurrencesPerThing; ++k) {
      OccurrenceRecord record;
      record.trackerId = tracker.id;
      record.occurrence.id = uuidLike(random, "occurrence-");
      record.occurrence.dueDate = CalendarDate(today - (occurrencesPerThing - 1 - k) * 365 + t % 365);
      if (k + 1 < occurrencesPerThing) {
        record.occurrence.outcome = Outcome::done;
        record.occurrence.completedOn = record.occurrence.dueDate;
      }
      state.occurrences.set(record.occurrence.id, Stamped<OccurrenceRecord>(record, when, "mac-1a2b3c4d"));
    }
  }
  return state;
}

// The desktop, with the book written in its data folder.
TestDesktop& desktop() {
  static const auto made = [] {
    auto desktop = std::make_unique<TestDesktop>(SORRELBY_EXECUTABLE);
    std::filesystem::create_directories(desktop->dataFolder());
    BookDatabase book(desktop->book());
    if (book.writeBook(bookState())) throw std::runtime_error("the book could not be written");
    return desktop;
  }();
  return *made;
}

double sqliteSeconds = 0;

// The floor: the command-line tool reading every line of the book, its start included.
void BM_SqliteReadsTheBooksLines(benchmark::State& state) {
  const std::string command =
      "sqlite3 -readonly '" + desktop().book().string() + "' 'SELECT tbl, id, book FROM line' > /dev/null";
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  sqliteSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SqliteReadsTheBooksLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 10);

// Launch to first frame; each run quits the program before the next one starts.
void BM_FirstFrame(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    ProgramWindow window(desktop());
    const double seconds =
        static_cast<double>(window.firstFrame() - std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                      start.time_since_epoch())
                                                      .count()) /
        1e9;
    state.SetIterationTime(seconds);
    total += seconds;
    state.PauseTiming();
    if (window.quit() != 0) state.SkipWithError("the program did not quit cleanly");
    state.ResumeTiming();
  }
  if (sqliteSeconds > 0) {
    state.counters["x_sqlite3"] = total / static_cast<double>(state.iterations()) / sqliteSeconds;
  }
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 5);

}  // namespace

BENCHMARK_MAIN();
