// Following what the user did to a copy in a system calendar: a moved copy moves the
// booked appointment, a deleted copy takes it out of the agenda, and a copy that
// outlived its own event books the appointment again. Each is an undoable edit with
// a toast offering Undo; a refused change leaves the alert that was up before it
// and shows nothing. A follow that cannot apply to a copy that stands on its own
// lets go of the copy's link: the copy stays in the calendar as an ordinary event.

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

// ---- Following the copies ----

void AppModel::applyCopyFollow(const CopyPass::Follow& follow) {
  using Kind = CopyPass::Follow::Kind;
  const Stamped<OccurrenceRecord>* linked = nullptr;
  for (const auto& [id, record] : state_.occurrences) {
    if (record.value.occurrence.eventId == follow.eventId) {
      linked = &record;
      break;
    }
  }
  const Stamped<Tracker>* tracker = linked ? state_.trackers.lookup(linked->value.trackerId) : nullptr;
  const auto dropLink = [&] {
    if (copyLinks_.erase(follow.eventId) > 0) saveCopyLinks();
  };
  if (tracker == nullptr || tracker->value.state != TrackerState::active) {
    if (follow.kind == Kind::copyBack) dropLink();
    return;
  }
  // Copies: the bodies below commit, which replaces the records pointed at.
  const Tracker thing = tracker->value;
  const Occurrence occurrence = linked->value.occurrence;
  const std::optional<std::string> shown = errorMessage_;

  switch (follow.kind) {
    case Kind::moveBase:
      if (!occurrence.isOpen() || !occurrence.appointmentDate || !follow.date) return;
      performUndoableEdit([&] { followCopyMove(*follow.date, follow.time, thing, shown); });
      return;
    case Kind::deleteBase:
      if (!occurrence.isOpen() || !occurrence.appointmentDate) return;
      cancelAppointmentWithUndo(thing, shown);
      return;
    case Kind::copyBack: {
      if (!follow.date) return dropLink();
      const auto link = copyLinks_.find(follow.eventId);
      const CalendarDate check = link != copyLinks_.end() && link->second.gone ? *link->second.gone : *follow.date;
      if (check < today()) return dropLink();
      if (!occurrence.isOpen() || occurrence.appointmentDate) return dropLink();
      performUndoableEdit([&] { bookBackFromCopy(*follow.date, follow.time, thing, follow.eventId, shown); });
      return;
    }
  }
}

void AppModel::cancelAppointmentWithUndo(const Tracker& tracker, const std::optional<std::string>& previousError) {
  performUndoableEdit([&] { cancelFollowedAppointment(tracker, previousError); });
}

void AppModel::followCopyMove(CalendarDate day, const std::optional<std::string>& time, const Tracker& tracker,
                              const std::optional<std::string>& previousError) {
  if (!applyTrackerChange(Action::reschedule(day, time), tracker.id, true, BookingFollow::Moment{day, time})) {
    setErrorMessage(previousError);
    return;
  }
  const std::string dayText = weekdayShortText(day);
  showToast(time ? formatFollowedAgendaToast(tracker.title, dayText, formatTimeText(*time))
                 : localizedFormat("toast.followedAgendaDay", {tracker.title, dayText}),
            std::nullopt, Toast::Button::undo);
}

void AppModel::cancelFollowedAppointment(const Tracker& tracker, const std::optional<std::string>& previousError) {
  if (!applyTrackerChange(Action::cancelAppointment(), tracker.id, true)) {
    setErrorMessage(previousError);
    return;
  }
  showToast(localizedFormat("toast.removedFromAgenda", {tracker.title}), std::nullopt, Toast::Button::undo);
}

void AppModel::bookBackFromCopy(CalendarDate day, const std::optional<std::string>& time, const Tracker& tracker,
                                const std::string& eventId, const std::optional<std::string>& previousError) {
  if (!applyTrackerChange(Action::book(day, time, std::nullopt, std::nullopt, false), tracker.id, true,
                          std::nullopt, eventId)) {
    setErrorMessage(previousError);
    return;
  }
  const std::string dayText = weekdayShortText(day);
  showToast(time ? formatBackInAgendaToast(tracker.title, dayText, formatTimeText(*time))
                 : localizedFormat("toast.backInAgendaDay", {tracker.title, dayText}),
            std::nullopt, Toast::Button::undo);
}

}  // namespace sorrelby
