// The view switches and one edit on a generated book of 10,000 things (20 occurrences
// each, bench/GeneratedBook.h) and 500 own events over the coming weeks, 100 of them
// standing for no occurrence, the model over the fakes with the listing already built
// (as when the agenda shows): building the Year frieze, the Month grid and the Week
// grid as a switch to each builds them (the Month grid also right after an edit, when
// nothing kept for the state before serves), and a one-thing edit (one thing marked done,
// then back; or renamed, then back) followed by the listing and the derived agenda record
// it brings. Beside
// them, as the reference of the same run, Engine::computeCycle over the same 10,000
// things.
// Goals at 10,000 things: Year switch under 100 ms, Month under 50 ms, Week under
// 50 ms; listing and derived record after a one-thing edit under 2 ms together. Last,
// the heap the views add at 1,000 things (BM_ViewsMemory): under 20% of the model's.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>

#include "Sorrelby/agenda/WeekGridState.h"
#include "Sorrelby/month/MonthGridState.h"
#include "Sorrelby/year/YearFriezeModel.h"
#include "bench/BenchSmoke.h"
#include "bench/GeneratedBook.h"
#include "core/engine/Engine.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace {

int thingCount() { return benchSmoke() ? 200 : 10'000; }

GlobalState bookWithEvents(int things, CalendarDate today) {
  GlobalState state = bench::generatedBookState(things);
  std::vector<std::string> occurrenceIds;
  for (const auto& [rowId, row] : state.occurrences) {
    if (occurrenceIds.size() == 400) break;
    occurrenceIds.push_back(rowId);
  }
  for (int e = 0; e < 500; ++e) {
    Event event;
    // Four in five stand for an occurrence, by its id.
    event.id = e % 5 != 0 && static_cast<std::size_t>(e) < occurrenceIds.size() ? occurrenceIds[e]
                                                                                : "event-" + std::to_string(e);
    event.title = "Event " + std::to_string(e);
    event.startDate = today.adding(e % 35);
    event.endDate = event.startDate;
    event.allDay = e % 25 == 0;
    if (!event.allDay) {
      const int hour = 7 + e % 13;
      event.startTime = (hour < 10 ? "0" : "") + std::to_string(hour) + ":00";
      event.endTime = (hour + 1 < 10 ? "0" : "") + std::to_string(hour + 1) + ":00";
      event.tz = "UTC";
    }
    state.events.set(event.id, Stamped<Event>(event, "2026-01-02T10:00:00.000Z", "mac-1a2b3c4d"));
  }
  return state;
}

// The edit: the open occurrences of one thing in the middle marked done.
GlobalState withOneThingDone(const GlobalState& state, CalendarDate today) {
  GlobalState edited = state;
  const Tracker& tracker = std::next(state.trackers.begin(), state.trackers.size() / 2)->second.value;
  for (const Occurrence& occurrence : state.occurrenceRangeOf(tracker.id)) {
    if (!occurrence.isOpen()) continue;
    const auto* row = state.occurrences.lookup(occurrence.id);
    OccurrenceRecord record = row->value;
    record.occurrence.outcome = Outcome::done;
    record.occurrence.completedOn = today;
    edited.occurrences.set(occurrence.id, row->replacing(record, "2026-12-01T10:00:00.000Z", "mac-1a2b3c4d"));
  }
  return edited;
}

// The other edit: the same thing given a new title.
GlobalState withOneThingRenamed(const GlobalState& state) {
  GlobalState edited = state;
  const auto& row = std::next(state.trackers.begin(), state.trackers.size() / 2)->second;
  Tracker tracker = row.value;
  tracker.title = "Renamed " + tracker.title;
  edited.trackers.set(tracker.id, row.replacing(tracker, "2026-12-01T10:00:00.000Z", "mac-1a2b3c4d"));
  return edited;
}

struct Fixture {
  Fixture() : model(world.start()) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    world.clock.setNow(Instant::fromSeconds(static_cast<double>(seconds)));
    state = bookWithEvents(thingCount(), model.today());
    model.setState(state);
    model.reloadVisibleEvents();
    model.derived();
    edited = withOneThingDone(state, model.today());
    renamed = withOneThingRenamed(state);
    for (const auto& [rowId, row] : state.trackers) {
      inputs.push_back(EngineInput{.today = model.today(),
                                   .tracker = row.value,
                                   .occurrences = state.occurrencesOf(row.value.id),
                                   .anchors = state.anchorsOf(row.value.id),
                                   .now = model.now()});
    }
  }
  ModelWorld world;
  AppModel& model;
  GlobalState state;
  GlobalState edited;
  GlobalState renamed;
  std::vector<EngineInput> inputs;
};

Fixture& shared() {
  static auto* value = new Fixture();  // kept to the end of the run
  return *value;
}

void BM_ComputeCycleReference(benchmark::State& state) {
  const Fixture& f = shared();
  for (auto _ : state) {
    for (const EngineInput& input : f.inputs) {
      try {
        benchmark::DoNotOptimize(Engine::computeCycle(input));
      } catch (const std::exception&) {
      }
    }
  }
}
BENCHMARK(BM_ComputeCycleReference)->Unit(benchmark::kMillisecond);

