// The calendar service's listing of a month grid, which runs at every change of the
// shown period: agendaEventsByDay over the 42 days of the grid holding 2,000 events
// (a fifth running over several days, a fifth whole-day) on the fake store. Beside it,
// as the reference of the same run, the fake store's query of the same window alone.
// Goal: the listing at most twice the reference, and under 4 ms.

#include <benchmark/benchmark.h>

#include <random>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/services/CalendarService.h"
#include "tests/support/FakeCalendarStore.h"
#include "tests/support/FakeClock.h"

namespace sorrelby {
namespace {

constexpr int eventCount = 2'000;
constexpr int gridDays = 42;
const CalendarDate gridFirst = CalendarDate::fromYearMonthDay(2026, 3, 30);  // a Monday

struct Fixture {
  FakeMainExecutor main;
  FakeCalendarStore store{main};
  std::unique_ptr<CalendarService> service;
  std::vector<CalendarDate> days;
  Instant from;
  Instant to;

  Fixture() {
    Calendar::setCurrent(Calendar::inZone("Europe/Paris").value());
    store.addSource({"local", "Sur cet ordinateur", CalendarStore::SourceType::local});
    const char* calendars[] = {"home", "work", "family", "sport"};
    std::uint8_t shade = 40;
    for (const char* id : calendars) {
      store.addCalendar({id, id, DisplayColor{shade, 80, 160, 255}, true, "local"});
      shade = static_cast<std::uint8_t>(shade + 50);
    }
    for (int i = 0; i < gridDays; ++i) days.push_back(gridFirst.adding(i));
    std::mt19937 random(43);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int i = 0; i < eventCount; ++i) {
      CalendarStore::Event event;
      event.calendarIdentifier = calendars[i % 4];
      event.title = "\xC3\x89v\xC3\xA9nement " + std::to_string(i);
      if (i % 3 == 0) event.location = "Salle " + std::to_string(i % 17);
      const CalendarDate day = gridFirst.adding(pick(-3, gridDays - 1));
      if (i % 5 == 0) {  // whole days, one to three
        event.isAllDay = true;
        event.start = dateOn(WallTime{0}, noonDate(day), Calendar::current());
        event.end = dateOn(WallTime{0}, noonDate(day.adding(pick(1, 3))), Calendar::current()).adding(-1);
      } else if (i % 5 == 1) {  // over several days
        event.start = dateOn(WallTime{pick(8, 20) * 60}, noonDate(day), Calendar::current());
        event.end = event.start.adding(pick(26, 96) * 3600.0);
      } else {
        event.start = dateOn(WallTime{pick(7 * 4, 20 * 4) * 15}, noonDate(day), Calendar::current());
        event.end = event.start.adding(pick(1, 8) * 900.0);
      }
      store.addEvent(event);
    }
    SlotRules rules;
    rules.stepMinutes = 15;
    rules.durationMinutes = 60;
    service = std::make_unique<CalendarService>(store, main, rules);
    from = dateOn(WallTime{0}, noonDate(days.front()), Calendar::current());
    to = dateOn(WallTime{0}, noonDate(days.back().adding(1)), Calendar::current());
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_AgendaEventsByDay(benchmark::State& state) {
  Fixture& f = fixture();
  std::size_t pieces = 0;
  for (auto _ : state) {
    const auto byDay = f.service->agendaEventsByDay(f.days);
    pieces = 0;
    for (const auto& [day, events] : byDay) pieces += events.size();
    benchmark::DoNotOptimize(pieces);
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_AgendaEventsByDay)->Unit(benchmark::kMillisecond);

void BM_ReferenceStoreQuery(benchmark::State& state) {
  Fixture& f = fixture();
  std::size_t events = 0;
  for (auto _ : state) {
    const auto found = f.store.events(f.from, f.to);
    events = found.size();
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ReferenceStoreQuery)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
