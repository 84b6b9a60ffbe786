#pragma once
// The end-to-end tests' clock, off unless the program is started with the test-only
// launch argument "--test-now=<ISO 8601 moment>" (for example
// "--test-now=2040-04-08T08:59:45Z"): the system clock moved so that the run starts at
// that moment and then goes on at the usual pace. Everything that reads the time
// (today, the reminders' triggers, the timers at a wall-clock moment) reads it through
// this clock; zones, waking and day changes are the system clock's.

#include <QString>
#include <QStringList>

#include <optional>

#include "platform/time/Clock.h"

namespace sorrelby {

class ShiftedClock final : public Clock {
 public:
  // The moment of "--test-now=<moment>" among the arguments; none without it or when it
  // names no moment.
  static std::optional<Instant> startFrom(const QStringList& arguments);
  // The test-only argument's prefix, which the rest of the program never sees.
  static const QString& argumentPrefix();

  // Over `base`, which must outlive this clock; now() is `start` at construction.
  ShiftedClock(Clock& base, Instant start);

  Instant now() const override;
  std::string zone() const override;
  Cancellable after(double seconds, std::function<void()> fire) override;
  Cancellable at(Instant deadline, std::function<void()> fire) override;
  Cancellable observe(Event event, std::function<void()> observer) override;

 private:
  Clock& base_;
  double shift_ = 0;
};

}  // namespace sorrelby
