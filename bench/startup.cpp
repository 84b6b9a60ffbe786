// The real program's start on a large book: from its launch until its window has
// drawn its first frame (told by the program's test-only driver), on a book of
// 10,000 things with 20 occurrences each, under an Xvfb display and a bus of the
// benchmark's own; beside it, the sqlite3 tool reading the same book's lines, its
// start included, as the floor. Then the program's peak memory once its window is
// up, on books of 1,000, 10,000 and 50,000 things, beside the size of the book file.
//
// The folders live in $SORRELBY_BENCH_DIR, or in the system's temporary folder.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "bench/BenchSmoke.h"
#include "bench/GeneratedBook.h"
#include "tests/support/ProgramWindow.h"

namespace {

using namespace sorrelby;
using Clock = std::chrono::steady_clock;

int thingCount() { return benchSmoke() ? 100 : 10'000; }

// A desktop with a generated book of `things` things in its data folder.
std::unique_ptr<TestDesktop> desktopWithBook(int things) {
  auto desktop = std::make_unique<TestDesktop>(SORRELBY_EXECUTABLE);
  std::filesystem::create_directories(desktop->dataFolder());
  bench::writeGeneratedBook(desktop->book(), things);
  return desktop;
}

TestDesktop& desktop() {
  static const auto made = desktopWithBook(thingCount());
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

// The kibibytes of a "Vm...:" line of /proc/<pid>/status, or 0.
double statusKiB(pid_t pid, std::string_view field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::strtod(line.c_str() + field.size(), nullptr);
  }
  return 0;
}

std::uintmax_t bookBytes(const TestDesktop& desktop) {
  std::uintmax_t bytes = 0;
  for (const char* suffix : {"", "-wal"}) {
    std::error_code ignored;
    const auto size = std::filesystem::file_size(desktop.book().string() + suffix, ignored);
    if (!ignored) bytes += size;
  }
  return bytes;
}

// The program's peak resident memory once its first frame is drawn and it answers
// its driver, on a generated book of range(0) things; x_book is that peak over the
// size of the book file.
void BM_PeakMemory(benchmark::State& state) {
  const auto desktop = desktopWithBook(static_cast<int>(state.range(0)));
  double peakKiB = 0;
  for (auto _ : state) {
    ProgramWindow window(*desktop);
    window.shownNameList();
    peakKiB = statusKiB(window.pid(), "VmHWM:");
    state.SetIterationTime(1);
    if (window.quit() != 0) state.SkipWithError("the program did not quit cleanly");
  }
  if (peakKiB == 0) state.SkipWithError("no peak memory read");
  const double bookMiB = static_cast<double>(bookBytes(*desktop)) / (1024.0 * 1024.0);
  state.counters["peak_MiB"] = peakKiB / 1024.0;
  state.counters["book_MiB"] = bookMiB;
  state.counters["x_book"] = peakKiB / 1024.0 / bookMiB;
}
BENCHMARK(BM_PeakMemory)->UseManualTime()->Iterations(1)->Apply([](benchmark::internal::Benchmark* b) {
  b->Arg(1'000);
  if (!benchSmoke()) b->Arg(10'000)->Arg(50'000);
});

}  // namespace

BENCHMARK_MAIN();
