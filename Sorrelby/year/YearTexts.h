#pragma once
// The words of the year frieze: a thing row's due text and next line, the month names
// of the header, and an event span's title, tooltip and accessible label. Every
// message goes through the message lookup, so a date phrase ending in "." loses the
// template's own "." after it.

#include <string>

#include "core/engine/Cycle.h"
#include "core/engine/Tracker.h"
#include "core/layout/Lines.h"
#include "core/layout/YearWindow.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

namespace YearTexts {

// An anchored thing: "year.dueOn" with the short day, a space and the year, or
// "status.needsInput" without a due day; any other thing: its rhythm in words.
std::string dueText(const Rule& rule, const Cycle& cycle);
// The same from the thing's year rhythm line (Engine::yearRhythm).
std::string dueText(const RhythmLine& line);

// What comes next and when: "status.planned" or "year.nextBooked" with the short
// weekday phrase, "year.nextLate", "year.nextBefore" or "year.nextFrom" with the short
// day, "status.needsInput" alone; empty for a thing with no next step.
std::string nextText(const Cycle& cycle, const Rule& rule);
// The same from the thing's next line (Engine::nextLine).
std::string nextText(const NextLine& line);

// The month of the day alone, abbreviated when its column is at least 34 points wide,
// else in its narrow form.
std::string monthName(CalendarDate monthStart, double columnWidth);

// The title an event span shows and is placed by: "agenda.busy" while names are masked.
std::string eventTitle(const std::string& title, bool masked);
// "title · first – last" with the short weekday phrases ("year.eventSpan").
std::string eventTooltip(const std::string& title, CalendarDate first, CalendarDate last);
// "title, first – last" with the long weekday phrases.
std::string eventAccessibleLabel(const std::string& title, CalendarDate first, CalendarDate last);

}  // namespace YearTexts
}  // namespace sorrelby
