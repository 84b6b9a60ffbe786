// The real program's start: from its launch until its window has drawn its first
// frame, and until it shows the book (the first frame after the book is read), both
// told by the program's test-only driver, on books of 0, 1,000, 10,000 and 50,000
// things with 20 occurrences each, under an Xvfb display and a bus of the
// benchmark's own, with the program's peak memory once the book is shown beside the
// size of the book file. The references, in the same run: the smallest Qt Quick
// Controls window (bench/reference) from its launch to its first frame, and the
// sqlite3 tool reading the 10,000 things' book lines, its start included, as the floor.
//
// Beside them, the start's timeline (the program's StartTimeline, through its driver):
// t_<moment>_ms, each moment's time from the launch, averaged over the runs.
//
// The folders live in $SORRELBY_BENCH_DIR, or in the system's temporary folder.

#include <benchmark/benchmark.h>

#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "bench/BenchSmoke.h"
#include "bench/ProgramDesktop.h"
#include "tests/support/ProgramWindow.h"
#include "tests/support/Subprocess.h"

#include <unistd.h>

namespace {

using namespace sorrelby;
using bench::desktopWithBook;
using Clock = std::chrono::steady_clock;

int floorThings() { return benchSmoke() ? 100 : 10'000; }

double sqliteSeconds = 0;
double helloSeconds = 0;

double secondsSince(Clock::time_point start, long long steadyNanoseconds) {
  return static_cast<double>(steadyNanoseconds -
                             std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count()) /
         1e9;
}

// The desktop of a book of `things` things, ready to be timed. A book just written
// still goes to the disk for some seconds, and the first launch after it also loads
// the program's files from the disk: both would be timed with the first start. So the
// written pages are flushed, and the program is started once untimed, as the hello
// window is.
TestDesktop& settledDesktop(int things) {
  static std::set<int> settled;
  TestDesktop& desktop = desktopWithBook(things);
  if (settled.insert(things).second) {
    ::sync();
    ProgramWindow warmUp(desktop);
    warmUp.quit();
  }
  return desktop;
}

// The floor: the command-line tool reading every line of the book, its start included.
void BM_SqliteReadsTheBooksLines(benchmark::State& state) {
  const std::string command =
      "sqlite3 -readonly '" + settledDesktop(floorThings()).book().string() + "' 'SELECT tbl, id, book FROM line' > /dev/null";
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

// The reference window, launch to first frame, on the same display.
// Launch to first frame of the hello window, in seconds; -1 when it drew none or did not end cleanly.
double helloWindowStart(TestDesktop& desktop) {
  Subprocess::Options options;
  options.environment = desktop.environment();
  options.captureOutput = true;
  const auto start = Clock::now();
  Subprocess hello({SORRELBY_HELLO_WINDOW}, options);
  const std::string line = nextLine(hello.outputFd());
  const double seconds = line.empty() ? -1 : secondsSince(start, std::stoll(line));
  return exitCodeWithin(hello) == 0 ? seconds : -1;
}

void BM_HelloWindow(benchmark::State& state) {
  TestDesktop& desktop = settledDesktop(0);
  helloWindowStart(desktop);  // untimed, as the program's first start
  double total = 0;
  for (auto _ : state) {
    const double seconds = helloWindowStart(desktop);
    if (seconds < 0) {
      state.SkipWithError("the hello window drew no frame, or did not end cleanly");
      break;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  helloSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HelloWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 5);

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

// The moments of the start the driver tells, in order.
constexpr const char* timelineMoments[] = {"firstFrame",    "readStarted", "bookRead", "listingWorkedOut",
                                           "readDelivered", "screensMade", "bookInstalled", "settled",
                                           "shown"};

// Launch to first frame (the time) on a book of range(0) things; agenda_ms is launch
// to the book shown; x_hello, agenda_x_hello are both over the hello window's first
// frame; x_sqlite3 the first frame over the floor (its book's size only); peak_MiB the
// peak resident memory once the book is shown, x_book that over the book file's size.
// Each run quits the program before the next one starts.
void BM_Start(benchmark::State& state) {
  const int things = static_cast<int>(state.range(0));
  TestDesktop& desktop = settledDesktop(things);
  double frames = 0;
  double shown = 0;
  double peakKiB = 0;
  // Seconds from the launch, summed over the runs, and the runs that reached each moment.
  std::map<std::string, std::pair<double, int>> timeline;
  for (auto _ : state) {
    const auto start = Clock::now();
    ProgramWindow window(desktop);
    const double seconds = secondsSince(start, window.firstFrame());
    state.SetIterationTime(seconds);
    frames += seconds;
    shown += secondsSince(start, window.shown());
    state.PauseTiming();
    const QJsonObject moments = window.request({{"op", "timeline"}});
    for (const char* moment : timelineMoments) {
      if (const auto value = moments.value(QString::fromLatin1(moment)); value.isDouble()) {
        auto& [sum, runs] = timeline[moment];
        sum += secondsSince(start, static_cast<long long>(value.toDouble()));
        ++runs;
      }
    }
    peakKiB = std::max(peakKiB, statusKiB(window.pid(), "VmHWM:"));
    if (window.quit() != 0) state.SkipWithError("the program did not quit cleanly");
    state.ResumeTiming();
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["agenda_ms"] = shown / runs * 1000;
  for (const auto& [moment, sum] : timeline) {
    state.counters["t_" + moment + "_ms"] = sum.first / sum.second * 1000;
  }
  if (helloSeconds > 0) {
    state.counters["x_hello"] = frames / runs / helloSeconds;
    state.counters["agenda_x_hello"] = shown / runs / helloSeconds;
  }
  if (sqliteSeconds > 0 && things == floorThings()) state.counters["x_sqlite3"] = frames / runs / sqliteSeconds;
  state.counters["peak_MiB"] = peakKiB / 1024.0;
  if (const auto bytes = bookBytes(desktop); bytes > 0) {
    state.counters["x_book"] = peakKiB / 1024.0 / (static_cast<double>(bytes) / (1024.0 * 1024.0));
  }
}
BENCHMARK(BM_Start)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchSmoke()) {
    b->Arg(0)->Arg(100)->Iterations(1);
  } else {
    b->Arg(0)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Iterations(3);
  }
});

}  // namespace

BENCHMARK_MAIN();
