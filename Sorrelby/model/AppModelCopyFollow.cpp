// Following what the user did to a copy in a system calendar: a moved copy moves the
// booked appointment, a deleted copy takes it out of the agenda, and a copy that
// outlived its own event books the appointment again. Each is an undoable edit with
// a toast offering Undo; a refused change leaves the alert that was up before it
// and shows nothing. A follow that cannot apply to a copy that stands on its own
// lets go of the copy's link: the copy stays in the calendar as an ordinary event.
//
// Also the least engine run on one thing these follows go through (applyTrackerChange):
// the engine's action, the own event records that follow it, and their copies noted.

#include <QUuid>

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/model/AppModel.h"
#include "core/engine/EngineError.h"
#include "core/layout/BookingEvents.h"
#include "core/merge/StateEdits.h"

namespace sorrelby {

namespace {

std::string newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

}  // namespace

// ---- The engine run on one thing ----

bool AppModel::applyTrackerChange(const Action& action, const std::string& trackerId, bool fromCalendar,
                                  const std::optional<BookingFollow::Moment>& placement,
                                  const std::optional<std::string>& eventId) {
  const Stamped<Tracker>* record = state_.trackers.lookup(trackerId);
  if (record == nullptr) return false;
  const Tracker tracker = record->value;
  return runEngineWithUndo(action, tracker, fromCalendar, placement, eventId);
}

bool AppModel::runEngineWithUndo(const Action& action, const Tracker& tracker, bool fromCalendar,
                                 const std::optional<BookingFollow::Moment>& placement,
                                 const std::optional<std::string>& eventId) {
  // Booking events of system calendars are not written back by this run, from a
  // calendar or not: that belongs to the booked events' own follow.
  (void)fromCalendar;
  return performUndoableEdit([&] {
    std::vector<Occurrence> before = state_.occurrencesOf(tracker.id);
    std::sort(before.begin(), before.end(), [](const Occurrence& a, const Occurrence& b) { return a.id < b.id; });
    const EngineInput input{today(), tracker, before, state_.anchorsOf(tracker.id), now()};
    std::vector<Occurrence> after;
    try {
      after = Engine::apply(action, input, newId);
    } catch (const EngineError& error) {
      setErrorMessage(std::string(error.what()));
      return false;
    }
    std::vector<Event> events;
    for (const Occurrence& occurrence : before) {
      if (!occurrence.eventId) continue;
      if (const Stamped<Event>* event = state_.events.lookup(*occurrence.eventId)) events.push_back(event->value);
    }
    const SlotRules& rules = calendar_.slotRules();
    const BookingEvents::Timing timing{wallTimeText(rules.defaultStart), rules.durationMinutes};
    std::optional<BookingEvents::Moment> moment;
    if (placement) moment = BookingEvents::Moment{placement->date, placement->time};
    bool reused = false;
    const auto makeId = [&] {
      if (eventId && !reused) {
        reused = true;
        return *eventId;
      }
      return newId();
    };
    const BookingEvents::Changes changes = BookingEvents::changes(action, before, after, events, tracker.title,
                                                                  std::nullopt, timing, Calendar::current().zoneId(),
                                                                  moment, makeId);
    commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
      setOccurrences(state, changes.occurrences, tracker.id, stamp, device);
      for (const Event& event : changes.events) setEvent(state, event, stamp, device);
      for (const std::string& id : changes.deleted) removeEvent(state, id, stamp, device);
    });
    notePendingCopies(changes.toCopy);
    return true;
  });
}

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
