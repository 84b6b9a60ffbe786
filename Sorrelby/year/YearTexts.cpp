#include "Sorrelby/year/YearTexts.h"

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "core/layout/YearAxis.h"

namespace sorrelby::YearTexts {

std::string dueText(const Rule& rule, const Cycle& cycle) { return dueText(Engine::yearRhythm(rule, cycle)); }

std::string dueText(const RhythmLine& line) {
  switch (line.key) {
    case RhythmLine::Key::dueOn:
      if (line.date) {
        const std::string phrase = dayMonthShortText(*line.date) + " " + std::to_string(line.date->year());
        return localizedFormat("year.dueOn", {phrase});
      }
      [[fallthrough]];
    case RhythmLine::Key::missing: return localizedString("status.needsInput");
    default: return rhythmLineText(line);
  }
}

std::string nextText(const Cycle& cycle, const Rule& rule) {
  const std::optional<NextLine> line = Engine::nextLine(cycle, rule);
  return line ? nextText(*line) : std::string();
}

std::string nextText(const NextLine& line) {
  using K = NextLine::Key;
  if (line.key == K::needsInput) return localizedString("status.needsInput");
  if (!line.date) return {};
  switch (line.key) {
    case K::planned: return localizedFormat("status.planned", {weekdayShortText(*line.date)});
    case K::booked: return localizedFormat("year.nextBooked", {weekdayShortText(*line.date)});
    case K::lateSince: return localizedFormat("year.nextLate", {dayMonthShortText(*line.date)});
    case K::before: return localizedFormat("year.nextBefore", {dayMonthShortText(*line.date)});
    case K::from: return localizedFormat("year.nextFrom", {dayMonthShortText(*line.date)});
    case K::needsInput: break;
  }
  return {};
}

std::string monthName(CalendarDate monthStart, double columnWidth) {
  return formatDay(monthStart, columnWidth >= YearAxis::abbreviationWidth ? "LLL" : "LLLLL");
}

std::string eventTitle(const std::string& title, bool masked) {
  return masked ? localizedString("agenda.busy") : title;
}

std::string eventTooltip(const std::string& title, CalendarDate first, CalendarDate last) {
  return title + " \u00B7 " + localizedFormat("year.eventSpan", {weekdayShortText(first), weekdayShortText(last)});
}

std::string eventAccessibleLabel(const std::string& title, CalendarDate first, CalendarDate last) {
  return title + ", " + localizedFormat("year.eventSpan", {weekdayLongText(first), weekdayLongText(last)});
}

}  // namespace sorrelby::YearTexts
