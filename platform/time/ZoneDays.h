#pragma once
// Calendar days of a time zone, for telling when the day changes.

#include <cstdint>
#include <string>

#include "core/values/Instant.h"
#include "core/values/LocalDateTime.h"

namespace sorrelby::ZoneDays {

// The calendar day (Gregorian) of the moment in the zone, as days since 1970-01-01.
// An unknown zone counts as UTC.
std::int64_t dayNumber(Instant moment, const std::string& zone);

// The first moment of the calendar day after the moment's day in the zone: its local
// midnight, or the first moment after it where a change of offset skips midnight.
Instant startOfNextDay(Instant moment, const std::string& zone);

// The wall clock of the moment in the zone: its calendar day and the minute of that
// day, seconds dropped. An unknown zone counts as UTC.
LocalDateTime localDateTime(Instant moment, const std::string& zone);

}  // namespace sorrelby::ZoneDays
