// The calendar events drawn beside the things: the own events added to the shown
// days, the long events of the year frieze, the timed blocks of the grids, which
// events belong to the user's things, and moving an event by dragging it.
//
// Minutes given to a move are wall times of the day in the current calendar, as the
// calendar service reads them: an event dropped on a day with a clock change lands at
// the time the grid showed, and one dropped back on its own place stays where it was.

#include <algorithm>
#include <cmath>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/services/SystemCalendar.h"
#include "Sorrelby/theme/ThemeColor.h"
#include "core/layout/YearEvents.h"
#include "core/values/Checked.h"

namespace sorrelby {
namespace {

std::uint8_t channel(double component) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(component * 255), 0L, 255L));
}

// The own agenda's colour as events carry it: the light value of "petrol" (the views
// draw own events with the theme's colour of the appearance).
DisplayColor ownEventColor() {
  const SRGB value = Color::petrol.light;
  return DisplayColor{channel(value.red), channel(value.green), channel(value.blue), 255};
}

Instant startOfDay(CalendarDate day, const Calendar& calendar) {
  return dateOn(WallTime{0}, noonDate(day, calendar), calendar);
}

// The wall time `minute` of the day; 1440 and beyond count on into the next days.
Instant wallInstant(CalendarDate day, std::int64_t minute, const Calendar& calendar) {
  try {
    const CalendarDate target = day.adding(floorDiv(minute, 1440));
    return dateOn(WallTime{floorMod(minute, 1440)}, noonDate(target, calendar), calendar);
  } catch (const std::exception&) {
    return startOfDay(day, calendar);
  }
}

// Whether an own event can meet the days from `first` to `last`, told from its days
// alone: read in whatever zone, an event's instants lie within a day of its days in
// the calendar's, so one that ends two days before or starts two days after cannot.
// Spares working out the instants of every event the book ever held.
bool mayMeetDays(const Event& event, CalendarDate first, CalendarDate last) {
  return event.endDate.dayNumber() >= first.dayNumber() - 2 && event.startDate.dayNumber() <= last.dayNumber() + 2;
}

// An own event as the agenda shows it, before it is cut into days.
AgendaEvent ownAgendaEvent(const Event& event, Instant start, Instant end) {
  AgendaEvent value(AgendaEvent::Texts{event.title, event.id, std::nullopt, event.place, AppModel::ownCalendarId});
  value.isAllDay = event.allDay;
  value.calendarColor = ownEventColor();
  value.occurrenceStart = start;
  value.occurrenceEnd = end;
  value.isEditable = true;
  value.isRecurring = false;
  return value;
}

}  // namespace

// ---- Own events ----

std::pair<Instant, Instant> AppModel::eventDates(const Event& event) { return sorrelby::eventDates(event); }

Instant AppModel::eventDate(CalendarDate day, const std::optional<std::string>& time, const Calendar& calendar) {
  return sorrelby::eventDate(day, time, calendar);
}

std::optional<AppModel::DatedEvent> AppModel::ownEventInWindow(const Event& event, Instant from, Instant to) {
  const auto [start, end] = eventDates(event);
  if (!(end > from && start < to)) return std::nullopt;
  return DatedEvent{event, start, end};
}

