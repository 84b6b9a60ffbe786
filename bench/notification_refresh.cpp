// One re-planning of the reminders as the program runs it after a change that moves
// nothing: a model over fakes holding 10,000 things of 500 people (intervals and
// single things, tasks and appointments, some paused or dismissed, people reminded
// one by one, by digest or not at all), whose pending requests already equal the
// plan. The refresh builds the planner's input from the cached listing, plans,
// reads the permission and the pending list once, words at most 60 requests and
// adds nothing. The reference, in the same run, is the planner alone on the same
// input. Goal: the refresh at most 1.5 times the reference.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "bench/Ids.h"
#include "core/notifications/NotificationPlanner.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace {

constexpr std::size_t thingCount = 10'000;
constexpr std::size_t peopleCount = 500;
constexpr const char* stampText = "2025-12-01T00:00:00.000Z";

GlobalState benchState() {
  std::mt19937_64 random(20260105);
  GlobalState state;
  std::vector<std::string> people;
  for (std::size_t i = 0; i < peopleCount; ++i) {
    Contact contact;
    contact.id = bench::uuidLike(random, "contact-");
    contact.firstName = "Personne " + std::to_string(i);
    if (i % 3 != 0) {
      contact.notifyMode = i % 10 == 0 ? NotificationPlanner::NotifyMode::off
                           : i % 4 == 0 ? NotificationPlanner::NotifyMode::digest
                                        : NotificationPlanner::NotifyMode::individual;
    }
    people.push_back(contact.id);
    state.contacts.set(contact.id, Stamped<Contact>(contact, stampText, "mac-1"));
  }
  const CalendarDate today = CalendarDate::fromYearMonthDay(2026, 1, 5);
  for (std::size_t i = 0; i < thingCount; ++i) {
    Tracker tracker;
    tracker.id = bench::uuidLike(random, "tracker-");
    tracker.title = "Contrôle " + std::to_string(i);
    tracker.category = "health";
    if (random() % 5 != 0) tracker.contactId = people[random() % people.size()];
    tracker.startDate = today.adding(-static_cast<std::int64_t>(random() % 800));
    const Mode mode = random() % 2 ? Mode::task : Mode::appointment;
    const std::int64_t months = std::int64_t{6} << (random() % 3);
    tracker.rule = Rule{random() % 7 == 0 ? Schedule::once() : Schedule::interval(DateDuration::ofMonths(months)), mode,
                        static_cast<std::int64_t>(random() % 30)};
    const auto roll = random() % 20;
    tracker.state = roll == 0 ? TrackerState::paused : roll == 1 ? TrackerState::dismissed : TrackerState::active;
    state.trackers.set(tracker.id, Stamped<Tracker>(tracker, stampText, "mac-1"));
  }
  state.settings.set("digest", Stamped<std::string>(R"({"frequency":"weekly","weekday":1})", stampText, "mac-1"));
  state.settings.set("appointment_reminders",
                     Stamped<std::string>(R"({"dayBefore":"18:00","weekBefore":true})", stampText, "mac-1"));
  return state;
}

struct Fixture {
  Fixture() {
    world.notificationCenter.setStatus(NotificationCenter::AuthorizationStatus::authorized);
    model = &world.start();
    model->setState(benchState());
    world.clock.advance(0.5);  // the first refresh posts the plan
    world.main.runPosted();
  }
  ModelWorld world;
  AppModel* model = nullptr;
};

Fixture& fixture() {
  static Fixture shared;
  return shared;
}

void BM_NotificationRefresh(benchmark::State& state) {
  Fixture& f = fixture();
  std::size_t calls = 0;
  for (auto _ : state) {
    f.world.notificationCenter.clearCalls();
    bool done = false;
    f.model->refreshNotifications({}, [&] { done = true; });
    f.world.main.runPosted();
    if (!done) state.SkipWithError("the refresh did not end");
    calls = f.world.notificationCenter.calls().size();
  }
  state.counters["pending"] = static_cast<double>(f.world.notificationCenter.pending().size());
  state.counters["centre_calls"] = static_cast<double>(calls);  // permission, pending list, one empty removal
}
BENCHMARK(BM_NotificationRefresh)->Unit(benchmark::kMillisecond);

void BM_PlanAlone(benchmark::State& state) {
  Fixture& f = fixture();
  const NotificationPlanner::Input input = f.model->notificationInput(f.model->currentLocalDateTime());
  for (auto _ : state) benchmark::DoNotOptimize(NotificationPlanner::plan(input));
  state.counters["things"] = static_cast<double>(input.things.size());
}
BENCHMARK(BM_PlanAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorrelby


BENCHMARK_MAIN();
