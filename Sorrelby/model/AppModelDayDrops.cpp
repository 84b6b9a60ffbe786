// Things and done items dropped on days of the agenda: what the drop means for the
// thing, the confirmation it waits for when it changes an appointment, a plan or a
// completion, and the confirmed action carried out through perform. The views only
// report the drop and show the pending confirmation.

#include <QUuid>

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

namespace {

std::optional<std::string> timeText(const std::optional<WallTime>& time) {
  return time ? std::optional(wallTimeText(*time)) : std::nullopt;
}

}  // namespace

std::optional<WeekDrop> AppModel::draggedWeekDrop() {
  if (draggingDoneId_) return WeekDrop::done;
  const auto listed = entry(draggingTrackerId_);
  if (!listed) return std::nullopt;
  return Engine::offers(listed->cycle, listed->tracker.rule).weekDrop;
}

std::optional<WeekDrop> AppModel::dropKind(WeekDrop offered, CalendarDate day, std::optional<WallTime> time,
                                           LocalDateTime now) {
  return time ? landing(offered, day, time->minutes, now) : landing(offered, day, now.date());
}

bool AppModel::fitsCompletion(CalendarDate day, std::optional<WallTime> time, LocalDateTime now) {
  return time ? fits(WeekDrop::done, day, time->minutes, now) : fits(WeekDrop::done, day, now.date());
}

AppModel::DropOutcome AppModel::performDayDrop(const std::string& trackerId, CalendarDate day,
                                               std::optional<WallTime> time) {
  const auto listed = entry(trackerId);
  if (!listed) return DropOutcome::nothingDone;
  const auto offered = Engine::offers(listed->cycle, listed->tracker.rule).weekDrop;
  if (!offered) return DropOutcome::nothingDone;
  const auto kind = dropKind(*offered, day, time, now());
  if (!kind) return DropOutcome::nothingDone;

  // The current place: the appointment's day, timed when its time reads.
  std::optional<std::pair<CalendarDate, std::optional<WallTime>>> place;
  if (listed->cycle.appointmentDate) {
    place.emplace(*listed->cycle.appointmentDate, wallTimeFromText(listed->cycle.appointmentTime));
  }
  if (place && place->first == day && place->second == time) return DropOutcome::unchanged;

  const std::string& title = listed->tracker.title;
  switch (*kind) {
    case WeekDrop::book:
    case WeekDrop::plan: {
      const Action book = Action::book(day, timeText(time));
      setPendingPlace(PendingPlace{trackerId, title, *kind == WeekDrop::plan, day, time, dropQuestion({book}, trackerId)});
      return DropOutcome::pending;
    }
    case WeekDrop::reschedule:
    case WeekDrop::movePlan: {
      const Action move = Action::reschedule(day, timeText(time));
      if (!place) return perform(move, trackerId) ? DropOutcome::applied : DropOutcome::nothingDone;
      setPendingMove(PendingMove{trackerId, title, place->first, place->second, day, time, move});
      return DropOutcome::pending;
    }
    case WeekDrop::complete:
      setPendingCompletion(PendingCompletion{trackerId, title, day, time});
      return DropOutcome::pending;
    case WeekDrop::done:
    case WeekDrop::replan:
      break;
  }
  return DropOutcome::nothingDone;
}

AppModel::DropOutcome AppModel::dropDoneOnDay(const std::string& occurrenceId, CalendarDate day,
                                              std::optional<WallTime> time) {
  const auto slot = doneSlot(occurrenceId);
  if (!slot) return DropOutcome::nothingDone;
  if (!fitsCompletion(day, time, now())) {
    const Stamped<Tracker>* record = state_.trackers.lookup(slot->trackerId);
    if (record == nullptr) return DropOutcome::nothingDone;
    setPendingReplan(PendingReplan{*slot, record->value.rule.mode == Mode::task, day, time});
    return DropOutcome::pending;
  }
  if (slot->day == day && slot->start == time) return DropOutcome::unchanged;
  setPendingMove(PendingMove{slot->trackerId, slot->title, slot->day, slot->start, day, time,
                             Action::editCompletion(slot->occurrenceId, day, timeText(time))});
  return DropOutcome::pending;
}

// ---- Confirmations ----

void AppModel::chooseAndFollow(const std::string& trackerId) {
  setChosenTrackerId(trackerId);
  showFollowedInPile(trackerId);
  setFollowedChange(FollowedChange{trackerId, QUuid::createUuid()});
}

bool AppModel::confirmMove(const PendingMove& move) {
  const PendingMove pending = move;
  setPendingMove(std::nullopt);
  if (!perform(pending.action, pending.trackerId)) return false;
  if (pending.action.kind() == Action::Kind::editCompletion) {
    followChange(pending.trackerId, true);
  } else {
    chooseAndFollow(pending.trackerId);
  }
  return true;
}

bool AppModel::confirmPlace(const PendingPlace& place) {
  const PendingPlace pending = place;
  setPendingPlace(std::nullopt);
  if (!perform(Action::book(pending.day, timeText(pending.time)), pending.trackerId)) return false;
  chooseAndFollow(pending.trackerId);
  return true;
}

bool AppModel::completeOnDay(const std::string& trackerId, CalendarDate day, std::optional<WallTime> time) {
  const std::string id = trackerId;
  setPendingCompletion(std::nullopt);
  if (!perform(Action::complete(day, timeText(time)), id)) return false;
  followChange(id, true);
  return true;
}

bool AppModel::confirmReplan(const PendingReplan& replan) {
  const PendingReplan pending = replan;
  setPendingReplan(std::nullopt);
  if (selection_ == Selection::done(pending.done.occurrenceId)) setSelection(std::nullopt);
  if (!replanWithUndo(pending, pending.done.trackerId)) return false;
  chooseAndFollow(pending.done.trackerId);
  return true;
}

bool AppModel::replanWithUndo(const PendingReplan& replan, const std::string& trackerId) {
  return performUndoableEdit([&] {
    if (!perform(Action::notDone(replan.done.occurrenceId), trackerId)) return false;
    return perform(Action::book(replan.day, timeText(replan.time)), trackerId);
  });
}

}  // namespace sorrelby