void AppModel::fetchVisibleEvents(VisibleEvents& byDay) const {
  const std::vector<CalendarDate> days = shownDays();
  if (days.empty()) return;
  const Calendar calendar = Calendar::current();
  const Instant from = startOfDay(days.front(), calendar);
  Instant to = from;
  try {
    to = startOfDay(days.back().adding(1), calendar);
  } catch (const std::exception&) {
    to = from;
  }

  std::set<std::string> fetchedIds;
  std::set<std::string> fetchedUids;
  for (const auto& [day, events] : byDay) {
    for (const AgendaEvent& event : events) {
      fetchedIds.insert(event.eventIdentifier());
      if (event.externalId()) fetchedUids.insert(*event.externalId());
    }
  }

  for (const auto& [id, record] : state_.events) {
    const Event& event = record.value;
    if (!mayMeetDays(event, days.front(), days.back())) continue;
    const auto dated = ownEventInWindow(event, from, to);
    if (!dated) continue;
    const auto link = copyLinks_.find(event.id);
    const bool copied = (link != copyLinks_.end() && link->second.localId && fetchedIds.contains(*link->second.localId)) ||
                        (event.copyUid && fetchedUids.contains(*event.copyUid));
    if (copied) continue;

    const Instant lastSecond = dated->end.adding(-1);
    const CalendarDate startDay = calendarDateOf(dated->start, calendar);
    const CalendarDate endDay = calendarDateOf(lastSecond, calendar);
    const CalendarDate firstDay = calendarDateOf(std::max(dated->start, from), calendar);
    const CalendarDate lastDay = calendarDateOf(std::min(lastSecond, to.adding(-1)), calendar);
    if (lastDay < firstDay) continue;
    // A piece that runs to midnight ends at 1440, as the system events' pieces do.
    const bool endsAtMidnight = calendarDateOf(dated->end, calendar) > endDay;
    const WallTime startMinute = wallTimeOf(dated->start, calendar);
    const WallTime endMinute = endsAtMidnight ? WallTime{1440} : wallTimeOf(dated->end, calendar);
    const AgendaEvent shared = ownAgendaEvent(event, dated->start, dated->end);
    const std::string prefix = event.id + "-" + secondsText(dated->start) + "-";
    for (CalendarDate day = firstDay; day <= lastDay; day = day.adding(1)) {
      AgendaEvent piece = shared;
      piece.setId(prefix + day.description());
      piece.day = day;
      piece.start = day == startDay ? startMinute : WallTime{0};
      piece.end = day == endDay ? endMinute : WallTime{1440};
      byDay[day].push_back(std::move(piece));
    }
  }
}

std::vector<AgendaEvent> AppModel::shownEvents(CalendarDate day) const {
  const auto found = visibleEvents_.find(day);
  if (found == visibleEvents_.end()) return {};
  std::vector<AgendaEvent> shown;
  shown.reserve(found->second.size());
  for (const AgendaEvent& event : found->second) {
    if (derivedCache_) {
      if (derivedCache_->hiddenIds.contains(event.eventIdentifier())) continue;
      if (event.externalId() && derivedCache_->hiddenUids.contains(*event.externalId())) continue;
    }
    shown.push_back(event);
  }
  return shown;
}

// ---- Year events ----

