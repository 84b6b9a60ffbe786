// The real program's view switches on a loaded book: from the week to the year, the
// month or back to the week, by a click on the agenda's mode button, until an item only that view
// shows is on screen, as the program's test-only driver reads it. Each size starts the
// program once on a generated book (20 occurrences per thing); the first switch to a
// view (when its screen is made) is told apart from the later ones. The reference, in
// the same run, is the same switch on an empty book (Arg 0): what the window, the
// driver's round trips and the screen's own items cost whatever the book.
// Goal: on the 10,000 things, the program's peak memory at most 1.5 times the book file
// (peak_per_book).
//
// Before the first switch the program is left until it is idle (its processor time
// still for a quarter of a second), as a user reads the book shown before switching:
// what it makes ahead while idle then counts as made.
//
// A switch is timed from the click to the driver's answer that the marker shows; that
// answer walks every item of the window, so its own share is told apart (lookup_ms).
// The time per iteration counts the first switch (the screen made) among the others.
//
// Counters: first_ms the first switch to that view; rss_MiB the program's resident
// memory after every switch of the run; grown_percent that over its memory once the
// book was shown; cpu_ms the program's processor time per iteration (the switch away and
// back, or the one switch of the first), steadier than the wall time on a busy machine;
// idle_MiB its resident memory once idle after the book was shown, before the first switch;
// peak_MiB the most resident memory it held over its run; book_MiB the book file's size,
// and peak_per_book the peak over it;
// lookup_ms one lookup of the marker once the view shows and the program is idle;
// median_ms the median switch after the first (the view made already).
//
// The folders live in $SORRELBY_BENCH_DIR, or in the system's temporary folder.

#include <benchmark/benchmark.h>

#include <QJsonObject>
#include <QString>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/BenchSmoke.h"
#include "bench/ProgramDesktop.h"
#include "tests/support/ProgramWindow.h"

namespace {

using namespace sorrelby;
using bench::desktopWithBook;
using Clock = std::chrono::steady_clock;

struct View {
  int digit;
  const char* button;  // the agenda header's mode button that shows it
  const char* marker;  // an accessible name only that view shows
};
constexpr View kWeek{2, "Week", "Mon"};
constexpr View kMonth{3, "Month", "MON"};
constexpr View kYear{4, "Year", "your year at a glance"};

// The program's processor time (user and system), in milliseconds.
double processorMs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The fields after the command's closing parenthesis: state is the first, utime the 12th.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i) {
    if (i >= 12) ticks += std::strtod(field.c_str(), nullptr);
  }
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The program's resident memory now (VmRSS), or the most it held so far (VmHWM).
double residentMiB(pid_t pid, std::string_view field = "VmRSS:") {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::strtod(line.c_str() + field.size(), nullptr) / 1024.0;
  }
  return 0;
}

// Waits until the program's processor time stays still for a quarter of a second, at
// most ten seconds.
void waitUntilIdle(pid_t pid) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  double last = processorMs(pid);
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const double now = processorMs(pid);
    if (now == last) return;
    last = now;
  }
}

// Presses Ctrl+digit and polls the driver, with no pause between its answers, until
// the view's marker is shown: the seconds it took, or a negative value after a minute.
double switchTo(ProgramWindow& window, const View& view) {
  const auto start = Clock::now();
  window.request({{"op", "click"}, {"name", QString::fromUtf8(view.button)}});
  const QString marker = QString::fromUtf8(view.marker);
  while (!window.find(marker).visible) {
    if (Clock::now() - start > std::chrono::minutes(1)) return -1;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void switchBench(benchmark::State& state, const View& to) {
  const int things = static_cast<int>(state.range(0));
  ProgramWindow window(desktopWithBook(things));
  const View& from = to.digit == kWeek.digit ? kMonth : kWeek;
  if (switchTo(window, kWeek) < 0) {
    state.SkipWithError("the week never showed");
    return;
  }
  waitUntilIdle(window.pid());
  const double startMiB = residentMiB(window.pid());
  const double startCpu = processorMs(window.pid());
  double first = -1;
  std::vector<double> later;
  for (auto _ : state) {
    if (to.digit == kWeek.digit || first >= 0) {
      if (switchTo(window, from) < 0) {
        state.SkipWithError("the view to leave never showed");
        break;
      }
    }
    const double seconds = switchTo(window, to);
    if (seconds < 0) {
      state.SkipWithError("the view never showed");
      break;
    }
    if (first < 0) {
      first = seconds;
    } else {
      later.push_back(seconds);
    }
    state.SetIterationTime(seconds);
  }
  const double cpu = processorMs(window.pid()) - startCpu;
  const double endMiB = residentMiB(window.pid());
  const double peakMiB = residentMiB(window.pid(), "VmHWM:");
  // The driver's walk alone: the marker shows already, nothing else is pending.
  double lookup = 0;
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    window.find(QString::fromUtf8(to.marker));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    lookup = i == 0 ? ms : std::min(lookup, ms);
  }
  state.counters["first_ms"] = first * 1000;
  state.counters["cpu_ms"] = cpu / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["lookup_ms"] = lookup;
  if (!later.empty()) {
    std::nth_element(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(later.size() / 2), later.end());
    state.counters["median_ms"] = later[later.size() / 2] * 1000;
  }
  state.counters["rss_MiB"] = endMiB;
  state.counters["idle_MiB"] = startMiB;
  state.counters["peak_MiB"] = peakMiB;
  if (things > 0) {
    const double bookMiB = static_cast<double>(std::filesystem::file_size(desktopWithBook(things).book())) / (1 << 20);
    state.counters["book_MiB"] = bookMiB;
    state.counters["peak_per_book"] = peakMiB / bookMiB;
  }
  if (startMiB > 0) state.counters["grown_percent"] = (endMiB - startMiB) / startMiB * 100;
  window.quit();
}

void BM_ProgramSwitchToYear(benchmark::State& state) { switchBench(state, kYear); }
void BM_ProgramSwitchToMonth(benchmark::State& state) { switchBench(state, kMonth); }
void BM_ProgramSwitchToWeek(benchmark::State& state) { switchBench(state, kWeek); }

void sizes(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond);
  if (benchSmoke()) {
    b->Arg(0)->Arg(100)->Iterations(2);
  } else {
    b->Arg(0)->Arg(10'000)->Iterations(10);
  }
}
BENCHMARK(BM_ProgramSwitchToYear)->Apply(sizes);
BENCHMARK(BM_ProgramSwitchToMonth)->Apply(sizes);
BENCHMARK(BM_ProgramSwitchToWeek)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
