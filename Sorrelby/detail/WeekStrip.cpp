#include "Sorrelby/detail/WeekStrip.h"

#include "Sorrelby/formatting/DayPhrases.h"
#include "core/values/Checked.h"

namespace sorrelby::WeekStrip {

CalendarDate weekStart(CalendarDate day) { return day.adding(-floorMod(day.dayNumber() + 3, 7)); }

std::string monthsTitle(CalendarDate monday, CalendarDate today) {
  const CalendarDate sunday = monday.adding(6);
  if (monday.year() != today.year() || sunday.year() != today.year()) return formatMonthRange(monday, sunday);
  if (monday.month() == sunday.month()) return monthNameText(monday);
  return monthNameText(monday) + " \u2013 " + monthNameText(sunday);
}

std::array<Cell, 7> cells(CalendarDate chosen, CalendarDate today, const std::function<bool(CalendarDate)>& isOpen,
                          const std::function<bool(CalendarDate)>& hasMark) {
  std::array<Cell, 7> week;
  const CalendarDate monday = weekStart(chosen);
  for (int i = 0; i < 7; ++i) {
    const CalendarDate day = monday.adding(i);
    week[static_cast<std::size_t>(i)] = Cell{day, day == chosen, day == today, isOpen(day), hasMark(day)};
  }
  return week;
}

}  // namespace sorrelby::WeekStrip
