// The calendar events of a month grid, which the agenda asks at every redraw:
// gridEvents and allDayEvents for each of the 42 days of June 2025's grid, with 2,000
// pieces of calendar events and 500 own events in those days, names masked; and that
// month's reloadVisibleEvents, which reads them from the calendar store and the state.
// A model over the fakes (the fake calendar store under the real calendar service), in
// the zone of Paris.
// Goals: the 42 days under 2 ms; the reload under 16 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace {

constexpr int calendarPieces = 2'000;
constexpr int ownEvents = 500;
// June 2025 starts on a Sunday: its grid runs from 2025-05-26 to 2025-07-06.
const CalendarDate firstGridDay = CalendarDate::fromYearMonthDay(2025, 5, 26);
constexpr int gridDays = 42;
const std::string stampText = "2025-06-01T10:00:00.000Z";

struct Fixture {
  ModelWorld world;
  AppModel* model = nullptr;
  std::vector<CalendarDate> days;

  Fixture() {
    world.calendarStore.addSource({"src-online", "Online", CalendarStore::SourceType::calDAV});
    world.calendarStore.addCalendar({"work", "Work", DisplayColor{10, 20, 30, 255}, true, "src-online"});
    world.calendarStore.addCalendar({"home", "Home", DisplayColor{30, 20, 10, 255}, true, "src-online"});
    model = &world.start();
    Calendar::setCurrent(Calendar::inZone("Europe/Paris").value());
    world.clock.setZone("Europe/Paris");
    // 2025-06-14 14:05 in Paris.
    world.clock.setNow(Instant::fromSeconds(1'749'902'700));
    const Calendar paris = Calendar::current();
    for (int i = 0; i < gridDays; ++i) days.push_back(firstGridDay.adding(i));

    // One piece in twenty is a whole-day event, one in fifty runs past midnight (two pieces).
    int pieces = 0;
    for (int i = 0; pieces < calendarPieces; ++i) {
      const CalendarDate on = days[static_cast<std::size_t>(i % gridDays)];
      CalendarStore::Event event;
      event.calendarIdentifier = i % 2 == 0 ? "work" : "home";
      event.title = "Meeting " + std::to_string(i);
      if (i % 20 == 0) {
        event.isAllDay = true;
        event.start = dateOn(WallTime{0}, noonDate(on, paris), paris);
        event.end = dateOn(WallTime{0}, noonDate(on.adding(1), paris), paris);
        pieces += 1;
      } else if (i % 50 == 1) {
        event.start = dateOn(WallTime{23 * 60}, noonDate(on, paris), paris);
        event.end = event.start.adding(7200);
        pieces += 2;
      } else {
        event.start = dateOn(WallTime{7 * 60 + (i * 15) % 720}, noonDate(on, paris), paris);
        event.end = event.start.adding(45 * 60);
        pieces += 1;
      }
      world.calendarStore.addEvent(event);
    }

    GlobalState state;
    for (int i = 0; i < ownEvents; ++i) {
      Event event;
      event.id = "own-" + std::to_string(i);
      event.title = "Own " + std::to_string(i);
      const CalendarDate on = days[static_cast<std::size_t>((i * 7) % gridDays)];
      event.startDate = on;
      event.endDate = on;
      const int start = 8 * 60 + (i * 30) % 600;
      event.startTime = wallTimeText(WallTime{start});
      event.endTime = wallTimeText(WallTime{start + 60});
      event.tz = "Europe/Paris";
      state.events.set(event.id, Stamped<Event>(event, stampText, "device-a"));
    }
    model->setState(std::move(state));
    model->setMaskedForCapture(true);
    model->setAgendaMode(AppModel::AgendaMode::month);
    model->setFocusDay(CalendarDate::fromYearMonthDay(2025, 6, 14));
    model->reloadVisibleEvents();
  }
};

Fixture& fixture() {
  static auto* value = new Fixture();  // kept to the end of the run
  return *value;
}

void BM_MonthGridEvents(benchmark::State& state) {
  Fixture& f = fixture();
  std::size_t timed = 0;
  std::size_t allDay = 0;
  for (auto _ : state) {
    timed = 0;
    allDay = 0;
    for (const CalendarDate& on : f.days) {
      timed += f.model->gridEvents(on).size();
      allDay += f.model->allDayEvents(on).size();
    }
    benchmark::DoNotOptimize(timed);
  }
  state.counters["timed"] = static_cast<double>(timed);
  state.counters["allDay"] = static_cast<double>(allDay);
}
BENCHMARK(BM_MonthGridEvents)->Unit(benchmark::kMillisecond);

void BM_ReloadVisibleEventsOfTheMonth(benchmark::State& state) {
  Fixture& f = fixture();
  std::size_t pieces = 0;
  for (auto _ : state) {
    f.model->reloadVisibleEvents();
    pieces = 0;
    for (const auto& [day, events] : f.model->visibleEvents()) pieces += events.size();
    benchmark::DoNotOptimize(pieces);
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_ReloadVisibleEventsOfTheMonth)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