void BM_YearSwitch(benchmark::State& state) {
  Fixture& f = shared();
  std::size_t rows = 0;
  for (auto _ : state) {
    YearFriezeModel year(f.model, [](const std::string& text) { return 7.0 * static_cast<double>(text.size()); });
    rows = year.rows()->rows().size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_YearSwitch)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 10);

void BM_MonthSwitch(benchmark::State& state) {
  Fixture& f = shared();
  for (auto _ : state) {
    MonthGridState month(&f.model);
    benchmark::DoNotOptimize(month.weeks().size());
  }
}
BENCHMARK(BM_MonthSwitch)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 20);

// The switch as a user meets it after an edit: the state is new, so nothing the month
// grid keeps for one state revision serves; the listing and the derived record are
// made again before each switch, outside the time.
void BM_MonthSwitchAfterEdit(benchmark::State& state) {
  Fixture& f = shared();
  bool done = false;
  for (auto _ : state) {
    state.PauseTiming();
    done = !done;
    f.model.setState(done ? f.edited : f.state);
    f.model.derived();
    state.ResumeTiming();
    MonthGridState month(&f.model);
    benchmark::DoNotOptimize(month.weeks().size());
  }
  f.model.setState(f.state);
  f.model.derived();
}
BENCHMARK(BM_MonthSwitchAfterEdit)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 20);

void BM_WeekSwitch(benchmark::State& state) {
  Fixture& f = shared();
  for (auto _ : state) {
    WeekGridState week(&f.model);
    week.setLaneWidth(900);
    week.setGridHeight(700);
    week.rebuild();
    benchmark::DoNotOptimize(week.blocks()->count());
  }
}
BENCHMARK(BM_WeekSwitch)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 20);

// Each iteration is one edit: the book made the fixture's `edited` state, or back as it was.
void runEdits(benchmark::State& state, GlobalState Fixture::*edited) {
  Fixture& f = shared();
  bool done = false;
  for (auto _ : state) {
    done = !done;
    f.model.setState(done ? f.*edited : f.state);
    benchmark::DoNotOptimize(f.model.listing().entries.size());
    benchmark::DoNotOptimize(f.model.derived().openBookings.size());
  }
  f.model.setState(f.state);
  f.model.derived();
}

// One thing marked done, and back.
void BM_OneThingEdit(benchmark::State& state) { runEdits(state, &Fixture::edited); }
BENCHMARK(BM_OneThingEdit)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 2 : 20);

// The same thing renamed, and back.
void BM_OneThingRename(benchmark::State& state) { runEdits(state, &Fixture::renamed); }
BENCHMARK(BM_OneThingRename)->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 2 : 20);

// The heap in use, in MiB.
double heapMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// What the views hold: on a book of 1,000 things, the heap in use after start-up (the
// model with its listing and derived record), then as the Year, Month and Week views
// are built and kept, and after a one-thing edit and back that they all follow.
// Goal: the views and the edits add under 20% of what the model holds after start-up.
void BM_ViewsMemory(benchmark::State& state) {
  for (auto _ : state) {
    // What the benchmarks before left is not counted.
    malloc_trim(0);
    const double before = heapMiB();
    ModelWorld world;
    AppModel& model = world.start();
    const GlobalState book = bookWithEvents(benchSmoke() ? 100 : 1'000, model.today());
    model.setState(book);
    model.reloadVisibleEvents();
    model.derived();
    malloc_trim(0);
    const double start = heapMiB();
    auto year = std::make_unique<YearFriezeModel>(
        model, [](const std::string& text) { return 7.0 * static_cast<double>(text.size()); });
    benchmark::DoNotOptimize(year->rows()->rows().size());
    const double withYear = heapMiB();
    auto month = std::make_unique<MonthGridState>(&model);
    benchmark::DoNotOptimize(month->weeks().size());
    const double withMonth = heapMiB();
    auto week = std::make_unique<WeekGridState>(&model);
    week->setLaneWidth(900);
    week->setGridHeight(700);
    week->rebuild();
    const double withWeek = heapMiB();
    GlobalState edited = withOneThingDone(book, model.today());
    const GlobalState* const states[] = {&edited, &book};
    for (const GlobalState* next : states) {
      model.setState(*next);
      model.derived();
      benchmark::DoNotOptimize(year->rows()->rows().size());
      benchmark::DoNotOptimize(month->weeks().size());
      week->rebuild();
    }
    edited = GlobalState{};
    malloc_trim(0);
    const double afterEdits = heapMiB();
    state.counters["startMiB"] = start - before;
    state.counters["yearMiB"] = withYear - start;
    state.counters["monthMiB"] = withMonth - withYear;
    state.counters["weekMiB"] = withWeek - withMonth;
    state.counters["editsMiB"] = afterEdits - withWeek;
    state.counters["growthPct"] = 100.0 * (afterEdits - start) / (start - before);
  }
}
BENCHMARK(BM_ViewsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
