#include "core/values/DataText.h"

#include "core/text/Text.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string NonBreakingSpaces::spaced(std::string_view text) const {
  if (before.empty() && after.empty()) return std::string(text);
  if (text.find(' ') == std::string_view::npos) return std::string(text);

  const std::u32string beforeSet = Text::scalars(before);
  const std::u32string afterSet = Text::scalars(after);
  const std::u32string input = Text::scalars(text);
  std::u32string output = input;
  bool changed = false;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] != U' ') continue;
    const bool beforeMark = i + 1 < input.size() && beforeSet.find(input[i + 1]) != std::u32string::npos;
    const bool afterMark = i > 0 && afterSet.find(input[i - 1]) != std::u32string::npos;
    if (beforeMark || afterMark) {
      output[i] = U'\u00A0';
      changed = true;
    }
  }
  return changed ? Text::utf8(output) : std::string(text);
}

void fromJSON(const JSONValue& json, NonBreakingSpaces& out) {
  const auto& object = json.asObject();
  out = NonBreakingSpaces{required<std::string>(object, "before"), required<std::string>(object, "after")};
}

namespace DataText {
namespace {

std::string spacedIn(const SpacingTable& spaces, const std::string& language, const std::string& text) {
  const auto rule = spaces.find(language);
  return rule == spaces.end() ? text : rule->second.spaced(text);
}

}  // namespace

std::string text(const Table& table, std::string_view language,
                 const std::vector<std::string>& countryLanguages, const SpacingTable& spaces) {
  const auto chosen = DataText::language(table, language, countryLanguages);
  if (!chosen) return {};
  return spacedIn(spaces, *chosen, table.at(*chosen));
}

std::vector<std::string> paragraphs(const ParagraphTable& table, std::string_view language,
                                    const std::vector<std::string>& countryLanguages,
                                    const SpacingTable& spaces) {
  const auto chosen = DataText::language(table, language, countryLanguages);
  if (!chosen) return {};
  std::vector<std::string> result;
  const auto& source = table.at(*chosen);
  result.reserve(source.size());
  for (const auto& paragraph : source) result.push_back(spacedIn(spaces, *chosen, paragraph));
  return result;
}

}  // namespace DataText
}  // namespace sorrelby
