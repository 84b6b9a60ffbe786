// The follow pass that runs at every activation of the window and every change of the
// calendar store: 300 open bookings, each linked to its event in a system calendar of
// the fake store, nothing changed since the last pass. Reference in the same run: the
// 300 findBookingEvent calls alone. The counter `defaultsWrites` is the number of
// writes of the user defaults per pass.
// Goal: the pass at most twice the reference, and one write of the user defaults.

#include <benchmark/benchmark.h>

#include "Sorrelby/model/UndoStack.h"
#include "core/merge/StateEdits.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace {

constexpr int bookingCount = 300;

struct FollowFixture {
  FollowFixture() : model(world.start()) {
    world.calendarStore.addSource({"src", "On this computer", CalendarStore::SourceType::local});
    world.calendarStore.addCalendar({"home", "Home", DisplayColor{}, true, "src"});
    model.setAgendaAccess(CalendarService::Access::granted);
    model.commitState([](GlobalState& state, const std::string& at, const std::string& by) {
      for (int n = 0; n < bookingCount; ++n) {
        const std::string id = "t" + std::to_string(n);
        Tracker tracker{.id = id, .title = "Thing " + std::to_string(n), .category = "health"};
        stamp(state.trackers, id, tracker, at, by);
        Occurrence occurrence;
        occurrence.id = "o" + std::to_string(n);
        occurrence.appointmentDate = CalendarDate::fromYearMonthDay(2026, 1, 6 + n % 20);
        occurrence.appointmentTime = "10:00";
        setOccurrences(state, {occurrence}, id, at, by);
      }
    });
    for (int n = 0; n < bookingCount; ++n) {
      const std::string occurrenceId = "o" + std::to_string(n);
      const auto event = world.services().calendar().addBookingEvent(
          "Thing", CalendarDate::fromYearMonthDay(2026, 1, 6 + n % 20), 600, 30, std::nullopt, "home");
      model.linkBookingEvent(occurrenceId, *event);
      ids.emplace_back(event->id, event->uid);
    }
    model.attachUndoStack(&stack);
    model.followBookings();  // settles the first agreements
  }

  ModelWorld world;
  UndoStack stack;
  AppModel& model;
  std::vector<std::pair<std::string, std::optional<std::string>>> ids;
};

FollowFixture& fixture() {
  static FollowFixture* shared = new FollowFixture();
  return *shared;
}

void BM_FollowBookings(benchmark::State& state) {
  FollowFixture& f = fixture();
  const std::size_t writes = f.world.defaults().writes();
  std::int64_t passes = 0;
  for (auto _ : state) {
    f.model.followBookings();
    ++passes;
  }
  state.counters["defaultsWrites"] =
      static_cast<double>(f.world.defaults().writes() - writes) / static_cast<double>(passes);
}
BENCHMARK(BM_FollowBookings)->Unit(benchmark::kMicrosecond);

void BM_FindBookingEventsReference(benchmark::State& state) {
  FollowFixture& f = fixture();
  for (auto _ : state) {
    for (const auto& [id, uid] : f.ids) benchmark::DoNotOptimize(f.world.services().calendar().findBookingEvent(id, uid));
  }
}
BENCHMARK(BM_FindBookingEventsReference)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