void AppModel::loadYearEvents() {
  if (agendaMode_ != AgendaMode::year) {
    setYearEvents({});
    return;
  }
  const Calendar calendar = Calendar::current();
  const CalendarDate focus = focusDay_.value_or(today());
  const CalendarDate first = CalendarDate::fromYearMonthDay(focus.year(), focus.month(), 1);
  const CalendarDate last = first.addingMonths(12);
  const Instant from = startOfDay(first, calendar);
  const Instant to = startOfDay(last, calendar);

  std::vector<AgendaEvent> events = calendar_.eventsBetween(from, to);
  const std::set<std::string> hidden = hiddenCalendarIds();
  if (!hidden.empty()) {
    std::erase_if(events, [&hidden](const AgendaEvent& event) { return hidden.contains(event.calendarId()); });
  }
  const std::size_t systemCount = events.size();
  for (const auto& [id, record] : state_.events) {
    if (!mayMeetDays(record.value, first, last)) continue;
    const auto dated = ownEventInWindow(record.value, from, to);
    if (!dated) continue;
    AgendaEvent value = ownAgendaEvent(record.value, dated->start, dated->end);
    value.setId(record.value.id + "-" + secondsText(dated->start));
    value.day = calendarDateOf(dated->start, calendar);
    value.start = wallTimeOf(dated->start, calendar);
    value.end = wallTimeOf(dated->end, calendar);
    events.push_back(std::move(value));
  }

  std::set<std::string> thingEventIds;
  for (const auto& [id, record] : state_.occurrences) {
    if (record.value.occurrence.eventId) thingEventIds.insert(*record.value.occurrence.eventId);
  }
  std::vector<YearEventItem> items;
  items.reserve(events.size());
  std::map<std::string, const AgendaEvent*> byId;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const AgendaEvent& event = events[i];
    YearEventItem item;
    item.id = event.id();
    item.first = calendarDateOf(event.occurrenceStart, calendar);
    item.last = calendarDateOf(std::max(event.occurrenceEnd.adding(-1), event.occurrenceStart), calendar);
    if (!event.isAllDay) {
      const double minutes = std::trunc(event.occurrenceStart.secondsUntil(event.occurrenceEnd) / 60);
      item.minutes = std::isfinite(minutes) ? static_cast<std::int64_t>(std::clamp(minutes, -1e12, 1e12)) : 0;
    }
    if (i >= systemCount) {
      item.ofThing = thingEventIds.contains(event.eventIdentifier());
    } else if (derivedCache_) {
      item.ofThing = derivedCache_->linkedIds.contains(event.eventIdentifier()) ||
                     (event.externalId() && derivedCache_->linkedUids.contains(*event.externalId()));
    }
    items.push_back(std::move(item));
    byId.emplace(std::string(event.id()), &event);  // the first event of an id wins
  }
  std::vector<YearEvent> result;
  for (const YearEventItem& item : Engine::yearEvents(items, first, last)) {
    const auto found = byId.find(item.id);
    if (found == byId.end()) continue;
    result.push_back(YearEvent{item.first, item.last, *found->second});
  }
  setYearEvents(std::move(result));
}

// ---- Hiding accounts and calendars, and access ----

void AppModel::setSourceShown(bool shown, const QString& accountId) {
  std::set<std::string> ids = hiddenSources_;
  if (shown) {
    ids.erase(accountId.toStdString());
  } else {
    ids.insert(accountId.toStdString());
  }
  setHiddenSources(std::move(ids));
}

void AppModel::setCalendarShown(bool shown, const QString& calendarId) {
  std::set<std::string> ids = hiddenCalendars_;
  if (shown) {
    ids.erase(calendarId.toStdString());
  } else {
    ids.insert(calendarId.toStdString());
  }
  setHiddenCalendars(std::move(ids));
}

void AppModel::calendarAccessChanged() {
  setAgendaAccess(calendar_.access());
  ++calendarsRevision_;
  emit calendarsRevisionChanged();
  followBookings();
  reloadVisibleEvents();
  announcePresumedDone();
}

// ---- The grids ----

