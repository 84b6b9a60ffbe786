// The model's listing and derived agenda record over 10,000 things with the layout
// benchmarks' realistic histories (about a thousand booked), 500 own events and 200
// links. Rebuilds run the pure builds; the cached call asks a model over the fakes.
// Beside them, as the reference of the same run, Engine::computeCycle over the same
// 10,000 inputs.
// Goals: a listing rebuild at most 2.5 times the reference; a derived rebuild at most
// half a listing rebuild; a cached listing() with 100 entry lookups under 20 µs.

#include <benchmark/benchmark.h>

#include <map>

#include "Sorrelby/model/ListingBuild.h"
#include "bench/LayoutFixture.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace {

constexpr std::size_t thingCount = 10'000;
const std::string stampText = "2025-06-01T10:00:00.000Z";

struct Fixture {
  std::vector<EngineInput> inputs;
  GlobalState state;
  std::map<std::string, AppModelTypes::BookingLink> bookingLinks;
  CopyPass::Links copyLinks;
  SlotRules rules;
  std::vector<std::string> ids;
  std::int64_t booked = 0;

  Fixture() {
    inputs = benchfixture::listing(thingCount).inputs;
    std::int64_t events = 0;
    for (EngineInput& input : inputs) {
      const Tracker& tracker = input.tracker;
      state.trackers.set(tracker.id, Stamped<Tracker>(tracker, stampText, "device-a"));
      for (const auto& [key, day] : input.anchors) {
        state.anchors.set(tracker.id + "." + key,
                          Stamped<AnchorRecord>(AnchorRecord{tracker.id, key, day}, stampText, "device-a"));
      }
      for (Occurrence& occurrence : input.occurrences) {
        if (occurrence.isOpen() && occurrence.appointmentDate) {
          ++booked;
          if (events < 500) {
            // The own event holding the booking; one in five has a linked system event,
            // one in five a calendar copy.
            Event event;
            event.id = "event-" + occurrence.id;
            event.title = tracker.title;
            if (events % 5 == 0) {
              copyLinks[event.id].localId = "local-" + occurrence.id;
              event.copyUid = "uid-" + occurrence.id;
            }
            if (events % 5 == 1) bookingLinks[occurrence.id].eventId = "system-" + occurrence.id;
            occurrence.eventId = event.id;
            state.events.set(event.id, Stamped<Event>(event, stampText, "device-a"));
            ++events;
          }
        }
        state.occurrences.set(occurrence.id,
                              Stamped<OccurrenceRecord>({tracker.id, occurrence}, stampText, "device-a"));
      }
      ids.push_back(tracker.id);
    }
    rules.defaultStart = WallTime{540};
  }
};

Fixture& fixture() {
  static auto* value = new Fixture();  // kept to the end of the run
  return *value;
}

void BM_ComputeCycleReference(benchmark::State& state) {
  Fixture& f = fixture();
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

void BM_ListingRebuild(benchmark::State& state) {
  Fixture& f = fixture();
  std::size_t entries = 0;
  for (auto _ : state) {
    const AppModelTypes::Listing listing = buildListing(f.state, benchfixture::today, benchfixture::now);
    entries = listing.entries.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["booked"] = static_cast<double>(f.booked);
}
BENCHMARK(BM_ListingRebuild)->Unit(benchmark::kMillisecond);

void BM_DerivedRebuild(benchmark::State& state) {
  Fixture& f = fixture();
  const AppModelTypes::Listing listing = buildListing(f.state, benchfixture::today, benchfixture::now);
  std::size_t slotDays = 0;
  for (auto _ : state) {
    const AppModelTypes::Derived derived =
        buildDerived(f.state, listing, f.bookingLinks, f.copyLinks, f.rules, benchfixture::today);
    slotDays = derived.slotsByDay.size();
    benchmark::DoNotOptimize(slotDays);
  }
  state.counters["slot_days"] = static_cast<double>(slotDays);
}
BENCHMARK(BM_DerivedRebuild)->Unit(benchmark::kMillisecond);

void BM_CachedListingWith100Entries(benchmark::State& state) {
  Fixture& f = fixture();
  ModelWorld world;
  AppModel& model = world.start();
  world.clock.setNow(Instant::fromSeconds(1'749'909'900));  // 2025-06-14 14:05 UTC
  model.setState(f.state);
  model.listing();
  for (auto _ : state) {
    std::size_t found = 0;
    for (std::size_t i = 0; i < 100; ++i) found += model.entry(f.ids[i * 97]).has_value() ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_CachedListingWith100Entries)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
