// Least forms of work that lands beside the adding and the following of bookings:
// the derived record with its open bookings only, the listing's entries of a list of
// ids, and the removal of a booking's calendar event. The full forms replace this file.

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

const AppModel::Derived& AppModel::derived() {
  Derived derived;
  derived.revision = stateRevision_;
  derived.linksRevision = linksRevision_;
  derived.today = today();
  for (const auto& [id, record] : state_.occurrences) {
    const Occurrence& occurrence = record.value.occurrence;
    if (!occurrence.isOpen() || !occurrence.appointmentDate) continue;
    const Stamped<Tracker>* tracker = state_.trackers.lookup(record.value.trackerId);
    if (tracker == nullptr || tracker->value.state != TrackerState::active) continue;
    derived.openBookings.push_back(OpenBooking{record.value.trackerId, occurrence, record.updatedAt});
  }
  derivedCache_ = std::move(derived);
  return *derivedCache_;
}

std::vector<AppModel::Entry> AppModel::entriesForIds(const std::vector<std::string>& trackerIds) {
  const Listing& current = listing();
  std::vector<Entry> entries;
  for (const std::string& id : trackerIds) {
    if (const auto found = current.byId.find(id); found != current.byId.end()) entries.push_back(found->second);
  }
  return entries;
}

void AppModel::removeBookingEvent(const Occurrence& occurrence, const BookingEvent& event, const std::string& title) {
  const std::optional<std::string> calendarId = calendar_.eventCalendarId(event.id);
  calendar_.removeEvent(event.id);
  if (bookingLinks_.contains(occurrence.id)) editBookingLinks([&](auto& links) { links.erase(occurrence.id); });
  if (!occurrence.appointmentDate) return;
  std::optional<WallTime> time = wallTimeFromText(occurrence.appointmentTime);
  if (!time && !occurrence.isDone()) time = slotRules().defaultStart;
  addPendingAgendaUndo(AgendaUndo{.occurrenceId = occurrence.id,
                                  .title = title,
                                  .day = *occurrence.appointmentDate,
                                  .time = time,
                                  .place = occurrence.appointmentPlace,
                                  .calendarId = calendarId,
                                  .writesOnUndo = true,
                                  .movedFrom = std::nullopt});
}

}  // namespace sorrelby
