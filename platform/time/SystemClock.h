#pragma once
// The clock of the running program, on Linux's own clocks and Qt's event loop.
//
// - `after` timers run on a CLOCK_BOOTTIME timerfd: that clock goes on during a
//   suspend, so a timer never fires late by the time the computer slept (QTimer's
//   clock stops in a suspend).
// - `at` deadlines and the next local midnight run on a CLOCK_REALTIME timerfd armed
//   with TFD_TIMER_CANCEL_ON_SET: a change of the system clock wakes it at once.
// - Waking shows as CLOCK_BOOTTIME - CLOCK_MONOTONIC growing (the time spent asleep).
// - The time zone is the one /etc/localtime links to (or the TZ variable when set);
//   the folder holding the link is watched with inotify. On a change the C library
//   and ICU take the new zone as their default before observers are told.
//
// Create and use it on the main thread, once a QCoreApplication exists.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/time/Clock.h"

namespace sorrelby {

class SystemClock final : public Clock {
 public:
  struct Options {
    // The link that names the system's zone ("/usr/share/zoneinfo/Europe/Paris").
    std::filesystem::path localtime = "/etc/localtime";
    // A zone that stands for the whole run instead of the link (the TZ variable).
    std::optional<std::string> fixedZone = zoneVariable();
  };

  SystemClock();
  explicit SystemClock(Options options);
  ~SystemClock() override;
  SystemClock(const SystemClock&) = delete;
  SystemClock& operator=(const SystemClock&) = delete;

  Instant now() const override;
  std::string zone() const override;
  Cancellable after(double seconds, std::function<void()> fire) override;
  Cancellable at(Instant deadline, std::function<void()> fire) override;
  Cancellable observe(Event event, std::function<void()> observer) override;

  // The TZ variable's value when it is set and not empty, else none.
  static std::optional<std::string> zoneVariable();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace sorrelby
