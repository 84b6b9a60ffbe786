// The real program's view switches on a loaded book: from the week to the year, the
// month or back to the week, by a click on the agenda's mode button, until an item only that view
// shows is on screen, as the program's test-only driver reads it. Each size starts the
// program once on a generated book (20 occurrences per thing); the first switch to a
// view (when its screen is made) is told apart from the later ones. The reference, in
// the same run, is the same switch on an empty book (Arg 0): what the window, the
// driver's round trips and the screen's own items cost whatever the book.
//
// Counters: first_ms the first switch to that view; rss_MiB the program's resident
// memory after every switch of the run; grown_percent that over its memory once the
// book was shown.
//
// The folders live in $SORRELBY_BENCH_DIR, or in the system's temporary folder.

#include <benchmark/benchmark.h>

#include <QJsonObject>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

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

double residentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  constexpr std::string_view field = "VmRSS:";
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::strtod(line.c_str() + field.size(), nullptr) / 1024.0;
  }
  return 0;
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
  const double startMiB = residentMiB(window.pid());
  double first = -1;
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
    if (first < 0) first = seconds;
    state.SetIterationTime(seconds);
  }
  const double endMiB = residentMiB(window.pid());
  state.counters["first_ms"] = first * 1000;
  state.counters["rss_MiB"] = endMiB;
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
