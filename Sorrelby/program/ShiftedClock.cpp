#include "Sorrelby/program/ShiftedClock.h"

#include <QDateTime>
#include <QTimeZone>

#include <utility>

namespace sorrelby {

const QString& ShiftedClock::argumentPrefix() {
  static const QString prefix = QStringLiteral("--test-now=");
  return prefix;
}

std::optional<Instant> ShiftedClock::startFrom(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (!argument.startsWith(argumentPrefix())) continue;
    const QDateTime moment = QDateTime::fromString(argument.mid(argumentPrefix().size()), Qt::ISODate);
    if (!moment.isValid()) return std::nullopt;
    return Instant::fromSeconds(static_cast<double>(moment.toMSecsSinceEpoch()) / 1000.0);
  }
  return std::nullopt;
}

ShiftedClock::ShiftedClock(Clock& base, Instant start) : base_(base), shift_(base.now().secondsUntil(start)) {}

Instant ShiftedClock::now() const { return base_.now().adding(shift_); }

std::string ShiftedClock::zone() const { return base_.zone(); }

Cancellable ShiftedClock::after(double seconds, std::function<void()> fire) {
  return base_.after(seconds, std::move(fire));
}

Cancellable ShiftedClock::at(Instant deadline, std::function<void()> fire) {
  return base_.at(deadline.adding(-shift_), std::move(fire));
}

Cancellable ShiftedClock::observe(Event event, std::function<void()> observer) {
  return base_.observe(event, std::move(observer));
}

}  // namespace sorrelby
