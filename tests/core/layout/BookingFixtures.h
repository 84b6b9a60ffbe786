#pragma once
// Event records for the tests of the booking events.

#include <optional>
#include <string>

#include "core/state/Event.h"
#include "core/values/CalendarDate.h"

namespace sorrelby::testing {

inline Event allDayEvent(std::string id, CalendarDate from, CalendarDate to,
                         std::optional<std::string> copyUid = std::nullopt) {
  Event e;
  e.title = id;
  e.id = std::move(id);
  e.allDay = true;
  e.startDate = from;
  e.endDate = to;
  e.copyUid = std::move(copyUid);
  return e;
}

inline Event timedEvent(std::string id, CalendarDate day, std::string start, CalendarDate endDay, std::string end,
                        std::optional<std::string> tz) {
  Event e;
  e.title = id;
  e.id = std::move(id);
  e.startDate = day;
  e.startTime = std::move(start);
  e.endDate = endDay;
  e.endTime = std::move(end);
  e.tz = std::move(tz);
  return e;
}

}  // namespace sorrelby::testing
