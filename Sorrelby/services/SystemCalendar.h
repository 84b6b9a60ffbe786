#pragma once
// The copy pass's view of a system calendar over the calendar service: it turns the
// program's own events, days and "HH:MM" times into the service's instants and
// minutes, and the service's answers back into the pass's values. It adds no state
// and no policy; the app model makes one for each pass, on the main thread.

#include <optional>
#include <string>
#include <utility>

#include "Sorrelby/formatting/Calendar.h"
#include "core/calendar/BookingEvent.h"
#include "core/calendar/SystemAgenda.h"
#include "core/state/Event.h"
#include "core/values/CalendarDate.h"
#include "core/values/Instant.h"

namespace sorrelby {

class CalendarService;

// Event.systemInterval (the app model's eventDates): a whole-day event from the start
// of its first day to the start of the day after its last (the current calendar),
// the end being the start when that day cannot be formed; a timed event from its
// start day and time to its end day and time in the zone its `tz` names, or the
// current zone when it names none that ICU knows.
std::pair<Instant, Instant> eventDates(const Event& event);

// The app model's eventDate: the wall time the text reads as (00:00 when it reads as
// none) on the day, in the calendar.
Instant eventDate(CalendarDate day, const std::optional<std::string>& time, const Calendar& calendar);

class SystemCalendar final : public SystemAgenda {
 public:
  explicit SystemCalendar(CalendarService& calendar) : calendar_(calendar) {}

  std::optional<CopyPass::Written> writeCopy(const Event& event, const std::string& calendarId) override;
  // With a time that reads as hours and minutes the copy starts then, keeping its
  // length (the slot rules' default length when it was whole-day); with no time, or
  // one that does not read ("24:00", ""), it becomes whole-day on the day.
  bool moveCopy(const std::string& localId, CalendarDate date, const std::optional<std::string>& time) override;
  void removeCopy(const std::string& localId) override;
  // A copy that cannot be looked up for sure (no access, an event the store cannot
  // read) gives no copy and calendarVisible false, so the pass never takes it for a
  // copy the user deleted.
  CopyPass::Found findCopy(const std::optional<std::string>& localId, const std::optional<std::string>& uid,
                           const std::optional<std::string>& calendarId) override;

  // SystemCalendar.copyOf: a found calendar event as the pass sees a copy, read in the
  // current calendar; `modifiedAt` in the text form of record stamps.
  static CopyPass::Copy copyOf(const BookingEvent& event);

 private:
  CalendarService& calendar_;
};

}  // namespace sorrelby
