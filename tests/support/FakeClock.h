#pragma once
// A clock and a main-thread queue that tests drive by hand: time moves only when a
// test says so, and nothing runs until it asks. Single-threaded, except that work may
// be posted to FakeMainExecutor from any thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/time/Clock.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

class FakeMainExecutor final : public MainExecutor {
 public:
  void post(std::function<void()> work) override;
  // Runs the posted work in order, with whatever it posts in turn, until none is
  // left; returns how many ran.
  std::size_t runPosted();
  std::size_t pending() const;
  // Waits until some work is posted (by a worker), without running it; false when
  // none came within `limit`, which only keeps a broken test from hanging.
  bool waitForPosted(std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
};

class FakeClock final : public Clock {
 public:
  // 2026-01-05 09:00 UTC, a Monday.
  static constexpr Instant defaultStart = Instant::fromSeconds(1'767'603'600);

  // After each timer and each observer, runs what it posted to `main` (when given).
  explicit FakeClock(Instant start = defaultStart, std::string zone = "UTC", FakeMainExecutor* main = nullptr);
  ~FakeClock() override;
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  Instant now() const override;
  std::string zone() const override;
  Cancellable after(double seconds, std::function<void()> fire) override;
  Cancellable at(Instant deadline, std::function<void()> fire) override;
  Cancellable observe(Event event, std::function<void()> observer) override;

  // Both clocks move on by `seconds`. What falls due on the way fires in the order of
  // its deadline (then of setting), with now() at that deadline; each local midnight
  // passed tells dayChanged. A timer set by a callback fires too when it falls due
  // before the end. advance(0) fires what is due now (timers set with no delay).
  void advance(double seconds);
  // The computer sleeps `seconds`: both clocks move on with nothing firing; on waking
  // what fell due fires in deadline order, then dayChanged (when the day is another),
  // then woke.
  void sleep(double seconds);
  // The wall clock is set to `moment` and the continuous clock stays: the wall
  // deadlines now passed fire, then clockChanged, then dayChanged when the day is another.
  void setNow(Instant moment);
  // The system's zone becomes `zone`: timeZoneChanged, then dayChanged when the local
  // day is another. Setting the current zone again tells nothing.
  void setZone(std::string zone);

  // Timers set and not yet fired or cancelled.
  std::size_t pendingTimers() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace sorrelby
