#include "Sorrelby/formatting/ThingPhrases.h"

#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"

namespace sorrelby {
namespace {

// A message with the phrase of one day.
std::string withDay(std::string_view key, const std::string& day) { return localizedFormat(key, {day}); }

}  // namespace

std::string formatStatusLine(const Cycle& cycle, const Rule& rule) {
  return statusLineText(Engine::statusLine(cycle, rule));
}

std::string statusLineText(const StatusLine& line) {
  using K = StatusLine::Key;
  const CalendarDate day = line.date.value_or(CalendarDate::earliest);
  switch (line.key) {
    case K::planned:
      if (line.time) return formatPlannedAtStatus(weekdayShortText(day), formatTimeText(*line.time));
      return withDay("status.planned", weekdayShortText(day));
    case K::booked:
      if (line.time) return formatBookedAtStatus(weekdayShortText(day), formatTimeText(*line.time));
      return withDay("status.booked", weekdayShortText(day));
    case K::snoozed: return withDay("status.snoozed", dayMonthShortText(day));
    case K::scheduledDay: return withDay("status.scheduledDay", dayMonthShortText(day));
    case K::overdue: return withDay("status.overdue", dayMonthShortText(day));
    case K::scheduled: return withDay("status.scheduled", monthYearText(day));
    case K::toBook: return localizedString("status.toBook");
    case K::toDo: return localizedString("status.toDo");
    case K::needsInput: return localizedString("status.needsInput");
    case K::ended: return localizedString("status.ended");
    case K::paused: return localizedString("status.paused");
    case K::dismissed: return {};
  }
  return {};
}

std::string rhythmLineText(const RhythmLine& line) {
  using K = RhythmLine::Key;
  const std::int64_t count = line.count.value_or(1);
  switch (line.key) {
    case K::years: return formatRhythmYears(count);
    case K::months: return formatRhythmMonths(count);
    case K::weeks: return formatRhythmWeeks(count);
    case K::days: return formatRhythmDays(count);
    case K::once: return localizedString("rhythm.once");
    case K::renew:
    case K::dueOn:
    case K::missing: return localizedString("rhythm.renew");
  }
  return {};
}

std::optional<RepeatLine> formatRepeatLine(const Rule& rule, std::optional<std::string_view> detail) {
  if (rule.happensOnce()) {
    if (!detail) return std::nullopt;
    return RepeatLine{false, std::string(*detail)};
  }
  std::string text = " " + rhythmLineText(Engine::rhythm(rule));
  if (detail) text.append(" \u00B7 ").append(*detail);
  return RepeatLine{true, std::move(text)};
}

std::string comingBackText(const ComingBack& comingBack) {
  if (comingBack.toTheDay) return dayMonthShortText(comingBack.date);
  return formatDay(comingBack.date, "MMMy");
}

std::string_view panelDropTitleKey(PanelDrop drop) noexcept {
  switch (drop) {
    case PanelDrop::cancelAppointment: return "action.cancelAppointment";
    case PanelDrop::unplanMoment: return "action.unplan";
    case PanelDrop::notDone: return "action.notDone";
  }
  return {};
}

std::string panelDropTitle(PanelDrop drop) { return localizedString(panelDropTitleKey(drop)); }

std::string formatDoneOn(std::string_view title, CalendarDate day, std::optional<std::string_view> time) {
  if (time) return formatDoneOnAtToast(title, weekdayShortText(day), formatTimeText(*time));
  return localizedFormat("toast.doneOn", {title, weekdayShortText(day)});
}

std::string formatDropWhen(CalendarDate day, std::optional<WallTime> time) {
  std::string dayPhrase = weekdayShortText(day);
  if (!time) return dayPhrase;
  return localizedFormat("drop.when", {dayPhrase, formatTimeText(wallTimeText(*time))});
}

std::string foldedLineText(const CardLines::Folded& folded) {
  using K = CardLines::Folded::Key;
  switch (folded.key) {
    case K::callBy:
    case K::doBy: {
      const std::string day = folded.date ? dayMonthShortText(*folded.date) : std::string();
      return withDay(folded.key == K::callBy ? "card.foldCallBy" : "card.foldDoBy", day);
    }
    case K::callToday: return localizedString("card.foldCallToday");
    case K::callNow: return localizedString("card.foldCallNow");
    case K::doToday: return localizedString("card.foldDoToday");
  }
  return {};
}

std::string formatWaitDuration(std::int64_t days) {
  const bool inWeeks = days >= 14;
  // Half a week never falls on a whole day: a remainder of 4 days or more rounds up.
  const std::int64_t amount = inWeeks ? days / 7 + (days % 7 >= 4 ? 1 : 0) : days;
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = icu::number::NumberFormatter::withLocale(formattingLocale())
                                      .unit(inWeeks ? icu::MeasureUnit::getWeek() : icu::MeasureUnit::getDay())
                                      .unitWidth(UNUM_UNIT_WIDTH_FULL_NAME)
                                      .formatInt(amount, status)
                                      .toString(status);
  if (U_FAILURE(status) || text.isEmpty()) return std::to_string(days);
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

}  // namespace sorrelby
