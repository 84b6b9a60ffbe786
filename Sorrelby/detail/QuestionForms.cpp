#include "Sorrelby/detail/QuestionForms.h"

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"

namespace sorrelby {
namespace {

bool closedWhen(bool applied, const std::function<void()>& close) {
  if (applied && close) close();
  return applied;
}

}  // namespace

std::string PresumedDoneForm::statement(const Cycle& cycle, CalendarDate today) {
  return localizedFormat("presumedDone.statement", {weekdayShortText(cycle.presumedDoneOn.value_or(today))});
}

bool PresumedDoneForm::notDone(AppModel& model, const std::string& trackerId, const std::function<void()>& close) {
  return closedWhen(model.perform(Action::notDone(), trackerId), close);
}

bool AlreadyDoneForm::done(AppModel& model, const std::string& trackerId, CalendarDate day,
                           const std::function<void()>& close) {
  return closedWhen(model.perform(Action::complete(day), trackerId), close);
}

Action BookingForm::action(CalendarDate day, std::int64_t minutes, const std::string& place) {
  return Action::book(day, wallTimeText(WallTime{minutes}), place.empty() ? std::nullopt : std::optional(place));
}

LocalDateTime BookingForm::defaultAppointment(LocalDateTime now, WallTime defaultStart, std::int64_t lastHour) {
  if (now.minutes() < defaultStart.minutes) return LocalDateTime(now.date(), defaultStart.minutes);
  const std::int64_t nextHour = (now.minutes() / 60 + 1) * 60;
  if (nextHour <= lastHour * 60) return LocalDateTime(now.date(), nextHour);
  return LocalDateTime(now.date().adding(1), defaultStart.minutes);
}

bool BookingForm::isPast(LocalDateTime now, CalendarDate day, std::int64_t minutes) {
  return day < now.date() || (day == now.date() && minutes < now.minutes());
}

bool BookingForm::save(AppModel& model, const std::string& trackerId, CalendarDate day, std::int64_t minutes,
                       const std::string& place, const std::function<void()>& close) {
  return closedWhen(model.applyTrackerChange(action(day, minutes, place), trackerId, false), close);
}

}  // namespace sorrelby
