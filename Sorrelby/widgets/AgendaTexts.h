#pragma once
// Small text helpers of the agenda's views.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/calendar/DisplayColor.h"
#include "core/values/CalendarDate.h"

class QObject;

namespace sorrelby {
class AppModel;
}

namespace sorrelby::AgendaTexts {

// The text with its first character upper-cased in the formatting locale ("mercredi
// 5 mars" gives "Mercredi 5 mars").
std::string capitalized(std::string_view text);

// "#rrggbb" of a calendar's colour.
std::string colorHex(DisplayColor color);

// The day of a day text ("2026-01-07"); none for a text that is not one.
std::optional<CalendarDate> dayFromText(std::string_view text);

// Calls `changed` at each change of what the agenda's grids show (the listing and state,
// the visible events, the focus, today, the masking, the calendars, a passed moment),
// for as long as `receiver` lives. The mode is not among them: a grid kept for another
// mode is only hidden, and each grid follows the mode as it needs.
void followAgendaChanges(AppModel& model, QObject& receiver, const std::function<void()>& changed);

}  // namespace sorrelby::AgendaTexts
