#pragma once
// The bridges between the core's days and wall times and the instants of the
// platform: the text form of a WallTime and its lenient reader, and the four
// conversions through a Calendar. None fails: each has a fixed fallback.

#include <optional>
#include <string>
#include <string_view>

#include "Sorrelby/formatting/Calendar.h"
#include "core/values/CalendarDate.h"
#include "core/values/Instant.h"
#include "core/values/WallTime.h"

namespace sorrelby {

// WallTime.text: "HH:MM" on 24 hours, as the core stores times ("09:05"). A value
// outside 0...1439 is written as its arithmetic gives (hours = minutes / 60, toward zero).
std::string wallTimeText(WallTime time);

// WallTime.init(text:), the lenient reader of hours and minutes: the text split at
// every ":" with empty pieces dropped must leave two decimal integers (an optional
// sign, ASCII digits, nothing else), hours 0...23 and minutes 0...59. So "9:5",
// "+9:05", "0009:05" and "9::05" read as 09:05. The core's LocalDateTime::minutesOf
// is the strict reader of exactly "HH:MM".
std::optional<WallTime> wallTimeFromText(std::optional<std::string_view> text);

// WallTime.init(date:calendar:): the hour and minute of the instant in the calendar;
// seconds are dropped, and a component the calendar cannot give counts as 0.
WallTime wallTimeOf(Instant instant, const Calendar& calendar);

// WallTime.date(on:calendar:): the instant of this wall time, second 0, on the day of
// `day` in the calendar. A time that a clock change skips gives the next valid time
// (02:30 on a spring-forward day is 03:00); a repeated one its first occurrence. A
// time outside 00:00...23:59, or a day the calendar cannot resolve, gives `day` itself.
Instant dateOn(WallTime time, Instant day, const Calendar& calendar);

// CalendarDate.init(date:calendar:): the civil day of the instant in the calendar;
// 1970-01-01 when the calendar cannot give it.
CalendarDate calendarDateOf(Instant instant, const Calendar& calendar);

// calendarDateOf and wallTimeOf of one instant, read from one calendar set to it.
struct DayAndTime {
  CalendarDate day;
  WallTime time;
};
DayAndTime dayAndTimeOf(Instant instant, const Calendar& calendar);

// CalendarDate.noonDate: 12:00 of the day in Calendar::current(); the current
// instant when that cannot be resolved. Every day shown through a formatter is
// the day of its noon, so no zone change can move it to a neighbour.
Instant noonDate(CalendarDate day);
// The same in a calendar already read (the formatters read Calendar::current() once
// for the instant and its text).
Instant noonDate(CalendarDate day, const Calendar& calendar);

}  // namespace sorrelby
