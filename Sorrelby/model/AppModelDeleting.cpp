// Deleting a thing with everything that hangs on it, as one undoable step: its
// occurrences and anchors, the own agenda events of its bookings from today on, and
// the calendar events of its other bookings from today on (undo writes them back).
// The same steps remove the things of a deleted contact or group.

#include "Sorrelby/model/AppModel.h"
#include "core/layout/BookingEvents.h"
#include "core/merge/StateEdits.h"

namespace sorrelby {

void AppModel::deleteThing(const std::string& trackerId) {
  const CalendarDate day = today();
  performUndoableEdit([&] {
    removeBookingEvents({trackerId});
    deleteTracker(trackerId, day);
  });
  if (selectedTrackerId_ == trackerId) setSelectedTrackerId(std::nullopt);
}

void AppModel::removeBookingEvents(const std::set<std::string>& trackerIds) {
  // A copy: removing an event saves the links, which may rebuild the derived record.
  const std::vector<OpenBooking> bookings = derived().openBookings;
  for (const OpenBooking& booking : bookings) {
    const Occurrence& occurrence = booking.occurrence;
    if (!trackerIds.contains(booking.trackerId) || occurrence.eventId) continue;
    if (!occurrence.appointmentDate || *occurrence.appointmentDate < today()) continue;
    const Stamped<Tracker>* tracker = state_.trackers.lookup(booking.trackerId);
    if (tracker == nullptr) continue;
    const std::string title = tracker->value.title;
    const std::optional<BookingEvent> event =
        refreshBookingLink(occurrence.id, occurrence.calendarEventUid ? UidChoice::uid(*occurrence.calendarEventUid)
                                                                      : UidChoice::noUid());
    if (!event) continue;
    removeBookingEvent(occurrence, *event, title);
  }
}

void AppModel::deleteTracker(const std::string& trackerId, CalendarDate day) {
  commitContactEdit({trackerId}, day, trackerId, removeTracker);
}

void AppModel::removeBookedEventRecords(const std::set<std::string>& trackerIds, GlobalState& state, CalendarDate day,
                                        const std::string& at, const std::string& by) {
  std::vector<Occurrence> occurrences;
  for (const std::string& trackerId : trackerIds) {
    std::vector<Occurrence> own = state.occurrencesOf(trackerId);
    occurrences.insert(occurrences.end(), own.begin(), own.end());
  }
  for (const std::string& eventId : BookingEvents::deletingThing(occurrences, day)) {
    removeEvent(state, eventId, at, by);
  }
}

void AppModel::commitContactEdit(const std::set<std::string>& trackerIds, CalendarDate day, const std::string& id,
                                 const RecordEdit& edit) {
  commitState([&](GlobalState& state, const std::string& at, const std::string& by) {
    removeBookedEventRecords(trackerIds, state, day, at, by);
    edit(state, id, at, by);
  });
}

}  // namespace sorrelby
