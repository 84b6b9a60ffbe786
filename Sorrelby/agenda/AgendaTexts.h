#pragma once
// Small text helpers of the agenda's views.

#include <string>
#include <string_view>

namespace sorrelby::AgendaTexts {

// The text with its first character upper-cased in the formatting locale ("mercredi
// 5 mars" gives "Mercredi 5 mars").
std::string capitalized(std::string_view text);

}  // namespace sorrelby::AgendaTexts
