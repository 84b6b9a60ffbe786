// The week grid's state rebuilt, as a change of the model asks for it: the week's
// days, the timed blocks and their columns, the whole-day lane, and the floating lane
// of the listing's bands, over 10,000 things (half of them placed or floating in the
// week) and 500 own events in the week, the listing already built.
// Goal: one rebuild under 4 ms.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "Sorrelby/agenda/WeekGridState.h"
#include "Sorrelby/model/WeekGrid.h"
#include "Sorrelby/widgets/AgendaBands.h"
#include "bench/BenchSmoke.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace {

constexpr int thingCount = 10'000;
constexpr int eventCount = 500;
const std::string stamp = "2025-12-01T08:00:00.000Z";
const CalendarDate monday = CalendarDate::fromYearMonthDay(2026, 1, 5);

std::string numbered(const char* prefix, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s-%06d", prefix, n);
  return text;
}

GlobalState bigState() {
  std::vector<std::pair<std::string, Stamped<Tracker>>> trackers;
  std::vector<std::pair<std::string, Stamped<OccurrenceRecord>>> occurrences;
  std::vector<std::pair<std::string, Stamped<Event>>> events;
  for (int t = 0; t < thingCount; ++t) {
    Tracker tracker{.id = numbered("thing", t), .title = "Thing " + std::to_string(t), .category = "health"};
    tracker.rule.schedule = t % 10 == 0 ? Schedule::interval(DateDuration(1, 0, 0, 0))
                                        : Schedule::interval(DateDuration(0, 6, 0, 0));
    tracker.startDate = monday.adding(-400);
    trackers.emplace_back(tracker.id, Stamped<Tracker>(tracker, stamp, "other"));
    Occurrence done{.id = numbered("done", t)};
    done.outcome = Outcome::done;
    done.completedOn = monday.adding(-180 - t % 40);
    occurrences.emplace_back(done.id, Stamped<OccurrenceRecord>(OccurrenceRecord{tracker.id, done}, stamp, "other"));
    if (t % 50 == 0) {
      // A booked appointment in the week.
      Occurrence booked{.id = numbered("booked", t)};
      booked.bookedOn = monday.adding(-20);
      booked.appointmentDate = monday.adding(t % 7);
      const int hour = 8 + t % 10;
      booked.appointmentTime = (hour < 10 ? "0" : "") + std::to_string(hour) + ":00";
      occurrences.emplace_back(booked.id,
                               Stamped<OccurrenceRecord>(OccurrenceRecord{tracker.id, booked}, stamp, "other"));
    }
  }
  for (int e = 0; e < eventCount; ++e) {
    Event event;
    event.id = numbered("event", e);
    event.title = "Event " + std::to_string(e);
    event.startDate = monday.adding(e % 7);
    event.endDate = event.startDate;
    event.allDay = e % 25 == 0;
    if (!event.allDay) {
      const int hour = 7 + e % 13;
      event.startTime = (hour < 10 ? "0" : "") + std::to_string(hour) + ":" + (e % 2 == 0 ? "00" : "30");
      event.endTime = (hour + 1 < 10 ? "0" : "") + std::to_string(hour + 1) + ":15";
      event.tz = "UTC";
    }
    events.emplace_back(event.id, Stamped<Event>(event, stamp, "other"));
  }
  GlobalState state;
  state.trackers = StampedTable<Tracker>::fromRows(std::move(trackers));
  state.occurrences = StampedTable<OccurrenceRecord>::fromRows(std::move(occurrences));
  state.events = StampedTable<Event>::fromRows(std::move(events));
  return state;
}

struct Fixture {
  Fixture() : model(world.start()) {
    model.setState(bigState());
    model.reloadVisibleEvents();
    model.listing();
    grid = std::make_unique<WeekGridState>(&model);
    grid->setLaneWidth(900);
    grid->setGridHeight(700);
    grid->rebuild();
  }
  ModelWorld world;
  AppModel& model;
  std::unique_ptr<WeekGridState> grid;
};

Fixture& shared();

void BM_WeekGridRebuild(benchmark::State& state) {
  Fixture& f = shared();
  for (auto _ : state) {
    f.grid->rebuild();
    benchmark::DoNotOptimize(f.grid->blocks()->count());
  }
  state.counters["blocks"] = f.grid->blocks()->count();
  state.counters["wholeDay"] = f.grid->wholeDay()->count();
  state.counters["lane"] = f.grid->lane()->count();
}
BENCHMARK(BM_WeekGridRebuild)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 100);

// Its parts, for where the time goes: the blocks of the seven days, and the lane's bands.
Fixture& shared() {
  static Fixture f;
  return f;
}

void BM_WeekBlocks(benchmark::State& state) {
  Fixture& f = shared();
  for (auto _ : state) {
    for (int i = 0; i < 7; ++i) benchmark::DoNotOptimize(f.model.weekBlocks(monday.adding(i)).size());
  }
}
BENCHMARK(BM_WeekBlocks)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 100);

void BM_FloatingBands(benchmark::State& state) {
  Fixture& f = shared();
  for (auto _ : state) {
    benchmark::DoNotOptimize(AgendaBands::floatingBands(f.model, monday, monday.adding(6)).size());
  }
}
BENCHMARK(BM_FloatingBands)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 100);

void BM_BandThings(benchmark::State& state) {
  Fixture& f = shared();
  for (auto _ : state) benchmark::DoNotOptimize(AgendaBands::bandThings(f.model, monday.adding(6)).size());
}
BENCHMARK(BM_BandThings)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 100);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
