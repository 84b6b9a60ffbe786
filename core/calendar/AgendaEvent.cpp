#include "core/calendar/AgendaEvent.h"

#include "core/values/Hashing.h"

std::size_t std::hash<sorrelby::AgendaEvent>::operator()(const sorrelby::AgendaEvent& e) const noexcept {
  return sorrelby::detail::hashFields(e.id, e.title, e.day, e.start, e.end, e.isAllDay, e.calendarColor,
                                      e.eventIdentifier, e.externalId, e.occurrenceStart, e.occurrenceEnd, e.location,
                                      e.calendarId, e.isEditable, e.isRecurring, e.isIntact);
}
