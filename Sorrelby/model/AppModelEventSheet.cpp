// The event sheet's side of the model: where a new event starts, saving the sheet's
// values as an own event or in a system calendar, deleting an event with its toast
// and undo; and the Delete key on the selected agenda item with its hints.

#include <QUuid>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/model/AppModel.h"
#include "core/layout/EventSlots.h"
#include "core/layout/Offers.h"
#include "core/merge/StateEdits.h"
#include "core/values/CoreError.h"
#include "core/values/JSONValue.h"

namespace sorrelby {

// ---- The sheet ----

void AppModel::startNewEvent() {
  const LocalDateTime current = now();
  const SlotRules& rules = slotRules();
  const WeekHours hours = weekHours();
  const std::vector<CalendarDate> days = screen_ == Screen::agenda ? shownDays() : std::vector<CalendarDate>{};
  const EventStart first = Engine::newEventStart(today(), current.minutes(), hours, days,
                                                         agendaMode_ == AgendaMode::month, rules.defaultStart.minutes);
  setEventSheet(EventSheet::newEvent(first.date, WallTime{first.minutes}, rules.durationMinutes));
}

Event AppModel::eventFromDraft(const EventDraft& draft, const std::string& id,
                               const std::optional<std::string>& note) const {
  const Calendar calendar = Calendar::current();
  const EventStart from{calendarDateOf(draft.start, calendar), wallTimeOf(draft.start, calendar).minutes};
  const EventStart to{calendarDateOf(draft.end, calendar), wallTimeOf(draft.end, calendar).minutes};
  return Engine::editedEvent(id, draft.title, draft.location, note, draft.isAllDay, from, to, calendar.zoneId(),
                             slotRules().stepMinutes);
}

bool AppModel::saveEventDraft(const EventDraft& draft, const std::optional<AgendaEvent>& edited,
                              CalendarService::Span span) {
  const bool own = edited ? edited->calendarId() == ownCalendarId : draft.calendarId == ownCalendarId;
  if (!own) {
    if (!calendar_.saveEvent(draft, edited, span)) {
      setErrorMessage(localizedString("event.saveFailed"));
      return false;
    }
    if (errorMessage_) setErrorMessage(std::nullopt);
    reloadVisibleEvents();
    return true;
  }
  const std::string id = edited ? edited->eventIdentifier()
                                : "event-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
  std::optional<std::string> note;
  if (const auto* stored = state_.events.lookup(id)) note = stored->value.note;
  const Event record = eventFromDraft(draft, id, note);
  if (!record.isValid()) {
    setErrorMessage(localizedString("event.saveFailed"));
    return false;
  }
  storeEventWithUndo(record);
  if (errorMessage_) setErrorMessage(std::nullopt);
  return true;
}

bool AppModel::deleteEvent(const AgendaEvent& event, CalendarService::Span span) {
  if (const auto tracker = bookedTracker(event)) {
    if (const auto found = entry(tracker->id)) {
      if (Engine::offers(found->cycle, found->tracker.rule).panelDrop) {
        return takeBackBooking(tracker->id) != TakeBack::nothingDone;
      }
    }
  }
  const std::string message = localizedFormat("toast.eventDeleted", {event.title()});
  const std::string masked = localizedFormat("toast.eventDeleted", {localizedString("agenda.busy")});

  if (event.calendarId() == ownCalendarId) {
    editStateWithUndo([&] {
      commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
        removeEvent(state, event.eventIdentifier(), stamp, device);
      });
      if (errorMessage_) setErrorMessage(std::nullopt);
      showToast(message, masked, Toast::Button::undo);
    });
    return true;
  }
  if (!calendar_.deleteEvent(event, span)) {
    setErrorMessage(localizedString("event.saveFailed"));
    return false;
  }
  if (errorMessage_) setErrorMessage(std::nullopt);
  reloadVisibleEvents();
  if (event.isRecurring) {
    showToast(message, masked, Toast::Button::none);
    return true;
  }
  beginChange();
  registerEventUndo(EventDraft{event.title(), event.occurrenceStart, event.occurrenceEnd, event.isAllDay,
                               event.location().value_or(""), event.calendarId()});
  showToast(message, masked, Toast::Button::undo);
  endChange();
  return true;
}

