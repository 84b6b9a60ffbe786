#pragma once
// The one text matcher behind every search field: whether a typed query matches
// a thing or a person, given some texts about it (a title, names). Matching is by
// words, forgiving of case, accents and a few ligatures; inside a word a match may
// start only at an ideograph or a kana, as those scripts are written without spaces.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace sorrelby::ListSearch {

// Scalars replaced after lower-casing, before the texts are decomposed.
struct Fold {
  char32_t scalar;
  std::u32string_view replacement;
};
inline constexpr Fold foldTable[] = {
    {U'\u0153', U"oe"},      // œ
    {U'\u00E6', U"ae"},      // æ
    {U'\u00DF', U"ss"},      // ß
    {U'\u03C2', U"\u03C3"},  // final sigma ς as σ
};

// The scalars (bounds included) at which a match may start inside a word.
struct ScalarRange {
  char32_t from;
  char32_t to;
};
inline constexpr ScalarRange innerStartRanges[] = {
    {0x3040, 0x30FF},    // Hiragana and Katakana
    {0x31F0, 0x31FF},    // Katakana phonetic extensions
    {0x3400, 0x4DBF},    // CJK unified ideographs extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFF66, 0xFF9F},    // Halfwidth katakana
    {0x20000, 0x3134F},  // CJK unified ideographs extensions B to G
};

// Whether every word of the query starts a word of the candidates, or lies inside one
// from an ideograph or kana on. A query without words matches anything, even no candidates.
bool matches(std::string_view query, std::span<const std::string> candidates);
bool matches(std::string_view query, std::span<const std::string_view> candidates);
bool matches(std::string_view query, std::initializer_list<std::string_view> candidates);

// True when the text has no words: empty, or only spaces, punctuation, symbols and marks.
bool isBlank(std::string_view text);

}  // namespace sorrelby::ListSearch
