// One undoable edit changing one thing, as every click and drop pays it: a state of
// 100,000 records (10,000 things with 85,000 occurrences, 5,000 own events), the
// edit committed (stamps settled, installed, its book write queued and not awaited),
// its undo step registered and the changed events found. Beside it, the three parts
// of that work on the same states: state equality, LocalWrite::settle and
// changedEventIds.
// Goal: the edit under 2 ms on the main thread.

#include <benchmark/benchmark.h>

#include "Sorrelby/model/UndoStack.h"
#include "core/merge/LocalWrite.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace {

constexpr int thingCount = 10'000;
constexpr int occurrencesPerThing = 8;  // and a ninth for every other thing
constexpr int eventCount = 5'000;
const std::string stamp = "2025-12-01T08:00:00.000Z";

std::string numbered(const char* prefix, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s-%06d", prefix, n);
  return text;
}

GlobalState bigState() {
  std::vector<std::pair<std::string, Stamped<Tracker>>> trackers;
  std::vector<std::pair<std::string, Stamped<OccurrenceRecord>>> occurrences;
  std::vector<std::pair<std::string, Stamped<Event>>> events;
  int occurrence = 0;
  for (int t = 0; t < thingCount; ++t) {
    Tracker tracker{.id = numbered("thing", t), .title = "Thing " + std::to_string(t), .category = "health"};
    trackers.emplace_back(tracker.id, Stamped<Tracker>(tracker, stamp, "other"));
    const int count = occurrencesPerThing + (t % 2);
    for (int k = 0; k < count; ++k) {
      Occurrence o{.id = numbered("occurrence", occurrence++), .dueDate = CalendarDate(20'000 + k * 60)};
      if (k + 1 < count) {
        o.outcome = Outcome::done;
        o.completedOn = o.dueDate;
      }
      occurrences.emplace_back(o.id, Stamped<OccurrenceRecord>(OccurrenceRecord{tracker.id, o}, stamp, "other"));
    }
  }
  for (int e = 0; e < eventCount; ++e) {
    Event event;
    event.id = numbered("event", e);
    event.title = "Lunch";
    event.allDay = true;
    event.startDate = event.endDate = CalendarDate(20'000 + e % 365);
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
    model.attachUndoStack(&stack);
    // The first write carries the whole book; the measured ones carry one row.
    model.saveSetting("warm", "1");
    world.store().database().sync([] {});
  }
  // The changed thing, a little different at each call.
  Tracker next() {
    Tracker tracker = model.state().trackers.lookup(numbered("thing", 4'321))->value;
    tracker.note = std::to_string(++round);
    return tracker;
  }

  ModelWorld world;
  UndoStack stack;
  AppModel& model;
  int round = 0;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_UndoableEdit(benchmark::State& state) {
  Fixture& f = fixture();
  std::int64_t n = 0;
  for (auto _ : state) {
    const Tracker tracker = f.next();
    f.model.editStateWithUndo([&] { f.model.saveTracker(tracker); });
    if (++n % 256 == 0) {
      // The queued writes drain outside the measure, as they do between clicks.
      state.PauseTiming();
      f.world.store().database().sync([] {});
      f.stack.removeAll();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_UndoableEdit)->Unit(benchmark::kMicrosecond);

// The parts, over a previous state and its copy with one thing edited.
struct Parts {
  Parts() : previous(fixture().model.state()), edited(previous) {
    Tracker tracker = fixture().next();
    edited.trackers.set(tracker.id, Stamped<Tracker>(tracker, "2026-01-05T09:00:00.000Z", "this"));
  }
  GlobalState previous;
  GlobalState edited;
};

void BM_StateEquality(benchmark::State& state) {
  const Parts parts;
  for (auto _ : state) benchmark::DoNotOptimize(parts.edited == parts.previous);
}
BENCHMARK(BM_StateEquality)->Unit(benchmark::kMicrosecond);

void BM_Settle(benchmark::State& state) {
  const Parts parts;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LocalWrite::settle(parts.edited, parts.previous, "2026-01-05T09:00:00.000Z", "this"));
  }
}
BENCHMARK(BM_Settle)->Unit(benchmark::kMicrosecond);

void BM_ChangedEventIds(benchmark::State& state) {
  const Parts parts;
  for (auto _ : state) benchmark::DoNotOptimize(AppModel::changedEventIds(parts.previous, parts.edited));
}
BENCHMARK(BM_ChangedEventIds)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
