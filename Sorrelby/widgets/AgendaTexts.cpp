#include "Sorrelby/widgets/AgendaTexts.h"

#include <cstdio>
#include <exception>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/model/AppModel.h"
#include "core/text/Text.h"

namespace sorrelby::AgendaTexts {

std::string capitalized(std::string_view text) {
  if (text.empty()) return {};
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
  return Text::uppercased(text.substr(0, length), formattingLocale().getName()) + std::string(text.substr(length));
}

std::string colorHex(DisplayColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red, color.green, color.blue);
  return text;
}

std::optional<CalendarDate> dayFromText(std::string_view text) {
  try {
    return CalendarDate::parsing(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void followAgendaChanges(AppModel& model, QObject& receiver, const std::function<void()>& changed) {
  for (auto signal : {&AppModel::listingChanged, &AppModel::stateChanged, &AppModel::visibleEventsChanged,
                      &AppModel::focusDayChanged, &AppModel::currentDayChanged,
                      &AppModel::maskedForCaptureChanged, &AppModel::calendarsRevisionChanged,
                      &AppModel::passingRevisionChanged}) {
    QObject::connect(&model, signal, &receiver, changed);
  }
}

}  // namespace sorrelby::AgendaTexts
