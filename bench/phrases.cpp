// The words under the cards of a listing, as the views format them on a redraw:
// the status lines of 1,000 things of every key, and 1,000 times of day, in French.
// Nothing is pinned: the locale follows the running language and the zone is read
// from the host (TZ) at every call, as in the program. Goal: each 1,000 under 16 ms
// on one core (one frame).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/formatting/ThingPhrases.h"

namespace sorrelby {
namespace {

constexpr std::size_t phraseCount = 1'000;
const CalendarDate today = CalendarDate::fromYearMonthDay(2026, 3, 2);

void setUpFrench() {
  static const bool done = [] {
    setenv("TZ", "Europe/Paris", 1);
    ResourceBundle::setMain(std::make_shared<FolderBundle>(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources"),
                            "fr");
    return true;
  }();
  (void)done;
}

struct Thing {
  Cycle cycle;
  Rule rule;
};

// Every status, both modes, near and far days, some snoozed, half the appointments at a time.
std::vector<Thing> things() {
  constexpr Status statuses[] = {Status::dismissed, Status::needsInput, Status::ended,    Status::paused,
                                 Status::booked,    Status::scheduled,  Status::toBook, Status::toDo,
                                 Status::overdue};
  std::vector<Thing> all;
  all.reserve(phraseCount);
  for (std::size_t i = 0; i < phraseCount; ++i) {
    const auto n = static_cast<std::int64_t>(i);
    Cycle cycle("thing-" + std::to_string(i), statuses[i % std::size(statuses)]);
    const CalendarDate day = today.adding(n * 37 % 400 - 60);
    cycle.dueDate = day;
    cycle.momentEnd = day;
    cycle.urgency = i % 3 == 0 ? Urgency::now : Urgency::later;
    if (cycle.status == Status::booked || i % 5 == 0) {
      cycle.appointmentDate = day;
      if (i % 2 == 0) cycle.appointmentTime = std::to_string(8 + i % 10) + ":" + (i % 4 == 0 ? "30" : "05");
    }
    if (i % 11 == 0) {
      cycle.snoozed = true;
      cycle.snoozedUntil = day.adding(7);
    }
    all.push_back({std::move(cycle), Rule{Schedule::once(), i % 4 == 0 ? Mode::task : Mode::appointment, 14}});
  }
  return all;
}

void BM_StatusLines(benchmark::State& state) {
  setUpFrench();
  const std::vector<Thing> listing = things();
  for (auto _ : state) {
    for (const Thing& thing : listing) benchmark::DoNotOptimize(formatStatusLine(thing.cycle, thing.rule));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * listing.size()));
}
BENCHMARK(BM_StatusLines)->Unit(benchmark::kMillisecond);

void BM_TimeTexts(benchmark::State& state) {
  setUpFrench();
  std::vector<std::string> times;
  for (std::size_t i = 0; i < phraseCount; ++i) {
    const std::size_t minutes = i * 7 % 1440;
    times.push_back((minutes < 600 ? "0" : "") + std::to_string(minutes / 60) + ":" + (minutes % 60 < 10 ? "0" : "") +
                    std::to_string(minutes % 60));
  }
  for (auto _ : state) {
    for (const std::string& time : times) benchmark::DoNotOptimize(formatTimeText(time));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * times.size()));
}
BENCHMARK(BM_TimeTexts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
