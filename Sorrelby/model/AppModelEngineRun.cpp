// The engine run on one thing: every change the engine makes to a thing's
// occurrences goes through runEngineForBookingEvents. It asks the engine for the new
// occurrences, lets the booking events work out which own events are written, moved,
// deleted or copied, commits all of it as one stamped change, and then keeps the
// system-calendar event of a booked appointment in step with the action. Each
// calendar-side change leaves an agenda undo record for the surrounding undoable edit.

#include <algorithm>

#include <QUuid>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "core/engine/EngineError.h"
#include "core/merge/StateEdits.h"

namespace sorrelby {

namespace {

std::string lowerUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString(); }

bool byId(const Occurrence& a, const Occurrence& b) { return a.id < b.id; }

}  // namespace

// ---- Entry points ----

bool AppModel::applyTrackerChange(const Action& action, const std::string& trackerId, bool fromCalendar,
                                  const std::optional<BookingFollow::Moment>& placement,
                                  const std::optional<std::string>& eventId) {
  const Stamped<Tracker>* record = state_.trackers.lookup(trackerId);
  if (record == nullptr) return false;
  const Tracker tracker = record->value;
  std::vector<Occurrence> before = state_.occurrencesOf(trackerId);
  std::sort(before.begin(), before.end(), byId);
  return runEngineWithUndo(action, tracker, eventId, before, placement, fromCalendar);
}

bool AppModel::runEngineWithUndo(const Action& action, const Tracker& tracker,
                                 const std::optional<std::string>& eventId, const std::vector<Occurrence>& before,
                                 const std::optional<BookingFollow::Moment>& placement, bool fromCalendar) {
  return performUndoableEdit(
      [&] { return runEngineForBookingEvents(action, tracker, eventId, before, placement, fromCalendar); });
}

// ---- The run ----

bool AppModel::runEngineForBookingEvents(const Action& action, const Tracker& tracker,
                                         const std::optional<std::string>& eventId,
                                         const std::vector<Occurrence>& before,
                                         const std::optional<BookingFollow::Moment>& placement, bool fromCalendar) {
  EngineInput input = engineInput(tracker);
  std::vector<Occurrence> after;
  try {
    after = Engine::apply(action, input, &AppModel::newOccurrenceId);
  } catch (const EngineError& error) {
    setErrorMessage(engineErrorMessage(error));
    return false;
  } catch (const std::exception&) {
    setErrorMessage(localizedString("error.other"));
    return false;
  }

  std::vector<Event> events;
  for (const Occurrence& occurrence : before) {
    if (!occurrence.eventId) continue;
    if (const Stamped<Event>* event = state_.events.lookup(*occurrence.eventId)) events.push_back(event->value);
  }
  std::optional<BookingEvents::Moment> moment;
  if (placement) moment = BookingEvents::Moment{placement->date, placement->time};
  std::optional<std::string> presetId = eventId;
  BookingEvents::Changes changes;
  try {
    changes = BookingEvents::changes(action, before, after, events, tracker.title, tracker.note, bookingTiming(),
                                     Calendar::current().zoneId(), moment,
                                     [&presetId] { return newAgendaEventId(presetId); });
  } catch (const std::exception&) {
    setErrorMessage(localizedString("error.other"));
    return false;
  }

  saveEngineResult(changes.occurrences, changes.events, changes.deleted, tracker.id);
  notePendingCopies(changes.toCopy);
  if (errorMessage_) setErrorMessage(std::nullopt);
  if (!fromCalendar) followBookingEventsAfterAction(action, tracker, before);
  return true;
}

std::string AppModel::newOccurrenceId() { return "occurrence-" + lowerUuid(); }

std::string AppModel::newAgendaEventId(std::optional<std::string>& eventId) {
  if (eventId) {
    std::string preset = std::move(*eventId);
    eventId.reset();
    return preset;
  }
  return "event-" + lowerUuid();
}

