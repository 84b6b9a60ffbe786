// The passing watch: the listing reads differently once a booked appointment of
// today has passed, so after each rebuild the model waits, on the continuous clock,
// until the start of the minute that follows the earliest such appointment, then
// raises passingRevision so that the next read of the listing builds it again. One
// watch at a time: a rebuild with the same earliest moment keeps it, another moment
// replaces it, and no moment at all leaves it running (it then fires once, for
// nothing worse than one rebuild).

#include <algorithm>
#include <cmath>

#include <unicode/calendar.h>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/model/AppModel.h"
#include "platform/time/Clock.h"

namespace sorrelby {
namespace {

// The second of the current minute in the calendar, 0 when it cannot be read.
std::int64_t secondOfMinute(Instant instant, const Calendar& calendar) {
  const auto icu = calendar.makeICUCalendar();
  if (!icu) return 0;
  UErrorCode status = U_ZERO_ERROR;
  icu->setTime(std::floor(instant.secondsSince1970) * 1000.0, status);
  const std::int32_t second = icu->get(UCAL_SECOND, status);
  return U_SUCCESS(status) ? second : 0;
}

}  // namespace

std::optional<LocalDateTime> AppModel::nextPassing(const std::vector<Entry>& entries, LocalDateTime now) {
  std::optional<LocalDateTime> next;
  for (const Entry& entry : entries) {
    const Cycle& cycle = entry.cycle;
    if (cycle.status != Status::booked || cycle.appointmentDate != now.date() || !cycle.appointmentTime) continue;
    const auto minute = LocalDateTime::minutesOf(*cycle.appointmentTime);
    if (!minute || *minute < now.minutes()) continue;
    const LocalDateTime moment(now.date(), *minute);
    if (!next || moment < *next) next = moment;
  }
  return next;
}

std::int64_t AppModel::passingDelay(std::int64_t minute, std::int64_t nowMinute, std::int64_t second) {
  return std::max<std::int64_t>((minute - nowMinute + 1) * 60 - second, 1);
}

void AppModel::watchPassing(const std::vector<Entry>& entries) {
  const LocalDateTime current = now();
  const auto next = nextPassing(entries, current);
  if (!next) return;
  if (passingWatch_) {
    if (passingWatch_->at == *next) return;
    passingWatch_->task.cancel();
  }
  const std::int64_t delay =
      passingDelay(next->minutes(), current.minutes(), secondOfMinute(clock_.now(), Calendar::current()));
  const QPointer<AppModel> self(this);
  Cancellable task = clock_.after(static_cast<double>(delay), [self] {
    if (AppModel* model = self.data()) {
      model->passingWatch_.reset();
      model->setPassingRevision(model->passingRevision_ + 1);
    }
  });
  passingWatch_ = PassingWatch{*next, std::move(task)};
}

}  // namespace sorrelby
