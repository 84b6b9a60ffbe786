#pragma once
// Texts of the resource files, kept per language: choosing the language to show
// and applying that language's typographic spacing.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby {

class JSONValue;

// One language's spacing rule: an ordinary space right before a scalar of `before`,
// or right after a scalar of `after`, becomes a no-break space (U+00A0).
// Both texts are used as sets of scalars.
struct NonBreakingSpaces {
  std::string before;
  std::string after;

  // The text with the rule applied. Only U+0020 is ever replaced, and only the one
  // space that touches a mark; the text keeps its number of scalars.
  std::string spaced(std::string_view text) const;

  friend bool operator==(const NonBreakingSpaces&, const NonBreakingSpaces&) = default;
};

// Reads {"before": text, "after": text}, both required.
void fromJSON(const JSONValue& json, NonBreakingSpaces& out);

namespace DataText {

// Language code -> text; language code -> paragraphs; language code -> spacing rule.
// Language codes are compared as exact texts ("fr" and "fr-CA" are different keys).
using Table = std::map<std::string, std::string>;
using ParagraphTable = std::map<std::string, std::vector<std::string>>;
using SpacingTable = std::map<std::string, NonBreakingSpaces>;

// The language tried last, after the asked one and the country's languages.
inline constexpr std::string_view sourceLanguage = "fr";

// The first of the asked language, the country's languages in order, then the
// source language, that is a key of the table; nothing when none is.
template <class LanguageTable>
std::optional<std::string> language(const LanguageTable& table, std::string_view asked,
                                    const std::vector<std::string>& countryLanguages) {
  const auto has = [&table](std::string_view code) { return table.find(std::string(code)) != table.end(); };
  if (has(asked)) return std::string(asked);
  for (const auto& code : countryLanguages) {
    if (has(code)) return code;
  }
  if (has(sourceLanguage)) return std::string(sourceLanguage);
  return std::nullopt;
}

// The text of the chosen language with that language's spacing; empty when no language fits.
std::string text(const Table& table, std::string_view language,
                 const std::vector<std::string>& countryLanguages, const SpacingTable& spaces);

// The paragraphs of the chosen language, each with that language's spacing; empty when no language fits.
std::vector<std::string> paragraphs(const ParagraphTable& table, std::string_view language,
                                    const std::vector<std::string>& countryLanguages,
                                    const SpacingTable& spaces);

}  // namespace DataText
}  // namespace sorrelby
