#pragma once
// The one wrapper over ICU in the core. Every Unicode decision the core makes
// (equality, ordering, trimming, case, folding) goes through here. Texts are
// UTF-8 std::strings; functions that are handed invalid UTF-8 treat each bad
// byte as U+FFFD unless they say otherwise.

#include <cstddef>
#include <string>
#include <string_view>

namespace sorrelby::Text {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool isValidUTF8(std::string_view text);

// Canonical composition (NFC) and canonical decomposition (NFD).
std::string nfc(std::string_view text);
std::string nfd(std::string_view text);

// Equality by Unicode canonical equivalence: "é" as one code point equals "e" + U+0301.
bool canonicallyEqual(std::string_view a, std::string_view b);
// A hash consistent with canonicallyEqual.
std::size_t canonicalHash(std::string_view text);

// Order by UTF-16 code units, without normalisation, folding or locale:
// the first differing unit decides; a prefix comes first.
// Returns <0, 0 or >0 like strcmp.
int compareUTF16(std::string_view a, std::string_view b);
inline bool utf16Less(std::string_view a, std::string_view b) { return compareUTF16(a, b) < 0; }

// Removes white space and line ends (Unicode White_Space) at both ends.
std::string trimmed(std::string_view text);

// Full lowercase mapping under a locale ("fr", "tr", "" for the root locale).
std::string lowercased(std::string_view text, std::string_view locale);
// Uppercase under a locale.
std::string uppercased(std::string_view text, std::string_view locale);

// Case- and diacritic-insensitive form for comparing words, without a locale:
// canonical decomposition, combining marks dropped, default case folding, recomposed.
std::string folded(std::string_view text);

// Canonical decomposition with every combining mark (general category Mn, Mc, Me) dropped.
std::string withoutCombiningMarks(std::string_view text);

// Number of user-perceived characters (extended grapheme clusters).
std::size_t characterCount(std::string_view text);

}  // namespace sorrelby::Text
