#pragma once
// The words under every card, row and block: a thing's status, its rhythm, when it
// comes back, its folded card line, what a drop on the pile panel does, and the
// done-on, drop-when and typical-wait phrases. Each turns a core value into the
// localized text of the string tables, with the day and time phrases of
// DayPhrases.h: the day phrase is weekdayShortText, the short day dayMonthShortText,
// the time phrase formatTimeText. Messages follow the trailing-period rule.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/Cycle.h"
#include "core/engine/Tracker.h"
#include "core/layout/CardLines.h"
#include "core/layout/Lines.h"
#include "core/layout/Offers.h"
#include "core/values/CalendarDate.h"
#include "core/values/WallTime.h"

namespace sorrelby {

// The status phrase of a thing: the status line of its cycle and rule
// (Engine::statusLine) in words. Empty for a dismissed thing.
std::string formatStatusLine(const Cycle& cycle, const Rule& rule);
// A status line in words. A key that names a day and has none names 1900-01-01
// (CalendarDate::earliest); a time is shown only by planned and booked.
std::string statusLineText(const StatusLine& line);

// RhythmLine.text: "Every 2 years"; a count-less line counts one. renew, dueOn and
// missing all read "rhythm.renew"; the line's day is not used.
std::string rhythmLineText(const RhythmLine& line);

// The rhythm line of a pile card, with an optional detail after it (RhythmLine.prefixedText).
struct RepeatLine {
  // The "repeat" symbol comes first, drawn by the view as an inline image.
  bool repeatSymbol = false;
  // What follows it. With the symbol: one space, the rule's rhythm, then " · " (U+00B7)
  // and the detail when there is one. Without: the detail alone.
  std::string text;

  friend bool operator==(const RepeatLine&, const RepeatLine&) = default;
};
// The name of the symbol's icon.
inline constexpr std::string_view repeatSymbolName = "repeat";

// The repeat line of a rule: with the symbol for an interval, a season or a renewed
// anchor; the detail alone for a thing that happens once, or nothing without a detail.
std::optional<RepeatLine> formatRepeatLine(const Rule& rule, std::optional<std::string_view> detail = std::nullopt);

// ComingBack.text: the short day when the line names the very day, else the month
// (abbreviated) and year alone.
std::string comingBackText(const ComingBack& comingBack);

// PanelDrop.title: "action.cancelAppointment", "action.unplan" or "action.notDone".
std::string panelDropTitle(PanelDrop drop);
// The string key of that title.
std::string_view panelDropTitleKey(PanelDrop drop) noexcept;

// A thing done on a day, at a time (HH:MM) when one is given: "toast.doneOn" or "toast.doneOnAt".
std::string formatDoneOn(std::string_view title, CalendarDate day, std::optional<std::string_view> time = std::nullopt);

// Where a dragged item would land: the day phrase alone, or "drop.when" with the day
// phrase and the time phrase.
std::string formatDropWhen(CalendarDate day, std::optional<WallTime> time = std::nullopt);

// CardLines.Folded.text (formatFoldedLine): "card.foldCallBy" and "card.foldDoBy" with
// the short day, or the empty text without a day; the other keys take no day.
std::string foldedLineText(const CardLines::Folded& folded);

// The typical wait of a call line in the locale's words with full unit names: the
// days below 14 ("13 days"), else weeks, the days / 7 rounded half away from zero
// (17 days give 2 weeks, 18 give 3). The plain number of days when ICU gives nothing.
std::string formatWaitDuration(std::int64_t days);

}  // namespace sorrelby