// ---- The Delete key ----

bool AppModel::deleteSelection() {
  if (!selection_) return false;
  if (const auto* booking = std::get_if<Selection::Booking>(&selection_->value)) {
    const std::string trackerId = booking->trackerId;
    const auto found = entry(trackerId);
    if (!found || !Engine::offers(found->cycle, found->tracker.rule).panelDrop) return false;
    setSelection(std::nullopt);
    return takeBackBooking(trackerId) != TakeBack::nothingDone;
  }
  if (const auto* selected = std::get_if<Selection::Event>(&selection_->value)) {
    const AgendaEvent event = selected->event;
    if (const auto tracker = bookedTracker(event)) {
      setSelection(Selection::booking(tracker->id));
      return deleteSelection();
    }
    if (!isThingEvent(event)) return false;
    if (event.isRecurring) {
      setEventSheet(EventSheet::edit(event));
      return true;
    }
    setSelection(std::nullopt);
    return deleteEvent(event, CalendarService::Span::thisEvent);
  }
  if (std::holds_alternative<Selection::Band>(selection_->value)) return false;
  const std::string occurrenceId = std::get<Selection::Done>(selection_->value).occurrenceId;
  const auto slot = doneSlot(occurrenceId);
  if (!slot) return false;
  return markDoneItemNotDone(occurrenceId, slot->trackerId);
}

AppModel::TakeBack AppModel::takeBackBooking(const std::string& trackerId) {
  const Listing& current = listing();
  const Entry* found = current.entryOf(trackerId);
  if (found == nullptr) return TakeBack::nothingDone;
  const Entry& thing = *found;
  const auto drop = Engine::offers(thing.cycle, thing.tracker.rule).panelDrop;
  if (!drop || !thing.cycle.appointmentDate) return TakeBack::nothingDone;
  const Action action = *drop == PanelDrop::notDone ? Action::notDone() : Action::cancelAppointment();
  return performAndFollow(trackerId, action) ? TakeBack::applied : TakeBack::nothingDone;
}

void AppModel::hintForSelection() {
  if (!selection_ || std::holds_alternative<Selection::Booking>(selection_->value)) {
    emit systemBeep();
    return;
  }
  if (const auto* selected = std::get_if<Selection::Event>(&selection_->value)) {
    if (isThingEvent(selected->event)) {
      emit systemBeep();
      return;
    }
    showToast(readOnlyReason(selected->event, false), readOnlyReason(selected->event, true), Toast::Button::none);
    return;
  }
  if (const auto* band = std::get_if<Selection::Band>(&selection_->value)) {
    if (const auto found = entry(band->trackerId)) {
      showToast(formatDeleteThingHint(found->tracker.title), std::nullopt, Toast::Button::none);
    }
    return;
  }
  const auto& done = std::get<Selection::Done>(selection_->value);
  if (!derivedCache_) return;
  const auto slot = derivedCache_->doneById.find(done.occurrenceId);
  if (slot == derivedCache_->doneById.end()) return;
  const auto found = entry(slot->second.trackerId);
  if (!found) return;
  showToast(localizedFormat("edit.deleteDoneHint", {found->tracker.title, localizedString("edit.menu")}),
            std::nullopt, Toast::Button::none);
}

void AppModel::explainCannotPlace(const std::string& trackerId) {
  const Listing& current = listing();
  const Entry* found = current.entryOf(trackerId);
  if (found == nullptr) return;
  const char* key = hasTimeGrid() ? "drag.nothingToPlace" : "drag.needsTimeGrid";
  showToast(localizedFormat(key, {found->tracker.title}), std::nullopt, Toast::Button::none);
}

}  // namespace sorrelby