std::vector<AppModel::GridEvent> AppModel::gridEvents(CalendarDate day) const {
  std::vector<GridEvent> blocks;
  if (showsDemoAgenda()) {
    const std::int64_t weekday = floorMod(day.dayNumber() + 3, 7) + 1;
    for (const WeeklyEvent& entry : weeklyAgenda_) {
      if (entry.weekday != weekday) continue;
      blocks.push_back(GridEvent{"demo-" + day.description() + "-" + entry.title, entry.title, entry.start,
                                 entry.end, std::nullopt, std::nullopt});
    }
    return blocks;
  }
  const bool masked = maskAgendaTitles_ || maskedForCapture_;
  const std::string busy = masked ? localizedString("agenda.busy") : std::string();
  for (AgendaEvent& event : shownEvents(day)) {
    if (event.isAllDay) continue;
    GridEvent block{std::string(event.id()), masked ? busy : event.title(), event.start, event.end,
                    event.calendarColor, std::nullopt};
    block.source = std::move(event);
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::vector<AgendaEvent> AppModel::allDayEvents(CalendarDate day) const {
  std::vector<AgendaEvent> events = shownEvents(day);
  std::erase_if(events, [](const AgendaEvent& event) { return !event.isAllDay; });
  return events;
}

std::optional<AgendaEvent> AppModel::bookedEvent(const std::string& trackerId, CalendarDate day) const {
  if (!derivedCache_) return std::nullopt;
  const auto booking = derivedCache_->bookingByTracker.find(trackerId);
  if (booking == derivedCache_->bookingByTracker.end()) return std::nullopt;
  // The events that stand for the booking: its own event and uid, and its link.
  const Occurrence& occurrence = booking->second.occurrence;
  std::set<std::string> ids;
  std::set<std::string> uids;
  if (occurrence.eventId) ids.insert(*occurrence.eventId);
  if (occurrence.calendarEventUid) uids.insert(*occurrence.calendarEventUid);
  if (const auto link = bookingLinks_.find(occurrence.id); link != bookingLinks_.end()) {
    ids.insert(link->second.eventId);
  }
  const auto found = visibleEvents_.find(day);
  if (found == visibleEvents_.end()) return std::nullopt;
  for (const AgendaEvent& event : found->second) {
    if (event.isAllDay || event.calendarId() == ownCalendarId) continue;
    if (ids.contains(event.eventIdentifier()) || (event.externalId() && uids.contains(*event.externalId()))) {
      return event;
    }
  }
  return std::nullopt;
}

std::optional<Tracker> AppModel::bookedTracker(const AgendaEvent& event) const {
  if (!derivedCache_) return std::nullopt;
  const OpenBooking* booking = nullptr;
  if (const auto byId = derivedCache_->bookingByEventId.find(event.eventIdentifier());
      byId != derivedCache_->bookingByEventId.end()) {
    booking = &byId->second;
  } else if (event.externalId()) {
    if (const auto byUid = derivedCache_->bookingByUid.find(*event.externalId());
        byUid != derivedCache_->bookingByUid.end()) {
      booking = &byUid->second;
    }
  }
  if (booking == nullptr) return std::nullopt;
  const auto* tracker = state_.trackers.lookup(booking->trackerId);
  if (tracker == nullptr) return std::nullopt;
  return tracker->value;
}

bool AppModel::isThingEvent(const AgendaEvent& event) const {
  // A file not read line for line is never written back: nothing here edits it.
  if (!event.isIntact) return false;
  if (event.calendarId() == ownCalendarId) return true;
  if (bookedTracker(event)) return true;
  return event.isEditable && destinationCalendarId() == event.calendarId();
}

bool AppModel::canDragEvent(const AgendaEvent& event) const {
  if (event.isAllDay || !isThingEvent(event) || bookedTracker(event)) return false;
  const Calendar calendar = Calendar::current();
  return calendarDateOf(event.occurrenceStart, calendar) ==
         calendarDateOf(event.occurrenceEnd.adding(-1), calendar);
}

// ---- Moving ----

void AppModel::moveEvent(const AgendaEvent& event, CalendarDate day, std::int64_t start, std::int64_t end) {
  const Calendar calendar = Calendar::current();
  const Instant newStart = wallInstant(day, start, calendar);
  const Instant newEnd = wallInstant(day, end, calendar);
  if (!canDragEvent(event)) return;
  if (newStart == event.occurrenceStart && newEnd == event.occurrenceEnd) return;

  if (event.calendarId() == ownCalendarId) {
    EventDraft draft{event.title(), newStart, newEnd, false, event.location().value_or(""), std::nullopt};
    if (!saveEventDraft(draft, event, CalendarService::Span::thisEvent)) emit systemBeep();
    return;
  }
  if (event.isRecurring) {
    setPendingEventMove(PendingEventMove{event, newStart, newEnd});
    return;
  }
  if (calendar_.access() != CalendarService::Access::granted) {
    emit systemBeep();
    return;
  }
  if (!calendar_.moveOccurrence(event, newStart, newEnd, false)) {
    emit systemBeep();
    return;
  }
  beginChange();
  const QPointer<AppModel> self(this);
  registerStep([self, id = event.eventIdentifier(), newStart, newEnd, oldStart = event.occurrenceStart,
                         oldEnd = event.occurrenceEnd] {
    if (AppModel* model = self.data()) model->undoEventMove(id, newStart, newEnd, oldStart, oldEnd);
  });
  endChange();
  reloadVisibleEvents();
}

void AppModel::dropEvent(const QString& text, const QString& dayText) {
  try {
    dropEvent(text.toStdString(), CalendarDate::parsing(dayText.toStdString()));
  } catch (const std::exception&) {
    // A day that does not read is no drop.
  }
}

void AppModel::dropEvent(std::string_view text, CalendarDate day) {
  constexpr std::string_view prefix = "event:";
  if (!text.starts_with(prefix)) return;
  const auto event = visibleEvent(text.substr(prefix.size()));
  if (!event) return;
  const double minutes = std::trunc(event->occurrenceStart.secondsUntil(event->occurrenceEnd) / 60);
  const std::int64_t length = std::isfinite(minutes) ? static_cast<std::int64_t>(std::clamp(minutes, -1e6, 1e6)) : 0;
  moveEvent(*event, day, event->start.minutes, event->start.minutes + length);
}

std::optional<AgendaEvent> AppModel::visibleEvent(std::string_view id) const {
  for (const auto& [day, events] : visibleEvents_) {
    for (const AgendaEvent& event : events) {
      if (event.id() == id) return event;
    }
  }
  return std::nullopt;
}

void AppModel::applyEventMove(const PendingEventMove& move, bool futureEvents) {
  setPendingEventMove(std::nullopt);
  if (calendar_.access() != CalendarService::Access::granted ||
      !calendar_.moveOccurrence(move.event, move.start, move.end, futureEvents)) {
    emit systemBeep();
  }
  reloadVisibleEvents();
}

void AppModel::undoEventMove(const std::string& eventIdentifier, Instant currentStart, Instant currentEnd,
                             Instant targetStart, Instant targetEnd) {
  beginChange();
  const UndoStack* stack = undoManager_.data();
  const bool redoing = stack != nullptr && stack->isRedoing();
  if (calendar_.access() == CalendarService::Access::granted) {
    AgendaEvent::Texts texts;
    texts.eventIdentifier = eventIdentifier;
    AgendaEvent current(std::move(texts));
    current.occurrenceStart = currentStart;
    current.occurrenceEnd = currentEnd;
    calendar_.moveOccurrence(current, targetStart, targetEnd, false);  // a failure leaves it where it is
  }
  reloadVisibleEvents();
  showToast(localizedString(redoing ? "toast.redoneAny" : "toast.undoneAny"), std::nullopt,
            redoing ? Toast::Button::undo : Toast::Button::redo);
  const QPointer<AppModel> self(this);
  registerStep([self, eventIdentifier, currentStart, currentEnd, targetStart, targetEnd] {
    if (AppModel* model = self.data()) {
      model->undoEventMove(eventIdentifier, targetStart, targetEnd, currentStart, currentEnd);
    }
  });
  endChange();
}

// ---- Refused drags ----

void AppModel::explainEventNotMovable(const AgendaEvent& event) {
  if (isThingEvent(event)) {
    showToast(localizedString("event.moveInEditor"), std::nullopt, Toast::Button::none);
    return;
  }
  showToast(readOnlyReason(event, false), readOnlyReason(event, true), Toast::Button::none);
}

std::string AppModel::readOnlyReason(const AgendaEvent& event, bool masked) const {
  const auto info = calendar_.calendarInfo(event.calendarId());
  const std::string calendarName = hiddenName(info ? info->title : std::string(), masked);
  std::string account;
  if (info) account = masked ? localizedString("settings.hiddenName") : accountName(info->kind, info->accountTitle);
  if (!event.isIntact) return localizedString("event.readOnlyNotUnderstood");
  const char* key = event.isEditable ? "event.readOnlyRead" : "event.readOnlyLocked";
  return localizedFormat(key, {calendarName, account});
}

std::string AppModel::hiddenName(std::string_view name, bool masked) const {
  if (masked || maskAgendaTitles_ || maskedForCapture_) return localizedString("settings.hiddenName");
  return std::string(name);
}

}  // namespace sorrelby
