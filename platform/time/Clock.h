#pragma once
// The time of day, the time zone, timers and the changes of time that the program
// follows, behind one interface so that tests run on a fake clock. Used on the main
// thread only: every timer and observer is called there, never inside the call
// that set it up.
//
// Two clocks drive the timers. `after` counts on the continuous clock, which goes on
// while the computer sleeps: a 60-second timer set just before a 10-minute suspend
// fires as soon as the computer wakes. `at` waits for a moment of the wall clock, so
// it follows a change of the system clock.

#include <functional>
#include <string>

#include "core/values/Instant.h"
#include "platform/Cancellable.h"

namespace sorrelby {

class Clock {
 public:
  // What observers are told.
  enum class Event {
    dayChanged,       // the calendar day in the current zone is another than when last told
    timeZoneChanged,  // the system's time zone changed; zone() gives the new one
    clockChanged,     // the wall clock was set (by hand or by time synchronisation)
    woke,             // the computer woke from sleep
  };

  virtual ~Clock() = default;

  // The current moment of the wall clock.
  virtual Instant now() const = 0;
  // The system's time zone, as its IANA identifier ("Europe/Paris").
  virtual std::string zone() const = 0;

  // Calls `fire` once, `seconds` later on the continuous clock (0 or less: on the
  // next turn). Timers due together fire in the order of their deadlines, then in the
  // order they were set.
  [[nodiscard]] virtual Cancellable after(double seconds, std::function<void()> fire) = 0;
  // Calls `fire` once, when the wall clock reaches `deadline` (already passed: on the
  // next turn).
  [[nodiscard]] virtual Cancellable at(Instant deadline, std::function<void()> fire) = 0;
  // Calls `observer` at each `event` until the handle is cancelled; observers of one
  // event are called in the order they were added.
  [[nodiscard]] virtual Cancellable observe(Event event, std::function<void()> observer) = 0;
};

}  // namespace sorrelby
