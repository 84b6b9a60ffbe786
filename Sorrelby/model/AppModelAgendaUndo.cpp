// The calendar side of undo and redo: the records of a state step replayed on the
// system calendars, the copies of the events a step brought back, and the steps
// that take back the deletion of a system-calendar event.
//
// A calendar operation of a replay that fails is skipped: the state restore has
// happened and stays. An event deletion whose undo cannot write the event again
// says so with the message of a failed event save, and leaves no redo step.

#include <QCoreApplication>
#include <QThread>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/StateLists.h"
#include "core/merge/StateEdits.h"

namespace sorrelby {

// ---- Records of state steps ----

void AppModel::replayCalendarSide(const GlobalState& old, const std::vector<AgendaUndo>& agendaUndos) {
  for (const AgendaUndo& record : agendaUndos) replayAgendaUndo(record);
  notePendingCopies(BookingEvents::broughtBack(eventsOf(old), eventsOf(state_), occurrencesOf(state_)));
  // The stack is undoing or redoing: changes found on copies are not followed now.
  syncCalendarCopies(changedEventIds(old, state_));
}

void AppModel::replayAgendaUndo(const AgendaUndo& record) {
  const SlotRules& rules = slotRules();
  if (record.movedFrom) {
    const std::optional<BookingEvent> event = refreshBookingLink(record.occurrenceId);
    if (!event) return;
    const std::optional<WallTime>& time = record.movedFrom->time;
    (void)calendar_.moveEvent(event->id, record.movedFrom->day,
                              time ? std::optional(time->minutes) : std::nullopt, rules.durationMinutes);
    return;
  }
  if (!record.writesOnUndo) {
    const std::optional<BookingEvent> event = refreshBookingLink(record.occurrenceId);
    if (!event) return;
    calendar_.removeEvent(event->id);
    editBookingLinks([&](auto& links) { links.erase(record.occurrenceId); });
    return;
  }
  if (const std::optional<BookingEvent> event = refreshBookingLink(record.occurrenceId)) {
    linkBookingEvent(record.occurrenceId, *event);
    return;
  }
  const std::optional<std::string> calendarId = record.calendarId ? record.calendarId : destinationCalendarId();
  if (!calendarId) return;
  const WallTime start = record.time.value_or(rules.defaultStart);
  const std::optional<BookingEvent> created = calendar_.addBookingEvent(
      record.title, record.day, start.minutes, rules.durationMinutes, record.place, *calendarId);
  if (created) linkBookingEvent(record.occurrenceId, *created);
}

// ---- Steps ----

void AppModel::registerStep(UndoStack::Handler handler) {
  UndoStack* stack = undoManager_.data();
  if (stack == nullptr) return;
  // A step registered outside a numbered change belongs to no toast.
  std::int64_t mark = UndoStack::noMark;
  if (changeOpen_) {
    mark = changeNumber_;
    changeRegistered_ = true;
  }
  // During undo or redo the step lands on the opposite stack; otherwise it is a
  // step of its own, or part of the group a caller opened.
  stack->registerUndo(std::move(handler), mark);
}

void AppModel::registerEventUndo(EventDraft draft) {
  const QPointer<AppModel> self(this);
  registerStep([self, draft = std::move(draft)] {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (AppModel* model = self.data()) model->undoEventDeletion(draft);
  });
}

void AppModel::registerEventRedo(std::string eventId, EventDraft draft) {
  const QPointer<AppModel> self(this);
  registerStep([self, eventId = std::move(eventId), draft = std::move(draft)] {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (AppModel* model = self.data()) model->redoEventDeletion(eventId, draft);
  });
}

void AppModel::undoEventDeletion(const EventDraft& draft) {
  beginChange();
  const std::optional<std::string> created = calendar_.addEvent(draft);
  reloadVisibleEvents();
  if (created) {
    showToast(localizedString("toast.undoneAny"), std::nullopt, Toast::Button::redo);
    registerEventRedo(*created, draft);
  } else {
    setErrorMessage(localizedString("event.saveFailed"));
  }
  endChange();
}

void AppModel::redoEventDeletion(const std::string& eventId, const EventDraft& draft) {
  beginChange();
  calendar_.removeEvent(eventId);
  reloadVisibleEvents();
  showToast(localizedString("toast.redoneAny"), std::nullopt, Toast::Button::undo);
  registerEventUndo(draft);
  endChange();
}

}  // namespace sorrelby
