#include "tests/support/FakeClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/time/ClockObservers.h"
#include "platform/time/ZoneDays.h"

namespace sorrelby {

void FakeMainExecutor::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  posted_.notify_all();
}

std::size_t FakeMainExecutor::runPosted() {
  std::size_t count = 0;
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return count;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();
    ++count;
  }
}

std::size_t FakeMainExecutor::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

bool FakeMainExecutor::waitForPosted(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, limit, [this] { return !queue_.empty(); });
}

struct FakeClock::State {
  struct Timer {
    bool continuous;
    double deadline;  // seconds on the timer's clock
    std::function<void()> fire;
  };

  double uptime = 0;  // the continuous clock
  Instant wall;
  std::string zone;
  FakeMainExecutor* main = nullptr;
  std::map<std::uint64_t, Timer> timers;
  ClockObservers observers;
  std::uint64_t nextId = 1;
  std::int64_t day = 0;

  void settle() {
    if (main != nullptr) main->runPosted();
  }

  // Where the timer's deadline falls on the continuous clock, as the wall clock stands.
  double dueAt(const Timer& timer) const {
    return timer.continuous ? timer.deadline : uptime + (timer.deadline - wall.secondsSince1970);
  }

  void notify(Event event) {
    observers.notify(event, [this] { settle(); });
  }

  void lookForNewDay() {
    const std::int64_t today = ZoneDays::dayNumber(wall, zone);
    if (today != day) {
      day = today;
      notify(Event::dayChanged);
    }
  }

  // The next timer due at or before `until` on the continuous clock.
  std::optional<std::pair<double, std::uint64_t>> nextDue(double until) const {
    std::optional<std::pair<double, std::uint64_t>> next;
    for (const auto& [id, timer] : timers) {
      const double due = dueAt(timer);
      if (due <= until && (!next || due < next->first)) next = std::make_pair(due, id);
    }
    return next;
  }

  void fire(std::uint64_t id) {
    const auto found = timers.find(id);
    Timer timer = std::move(found->second);
    timers.erase(found);
    // now() reads the deadline itself, exactly, on the timer's own clock.
    if (timer.continuous && timer.deadline > uptime) {
      wall = wall.adding(timer.deadline - uptime);
      uptime = timer.deadline;
    } else if (!timer.continuous && timer.deadline > wall.secondsSince1970) {
      uptime += timer.deadline - wall.secondsSince1970;
      wall = Instant::fromSeconds(timer.deadline);
    }
    timer.fire();
    settle();
  }

  void runUntil(double until, bool tellMidnights) {
    for (;;) {
      const auto next = nextDue(until);
      std::optional<Instant> midnight;
      if (tellMidnights) {
        const Instant start = ZoneDays::startOfNextDay(wall, zone);
        const double due = uptime + wall.secondsUntil(start);
        if (due <= until && (!next || due <= next->first)) midnight = start;
      }
      if (midnight) {
        uptime += wall.secondsUntil(*midnight);
        wall = *midnight;
        lookForNewDay();
      } else if (next) {
        fire(next->second);
      } else {
        break;
      }
    }
    if (until > uptime) {
      wall = wall.adding(until - uptime);
      uptime = until;
    }
  }

  Cancellable add(bool continuous, double deadline, std::function<void()> fire,
                  const std::shared_ptr<State>& self) {
    const std::uint64_t id = nextId++;
    timers.emplace(id, Timer{continuous, deadline, std::move(fire)});
    return Cancellable([weak = std::weak_ptr<State>(self), id] {
      if (auto state = weak.lock()) state->timers.erase(id);
    });
  }
};

FakeClock::FakeClock(Instant start, std::string zone, FakeMainExecutor* main) : state_(std::make_shared<State>()) {
  state_->wall = start;
  state_->zone = std::move(zone);
  state_->main = main;
  state_->day = ZoneDays::dayNumber(start, state_->zone);
}

FakeClock::~FakeClock() = default;

Instant FakeClock::now() const { return state_->wall; }

std::string FakeClock::zone() const { return state_->zone; }

Cancellable FakeClock::after(double seconds, std::function<void()> fire) {
  const double delay = std::isnan(seconds) || seconds < 0 ? 0 : seconds;
  return state_->add(true, state_->uptime + delay, std::move(fire), state_);
}

Cancellable FakeClock::at(Instant deadline, std::function<void()> fire) {
  return state_->add(false, deadline.secondsSince1970, std::move(fire), state_);
}

Cancellable FakeClock::observe(Event event, std::function<void()> observer) {
  return state_->observers.add(event, std::move(observer));
}

void FakeClock::advance(double seconds) {
  const auto keep = state_;  // a callback may destroy this clock
  keep->runUntil(keep->uptime + std::max(seconds, 0.0), true);
}

void FakeClock::sleep(double seconds) {
  const auto keep = state_;
  const double slept = std::max(seconds, 0.0);
  keep->uptime += slept;
  keep->wall = keep->wall.adding(slept);
  keep->runUntil(keep->uptime, false);
  keep->lookForNewDay();
  keep->notify(Event::woke);
}

void FakeClock::setNow(Instant moment) {
  const auto keep = state_;
  keep->wall = moment;
  keep->runUntil(keep->uptime, false);
  keep->notify(Event::clockChanged);
  keep->lookForNewDay();
}

void FakeClock::setZone(std::string zone) {
  const auto keep = state_;
  if (zone == keep->zone) return;
  keep->zone = std::move(zone);
  keep->notify(Event::timeZoneChanged);
  keep->lookForNewDay();
}

std::size_t FakeClock::pendingTimers() const { return state_->timers.size(); }

}  // namespace sorrelby
