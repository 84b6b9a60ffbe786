#pragma once
// The phrases that name a day, a month or a time of day inside a sentence or a
// label. Each is a date format built from a fixed set of fields in fixed widths;
// the order of the fields and the punctuation between them come from the
// formatting locale (the best pattern for the fields, as ICU's pattern generator
// gives it). Every day phrase formats 12:00 of the day (noonDate) in
// Calendar::current(), never midnight, so no clock change or zone moves it to a
// neighbouring day. None fails.
//
// Formats are kept per thread by locale, time zone and fields, so that a phrase
// drawn on every redraw costs no format building; a change of the locale or of
// the zone shows at the next call.

#include <string>
#include <string_view>

#include "core/values/CalendarDate.h"

namespace sorrelby {

enum class FieldWidth { abbreviated, wide };

// The day at noon formatted with the fields of an ICU skeleton ("EEEdMMM": weekday
// abbreviated, day, month abbreviated) in the locale's best pattern for them.
std::string formatDay(CalendarDate day, std::string_view skeleton);

// Weekday, day and month: the weekday and the month in their widths.
std::string formatWeekdayDayMonth(CalendarDate day, FieldWidth weekday, FieldWidth month);
// Day and month.
std::string formatDayMonth(CalendarDate day, FieldWidth month);
// Day, month and year.
std::string formatDayMonthYear(CalendarDate day, FieldWidth month);

// CalendarDate.weekdayLongText: "Tuesday 4 March" in the locale's order (agenda header, month grid, year frieze).
std::string weekdayLongText(CalendarDate day);
// CalendarDate.weekdayShortText: "Tue 4 Mar", the day phrase of toasts, drop questions and status lines.
std::string weekdayShortText(CalendarDate day);
// CalendarDate.dayMonthShortText: "4 Mar", the short day of late, snoozed and next-day lines.
std::string dayMonthShortText(CalendarDate day);
// CalendarDate.dayMonthLongText: "4 March".
std::string dayMonthLongText(CalendarDate day);
// CalendarDate.monthYearText: "March 2025".
std::string monthYearText(CalendarDate day);
// CalendarDate.dateLongText: "4 March 2025" (the thing form).
std::string dateLongText(CalendarDate day);
// CalendarDate.dateShortText: "4 Mar 2025" (the pile's last-done line).
std::string dateShortText(CalendarDate day);
// CalendarDate.monthNameText: the month's full name with its first character (the
// first grapheme, as a whole) upper-cased, the rest as the locale writes it: French
// "mars" gives "Mars", English "March" stays.
std::string monthNameText(CalendarDate day);

// The title of a span of days, from its first to its last day:
// - two years: "December 2024 – January 2025";
// - one year, two months: "April – May 2024";
// - one month: "May 2024".
// Month names are monthNameText, or with `month` abbreviated the locale's short names
// capitalised the same way ("Févr. 2026"); " – " holds U+2013 EN DASH; years are plain
// ASCII digits whatever the locale.
std::string formatMonthRange(CalendarDate first, CalendarDate last, FieldWidth month = FieldWidth::wide);

// The label of an hour row: the hour alone, with the locale's abbreviated AM/PM
// marker where the locale uses one ("12 AM", "00 h"). An hour outside 0...23 counts
// on the clock's dial (24 is 0, -1 is 23).
std::string formatHourLabel(int hour);

// A stored time of day ("09:05", read leniently as WallTime does: "9:05" too) in the
// locale's hour and minute format ("9:05 AM", "09:05"). A text that is not a time of
// day ("24:00", "", "later") comes back as it came.
std::string formatTimeText(std::string_view time);

}  // namespace sorrelby
