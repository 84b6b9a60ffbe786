// Keeping a booked appointment and its event in a system calendar in step: a moved
// event moves the booking (an undoable step with a toast), a moved booking moves the
// event, a deleted event takes the booking back until the appointment day, and an
// event that comes back before then restores the booking. Own agenda events are kept
// by the copy run instead.
//
// A pass changes the links of many bookings; it raises linksRevision at each change
// but writes the links to the user defaults once, at its end.

#include <cmath>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/model/AppModel.h"
#include "core/calendar/BookingFollow.h"
#include "core/merge/RecordStamp.h"
#include "core/merge/StateEdits.h"

namespace sorrelby {

namespace {

// The event's modification time as a record stamp, so that it compares with the
// booking record's stamp as text.
std::optional<std::string> modifiedStamp(const BookingEvent& event) {
  if (!event.modifiedAt) return std::nullopt;
  return RecordStamp::fromMilliseconds(std::llround(event.modifiedAt->secondsSince1970 * 1000.0));
}

}  // namespace

void AppModel::followBookings() {
  if (agendaAccess_ != CalendarService::Access::granted) return;
  syncCalendarCopies(std::nullopt);

  // The links are written once, at the end of the pass, also when a step throws.
  struct DeferredLinks {
    AppModel& model;
    bool outer;
    explicit DeferredLinks(AppModel& m) : model(m), outer(!m.deferLinksWrite_) { m.deferLinksWrite_ = true; }
    ~DeferredLinks() {
      if (!outer) return;
      model.deferLinksWrite_ = false;
      model.writeDeferredBookingLinks();
    }
    DeferredLinks(const DeferredLinks&) = delete;
    DeferredLinks& operator=(const DeferredLinks&) = delete;
  } deferred(*this);
  const std::string defaultTime = wallTimeText(slotRules().defaultStart);
  const CalendarDate day = today();
  const Calendar calendar = Calendar::current();
  // Whether each linked calendar is still there, asked of the store once per pass.
  std::map<std::string, bool, std::less<>> calendarsSeen;
  const auto hasCalendar = [&](const std::string& calendarId) {
    auto found = calendarsSeen.find(calendarId);
    if (found == calendarsSeen.end()) found = calendarsSeen.emplace(calendarId, calendar_.hasCalendar(calendarId)).first;
    return found->second;
  };
  std::vector<std::pair<std::string, std::string>> uids;

  const std::vector<OpenBooking> bookings = derived().openBookings;
  for (const OpenBooking& booking : bookings) {
    const Occurrence& occurrence = booking.occurrence;
    if (occurrence.eventId || !occurrence.appointmentDate) continue;
    if (!bookingLinks_.contains(occurrence.id) && !occurrence.calendarEventUid) continue;

    const std::optional<BookingEvent> event =
        refreshBookingLink(occurrence.id, occurrence.calendarEventUid ? UidChoice::uid(*occurrence.calendarEventUid)
                                                                      : UidChoice::noUid());
    if (event && event->uid && occurrence.calendarEventUid != event->uid) uids.emplace_back(occurrence.id, *event->uid);
    if (undoManager_.isNull()) continue;

    // Read before the step below, which may change the links.
    const auto link = bookingLinks_.find(occurrence.id);
    const BookingLink* current = link != bookingLinks_.end() ? &link->second : nullptr;
    BookingFollow::Input input;
    input.today = day;
    input.defaultTime = defaultTime;
    input.booking = BookingFollow::Booking{*occurrence.appointmentDate, occurrence.appointmentTime,
                                           occurrence.bookedOn.value_or(*occurrence.appointmentDate),
                                           booking.updatedAt};
    if (event) {
      const BookingFollow::Moment moment = bookingEventMoment(*event, calendar);
      input.event = BookingFollow::Event{moment.date, moment.time, modifiedStamp(*event)};
    }
    if (current) input.last = current->last;
    input.calendarVisible = current && current->calendarId && agendaAccess_ == CalendarService::Access::granted &&
                            hasCalendar(*current->calendarId);

    const BookingFollow::Decision decision = BookingFollow::decide(input);
    using Kind = BookingFollow::Action::Kind;
    switch (decision.action.kind) {
      case Kind::rescheduleBooking: {
        const std::optional<BookingFollow::Moment> previous =
            current && current->last ? std::optional(current->last->event) : std::nullopt;
        if (!followMovedBookingEvent(booking, *decision.action.moment, previous)) continue;
        break;
      }
      case Kind::moveEvent: {
        if (!event) continue;
        const std::optional<WallTime> time = wallTimeFromText(decision.action.moment->time);
        if (!time) continue;
        if (!calendar_.moveEvent(event->id, decision.action.moment->date, time->minutes, slotRules().durationMinutes)) {
          continue;
        }
        break;
      }
      case Kind::cancelBooking:
        followRemovedBookingEvent(booking, current ? current->calendarId : std::nullopt);
        continue;
      case Kind::none:
        break;
    }
    // A step leaves the links as they were only when it did nothing.
    const auto kept = decision.action.kind == Kind::none ? link : bookingLinks_.find(occurrence.id);
    if (kept != bookingLinks_.end()) {
      // An agreement that stays as it was changes nothing derived from the links: they
      // are still written at the end of the pass, but keep their revision.
      if (kept->second.last == decision.last) {
        linksWriteDeferred_ = true;
      } else {
        editBookingLinks([&](auto& links) { links[occurrence.id].last = decision.last; });
      }
    }
  }

  if (!uids.empty()) {
    commitState([&](GlobalState& state, const std::string& at, const std::string& by) {
      recordEventUids(state, at, by, uids);
    });
  }
  if (!undoManager_.isNull()) {
    // Taken from the links as they are now: following one may change the others.
    std::vector<std::pair<std::string, BookingLink::Deleted>> deleted;
    for (const auto& [occurrenceId, link] : bookingLinks_) {
      if (link.deleted) deleted.emplace_back(occurrenceId, *link.deleted);
    }
    for (const auto& [occurrenceId, link] : deleted) followBookingLink(occurrenceId, link.uid, link.until);
  }

}

void AppModel::recordEventUids(GlobalState& state, const std::string& at, const std::string& by,
                               const std::vector<std::pair<std::string, std::string>>& uids) {
  for (const auto& [occurrenceId, uid] : uids) setCalendarEventUid(state, uid, occurrenceId, at, by);
}

// ---- A moved event ----

bool AppModel::followMovedBookingEvent(const OpenBooking& booking, const BookingFollow::Moment& moment,
                                       const std::optional<BookingFollow::Moment>& previousEvent) {
  const Stamped<Tracker>* record = state_.trackers.lookup(booking.trackerId);
  if (record == nullptr) return false;
  const Tracker tracker = record->value;
  return followMovedBookingWithUndo(moment.date, moment.time, booking, errorMessage_, previousEvent, tracker);
}

bool AppModel::followMovedBookingWithUndo(CalendarDate day, const std::optional<std::string>& time,
                                          const OpenBooking& booking, const std::optional<std::string>& previousError,
                                          const std::optional<BookingFollow::Moment>& previousEvent,
                                          const Tracker& tracker) {
  return editStateWithUndo(
      [&] { return rescheduleFollowingEvent(day, time, booking, previousError, previousEvent, tracker); });
}

bool AppModel::rescheduleFollowingEvent(CalendarDate day, const std::optional<std::string>& time,
                                        const OpenBooking& booking, const std::optional<std::string>& previousError,
                                        const std::optional<BookingFollow::Moment>& previousEvent,
                                        const Tracker& tracker) {
  if (!applyTrackerChange(Action::reschedule(day, time), tracker.id, true)) {
    setErrorMessage(previousError);
    return false;
  }
  if (previousEvent) {
    const WallTime defaultStart = slotRules().defaultStart;
    const auto link = bookingLinks_.find(booking.occurrence.id);
    addPendingAgendaUndo(AgendaUndo{
        .occurrenceId = booking.occurrence.id,
        .title = tracker.title,
        .day = day,
        .time = wallTimeFromText(time).value_or(defaultStart),
        .place = booking.occurrence.appointmentPlace,
        .calendarId = link != bookingLinks_.end() ? link->second.calendarId : std::nullopt,
        .writesOnUndo = false,
        .movedFrom = AgendaUndo::MovedFrom{previousEvent->date,
                                           wallTimeFromText(previousEvent->time).value_or(defaultStart)}});
  }
  const std::string dayText = weekdayShortText(day);
  showToast(time ? formatFollowedAgendaToast(tracker.title, dayText, formatTimeText(*time))
                 : localizedFormat("toast.followedAgendaDay", {tracker.title, dayText}),
            std::nullopt, Toast::Button::undo);
  return true;
}

// ---- A removed event ----

void AppModel::followRemovedBookingEvent(const OpenBooking& booking, const std::optional<std::string>& calendarId) {
  const Stamped<Tracker>* record = state_.trackers.lookup(booking.trackerId);
  if (record == nullptr || !booking.occurrence.appointmentDate) return;
  const Tracker tracker = record->value;
  takeBackBookingWithUndo(booking, errorMessage_, *booking.occurrence.appointmentDate, tracker, calendarId);
}

void AppModel::takeBackBookingWithUndo(const OpenBooking& booking, const std::optional<std::string>& previousError,
                                       CalendarDate day, const Tracker& tracker,
                                       const std::optional<std::string>& calendarId) {
  editStateWithUndo([&] {
    const Occurrence& occurrence = booking.occurrence;
    if (!applyTrackerChange(Action::cancelAppointment(), tracker.id, true)) {
      setErrorMessage(previousError);
      return;
    }
    if (bookingLinks_.contains(occurrence.id)) {
      editBookingLinks([&](auto& links) {
        links[occurrence.id].deleted = BookingLink::Deleted{occurrence.calendarEventUid, day};
      });
    }
    std::optional<WallTime> time = wallTimeFromText(occurrence.appointmentTime);
    if (!time) time = slotRules().defaultStart;
    addPendingAgendaUndo(AgendaUndo{.occurrenceId = occurrence.id,
                                    .title = tracker.title,
                                    .day = day,
                                    .time = time,
                                    .place = occurrence.appointmentPlace,
                                    .calendarId = calendarId,
                                    .writesOnUndo = true,
                                    .movedFrom = std::nullopt});
    showToast(localizedFormat("toast.removedFromAgenda", {tracker.title}), std::nullopt, Toast::Button::undo);
  });
}

// ---- A taken-back booking ----

void AppModel::followBookingLink(const std::string& occurrenceId, const std::optional<std::string>& uid,
                                 CalendarDate until) {
  const auto drop = [&] { editBookingLinks([&](auto& links) { links.erase(occurrenceId); }); };
  if (until < today()) return drop();
  const Stamped<OccurrenceRecord>* record = state_.occurrences.lookup(occurrenceId);
  if (record == nullptr || !record->value.occurrence.isOpen() || record->value.occurrence.appointmentDate) {
    return drop();
  }
  const Stamped<Tracker>* tracker = state_.trackers.lookup(record->value.trackerId);
  if (tracker == nullptr) return drop();
  const Tracker thing = tracker->value;
  const auto link = bookingLinks_.find(occurrenceId);
  const std::optional<std::string> eventId =
      link != bookingLinks_.end() && !link->second.eventId.empty() ? std::optional(link->second.eventId) : std::nullopt;
  const std::optional<BookingEvent> event = calendar_.findBookingEvent(eventId, uid);
  if (!event) return;
  const BookingFollow::Moment moment = bookingEventMoment(*event);
  const std::optional<std::string> shown = errorMessage_;
  editStateWithUndo([&] { restoreBookingFromEvent(moment.date, moment.time, thing, shown, *event); });
}

void AppModel::restoreBookingFromEvent(CalendarDate day, const std::optional<std::string>& time,
                                       const Tracker& tracker, const std::optional<std::string>& previousError,
                                       const BookingEvent& event) {
  const bool applied =
      applyTrackerChange(Action::book(day, time, std::nullopt, std::nullopt, false), tracker.id, true);
  std::vector<Occurrence> open;
  if (applied) {
    for (Occurrence& occurrence : state_.occurrencesOf(tracker.id)) {
      if (occurrence.isOpen()) open.push_back(std::move(occurrence));
    }
  }
  if (open.empty()) {
    setErrorMessage(previousError);
    return;
  }
  const Occurrence& first =
      *std::ranges::min_element(open, [](const Occurrence& a, const Occurrence& b) { return a.id < b.id; });
  const std::string occurrenceId = first.id;
  linkBookingEvent(occurrenceId, event);
  addPendingAgendaUndo(AgendaUndo{.occurrenceId = occurrenceId,
                                  .title = tracker.title,
                                  .day = day,
                                  .time = wallTimeFromText(time).value_or(slotRules().defaultStart),
                                  .place = std::nullopt,
                                  .calendarId = event.calendarId,
                                  .writesOnUndo = false,
                                  .movedFrom = std::nullopt});
  const std::string dayText = weekdayShortText(day);
  showToast(time ? formatBackInAgendaToast(tracker.title, dayText, formatTimeText(*time))
                 : localizedFormat("toast.backInAgendaDay", {tracker.title, dayText}),
            std::nullopt, Toast::Button::undo);
}

}  // namespace sorrelby
