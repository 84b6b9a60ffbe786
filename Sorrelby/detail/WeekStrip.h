#pragma once
// The week strip of the choose-a-day form: the seven days of one week, Monday first
// whatever the locale, with which is chosen, today, open for the thing and marked,
// under the months they lie in.

#include <array>
#include <functional>
#include <string>

#include "core/values/CalendarDate.h"

namespace sorrelby::WeekStrip {

struct Cell {
  CalendarDate day;
  bool isChosen = false;
  bool isToday = false;
  bool isOpen = false;
  bool isMarked = false;

  friend bool operator==(const Cell&, const Cell&) = default;
};

// The Monday of the day's week: day - ((day + 3) mod 7), the remainder taken in 0...6
// also before 1970 (1970-01-01 was a Thursday).
CalendarDate weekStart(CalendarDate day);

// The months the week from `monday` lies in, for the strip's title: "March", or
// "March – April" across two, with the years where either is not today's year
// ("December 2025 – January 2026").
std::string monthsTitle(CalendarDate monday, CalendarDate today);

// The seven cells of the chosen day's week, Monday to Sunday.
std::array<Cell, 7> cells(CalendarDate chosen, CalendarDate today, const std::function<bool(CalendarDate)>& isOpen,
                          const std::function<bool(CalendarDate)>& hasMark);

}  // namespace sorrelby::WeekStrip