std::string AppModel::engineErrorMessage(const EngineError& error) {
  using Case = EngineError::Case;
  switch (error.errorCase()) {
    case Case::completionInFuture:
      return localizedString("error.completionInFuture");
    case Case::appointmentBeforeBooking:
      return localizedString("error.appointmentBeforeBooking");
    case Case::invalidState:
      return localizedString("error.invalidState");
    case Case::invalidDate:
      return localizedString("error.invalidDate");
    case Case::unsupportedSchedule:
    case Case::bookingInFuture:
    case Case::openOccurrenceExists:
      break;
  }
  return localizedString("error.other");
}

void AppModel::saveEngineResult(const std::vector<Occurrence>& occurrences, const std::vector<Event>& events,
                                const std::vector<std::string>& deleted, const std::string& trackerId) {
  commitState([&](GlobalState& state, const std::string& at, const std::string& by) {
    applyEngineResult(state, at, by, occurrences, events, deleted, trackerId);
  });
}

void AppModel::applyEngineResult(GlobalState& state, const std::string& at, const std::string& by,
                                 const std::vector<Occurrence>& occurrences, const std::vector<Event>& events,
                                 const std::vector<std::string>& deleted, const std::string& trackerId) {
  setOccurrences(state, occurrences, trackerId, at, by);
  for (const Event& event : events) setEvent(state, event, at, by);
  for (const std::string& id : deleted) {
    if (state.events.lookup(id) != nullptr) removeEvent(state, id, at, by);
  }
}

const BookingEvents::Timing& AppModel::bookingTiming() const {
  if (!bookingTiming_) {
    const SlotRules& rules = slotRules();
    bookingTiming_ = BookingEvents::Timing{wallTimeText(rules.defaultStart), rules.durationMinutes};
  }
  return *bookingTiming_;
}

// ---- The booked system-calendar event ----

void AppModel::followBookingEventsAfterAction(const Action& action, const Tracker& tracker,
                                              const std::vector<Occurrence>& before) {
  const auto firstOpen = [&]() -> const Occurrence* {
    const auto found = std::ranges::find_if(before, [](const Occurrence& o) { return o.isOpen(); });
    return found == before.end() ? nullptr : &*found;
  };
  const auto uidOf = [](const Occurrence& occurrence) {
    return occurrence.calendarEventUid ? UidChoice::uid(*occurrence.calendarEventUid) : UidChoice::noUid();
  };
  switch (action.kind()) {
    case Action::Kind::complete:
    case Action::Kind::editCompletion:
    case Action::Kind::setLastTime:
      moveBookingEventAfterCompletion(tracker, before);
      return;
    case Action::Kind::reschedule: {
      const auto& reschedule = std::get<Action::Reschedule>(action.value);
      const WallTime minute = wallTimeFromText(reschedule.appointmentTime).value_or(slotRules().defaultStart);
      const Occurrence* open = firstOpen();
      if (open == nullptr || open->eventId || !open->appointmentDate) return;
      const Occurrence occurrence = *open;
      const auto event = refreshBookingLink(occurrence.id, uidOf(occurrence));
      if (!event) return;
      if (!calendar_.moveEvent(event->id, reschedule.appointmentDate, minute.minutes, slotRules().durationMinutes)) {
        return;
      }
      AgendaUndo record;
      record.occurrenceId = occurrence.id;
      record.title = tracker.title;
      record.day = reschedule.appointmentDate;
      record.time = minute;
      record.place = occurrence.appointmentPlace;
      record.calendarId = calendar_.eventCalendarId(event->id);
      record.writesOnUndo = false;
      record.movedFrom = AgendaUndo::MovedFrom{
          *occurrence.appointmentDate, wallTimeFromText(occurrence.appointmentTime).value_or(slotRules().defaultStart)};
      addPendingAgendaUndo(std::move(record));
      return;
    }
    case Action::Kind::cancelAppointment: {
      const Occurrence* open = firstOpen();
      if (open == nullptr || open->eventId) return;
      const Occurrence occurrence = *open;
      if (const auto event = refreshBookingLink(occurrence.id, uidOf(occurrence))) {
        removeBookingEvent(occurrence, *event, tracker.title);
      }
      return;
    }
    case Action::Kind::notDone: {
      const auto& id = std::get<Action::NotDone>(action.value).occurrenceId;
      if (!id) return;
      const auto found = std::ranges::find_if(before, [&](const Occurrence& o) { return o.id == *id; });
      if (found == before.end() || found->eventId) return;
      const Occurrence occurrence = *found;
      // The uid as the state holds it after the run.
      if (const auto event = refreshBookingLink(occurrence.id)) removeBookingEvent(occurrence, *event, tracker.title);
      return;
    }
    default:
      return;
  }
}

