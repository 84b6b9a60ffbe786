// The notification plan as the app makes it after every change: 10,000 things of 500
// profiles (every status and mode, about a thousand booked, some snoozed, seasonal,
// presumed done or waiting for an answer), a weekly digest and the default limits.
// It runs on the main thread once the planning debounce has passed: the goal is one
// frame, 16 ms. "requests_before_cap" is how many requests the plan held before the cut.

#include <benchmark/benchmark.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bench/Ids.h"
#include "core/notifications/NotificationPlanner.h"

namespace sorrelby::NotificationPlanner {
namespace {

constexpr std::size_t thingCount = 10'000;
constexpr std::size_t profileCount = 500;
const CalendarDate today = CalendarDate::fromYearMonthDay(2026, 3, 2);

using bench::uuidLike;

CalendarDate around(std::mt19937_64& random, std::int64_t from, std::int64_t through) {
  return today.adding(from + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(through - from + 1)));
}

Input benchInput() {
  std::mt19937_64 random(20260302);
  Input input{.now = LocalDateTime(today, 8 * 60 + 12)};
  std::vector<std::string> profileIds = {std::string(selfProfileId)};
  for (std::size_t i = 1; i < profileCount; ++i) {
    profileIds.push_back(uuidLike(random, i % 5 == 0 ? "group-" : "contact-"));
    // Most people are reminded one thing at a time; some by digest; a few not at all.
    const NotifyMode mode = i % 10 == 0 ? NotifyMode::off : i % 4 == 0 ? NotifyMode::digest : NotifyMode::individual;
    if (i % 3 != 0) input.profiles.push_back({.id = profileIds.back(), .notifyMode = mode});
  }
  constexpr Status statuses[] = {Status::dismissed, Status::needsInput, Status::ended,
                                 Status::paused,    Status::booked,     Status::scheduled,
                                 Status::toBook,    Status::toDo,       Status::overdue};
  for (std::size_t i = 0; i < thingCount; ++i) {
    Thing t;
    t.id = uuidLike(random, "tracker-");
    t.title = "Contrôle " + std::to_string(i);
    t.profileId = profileIds[random() % profileIds.size()];
    t.mode = random() % 2 ? Mode::task : Mode::appointment;
    t.status = statuses[random() % std::size(statuses)];
    t.seasonal = random() % 6 == 0;
    t.bookFrom = around(random, -400, 60);
    t.momentEnd = t.bookFrom->adding(static_cast<std::int64_t>(random() % 120));
    if (random() % 8 == 0) t.snoozedUntil = around(random, -10, 40);
    if (t.status == Status::booked) {
      t.appointmentDate = around(random, -5, 90);
      if (random() % 3 != 0) t.appointmentTime = random() % 2 ? "09:15" : "16:40";
    }
    if (random() % 12 == 0) t.presumedDoneOn = around(random, -20, 0);
    t.told = random() % 4 == 0;
    if (t.status == Status::needsInput) t.needsInputSince = around(random, -60, 30);
    input.things.push_back(std::move(t));
  }
  input.settings.digest = Digest{.frequency = Digest::Frequency::weekly, .weekday = 1};
  input.settings.appointmentReminders.weekBefore = true;
  return input;
}

void BM_NotificationPlan(benchmark::State& state) {
  const Input input = benchInput();
  Input uncapped = input;
  uncapped.limits.maxPending = std::numeric_limits<std::int64_t>::max();
  const std::size_t beforeCap = plan(uncapped).requests.size();
  std::size_t kept = 0;
  for (auto _ : state) {
    const Plan p = plan(input);
    kept = p.requests.size();
    benchmark::DoNotOptimize(p);
  }
  state.counters["requests_before_cap"] = static_cast<double>(beforeCap);
  state.counters["requests_kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_NotificationPlan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorrelby::NotificationPlanner

BENCHMARK_MAIN();
