#include "Sorrelby/agenda/AgendaTexts.h"

#include "Sorrelby/formatting/Calendar.h"
#include "core/text/Text.h"

namespace sorrelby::AgendaTexts {

std::string capitalized(std::string_view text) {
  if (text.empty()) return {};
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
  return Text::uppercased(text.substr(0, length), formattingLocale().getName()) + std::string(text.substr(length));
}

}  // namespace sorrelby::AgendaTexts