void AppModel::removeBookingEvent(const Occurrence& occurrence, const BookingEvent& event, const std::string& title) {
  const std::optional<std::string> calendarId = calendar_.eventCalendarId(event.id);
  calendar_.removeEvent(event.id);
  editBookingLinks([&](auto& links) { links.erase(occurrence.id); });
  if (!occurrence.appointmentDate) return;
  AgendaUndo record;
  record.occurrenceId = occurrence.id;
  record.title = title;
  record.day = *occurrence.appointmentDate;
  record.time = wallTimeFromText(occurrence.appointmentTime);
  if (!record.time && !occurrence.isDone()) record.time = slotRules().defaultStart;
  record.place = occurrence.appointmentPlace;
  record.calendarId = calendarId;
  record.writesOnUndo = true;
  addPendingAgendaUndo(std::move(record));
}

void AppModel::moveBookingEventAfterCompletion(const Tracker& tracker, const std::vector<Occurrence>& before) {
  std::vector<std::pair<std::string, Occurrence>> pairs;
  pairs.reserve(before.size());
  for (const Occurrence& occurrence : before) pairs.emplace_back(occurrence.id, occurrence);
  const std::map<std::string, Occurrence> beforeById = occurrencesById(pairs);

  std::vector<Occurrence> after = state_.occurrencesOf(tracker.id);
  std::sort(after.begin(), after.end(), byId);
  const auto moved =
      std::ranges::find_if(after, [&](const Occurrence& o) { return completionMovedAppointment(o, beforeById); });
  if (moved == after.end() || moved->eventId || !moved->appointmentDate) return;
  const Occurrence occurrence = *moved;
  const auto event = refreshBookingLink(occurrence.id);
  if (!event) return;

  const std::optional<WallTime> target = wallTimeFromText(occurrence.appointmentTime);
  const BookingFollow::Moment current = bookingEventMoment(*event);
  const std::optional<std::string> targetText = target ? std::optional(wallTimeText(*target)) : std::nullopt;
  if (current.date == *occurrence.appointmentDate && current.time == targetText) return;
  const std::optional<std::int64_t> minute = target ? std::optional(target->minutes) : std::nullopt;
  if (!calendar_.moveEvent(event->id, *occurrence.appointmentDate, minute, slotRules().durationMinutes)) return;

  AgendaUndo record;
  record.occurrenceId = occurrence.id;
  record.title = tracker.title;
  record.day = *occurrence.appointmentDate;
  record.time = target;
  record.place = occurrence.appointmentPlace;
  record.calendarId = calendar_.eventCalendarId(event->id);
  record.writesOnUndo = false;
  record.movedFrom = AgendaUndo::MovedFrom{current.date, wallTimeFromText(current.time)};
  addPendingAgendaUndo(std::move(record));
}

bool AppModel::completionMovedAppointment(const Occurrence& after, const std::map<std::string, Occurrence>& before) {
  if (!after.isDone() || !after.appointmentDate) return false;
  const auto found = before.find(after.id);
  if (found == before.end()) return true;
  const Occurrence& earlier = found->second;
  return earlier.isOpen() || !earlier.isDone() || !earlier.appointmentDate ||
         earlier.appointmentDate != after.appointmentDate || earlier.appointmentTime != after.appointmentTime;
}

std::map<std::string, Occurrence> AppModel::occurrencesById(
    const std::vector<std::pair<std::string, Occurrence>>& occurrences) {
  std::map<std::string, Occurrence> byIdMap;
  for (const auto& [id, occurrence] : occurrences) byIdMap.emplace(id, occurrence);
  return byIdMap;
}

}  // namespace sorrelby
