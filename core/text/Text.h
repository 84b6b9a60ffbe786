#pragma once
// The one wrapper over ICU in the core. Every Unicode decision the core makes
// (equality, ordering, trimming, case, folding) goes through here. Texts are
// UTF-8 std::strings; functions that are handed invalid UTF-8 treat each bad
// byte as U+FFFD unless they say otherwise.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby::Text {

// True when every byte is below 0x80.
inline bool isASCII(std::string_view text) noexcept {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Length (1 to 4) of the well-formed UTF-8 sequence that starts text, or 0 when
// text is empty or starts with an ill-formed one (an overlong form, a surrogate,
// a scalar above U+10FFFF, a stray or missing continuation byte).
inline std::size_t wellFormedUTF8Length(std::string_view text) noexcept {
  if (text.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto tail = [&](std::size_t i) { return i < text.size() && (b(i) & 0xC0) == 0x80; };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  if (c < 0xC2) return 0;
  if (c < 0xE0) return tail(1) ? 2 : 0;
  if (c < 0xF0) {
    if (text.size() < 3 || !tail(2)) return 0;
    const unsigned char d = b(1);
    const bool ok = c == 0xE0 ? (d >= 0xA0 && d <= 0xBF) : c == 0xED ? (d >= 0x80 && d <= 0x9F) : tail(1);
    return ok ? 3 : 0;
  }
  if (c > 0xF4 || text.size() < 4 || !tail(2) || !tail(3)) return 0;
  const unsigned char d = b(1);
  const bool ok = c == 0xF0 ? (d >= 0x90 && d <= 0xBF) : c == 0xF4 ? (d >= 0x80 && d <= 0x8F) : tail(1);
  return ok ? 4 : 0;
}

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool isValidUTF8(std::string_view text) noexcept;

// The text with each maximal ill-formed UTF-8 subsequence replaced by U+FFFD;
// well-formed text comes back unchanged.
std::string replacingInvalidUTF8(std::string_view text);

// Canonical composition (NFC) and canonical decomposition (NFD).
std::string nfc(std::string_view text);
// The NFC form without a copy where the text is in NFC already (the usual case): a view
// of text itself, or else of `storage`, which receives the normalised form.
std::string_view nfcView(std::string_view text, std::string& storage);
std::string nfd(std::string_view text);

// Equality by Unicode canonical equivalence: "é" as one code point equals "e" + U+0301.
bool canonicallyEqual(std::string_view a, std::string_view b);
// A hash consistent with canonicallyEqual.
std::size_t canonicalHash(std::string_view text);

// Order by UTF-16 code units, without normalisation, folding or locale:
// the first differing unit decides; a prefix comes first. So "B" < "a" < "a1" < "ab",
// and U+1F600 (units D83D DE00) < U+FF21 although its code point is the larger.
// Returns <0, 0 or >0 like strcmp; 0 exactly when the bytes are equal. Ill-formed
// bytes are not decoded: they take part in a consistent byte order of their own.
int compareUTF16(std::string_view a, std::string_view b) noexcept;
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

// The Unicode general category of a scalar (Lu, Ll, ... Cn), as Unicode lists them.
enum class GeneralCategory {
  uppercaseLetter,       // Lu
  lowercaseLetter,       // Ll
  titlecaseLetter,       // Lt
  modifierLetter,        // Lm
  otherLetter,           // Lo
  nonspacingMark,        // Mn
  spacingMark,           // Mc
  enclosingMark,         // Me
  decimalNumber,         // Nd
  letterNumber,          // Nl
  otherNumber,           // No
  connectorPunctuation,  // Pc
  dashPunctuation,       // Pd
  openPunctuation,       // Ps
  closePunctuation,      // Pe
  initialPunctuation,    // Pi
  finalPunctuation,      // Pf
  otherPunctuation,      // Po
  mathSymbol,            // Sm
  currencySymbol,        // Sc
  modifierSymbol,        // Sk
  otherSymbol,           // So
  spaceSeparator,        // Zs
  lineSeparator,         // Zl
  paragraphSeparator,    // Zp
  control,               // Cc
  format,                // Cf
  surrogate,             // Cs
  privateUse,            // Co
  unassigned,            // Cn, and every value beyond U+10FFFF
};

GeneralCategory generalCategory(char32_t scalar) noexcept;

// Number of user-perceived characters (extended grapheme clusters).
std::size_t characterCount(std::string_view text);

// The order in which people expect names in lists (localizedStandardCompare):
// ICU collation of the locale ("fr_FR", "" for the root locale) with digits read as
// numbers, so "Work 9" comes before "Work 10" and "écrire" between "e" and "f" in
// French. <0, 0 or >0 like strcmp; 0 only when the collation cannot tell the texts
// apart. Ill-formed UTF-8 is read with U+FFFD in place of each bad sequence.
int localizedStandardCompare(std::string_view a, std::string_view b, std::string_view locale);

// ---- Scalars, per-scalar lowercasing, nonspacing marks, canonical order ----

// The Unicode scalar values of UTF-8 text; each ill-formed byte sequence yields U+FFFD.
std::u32string scalars(std::string_view text);
// UTF-8 of scalar values; a surrogate or a value above U+10FFFF is written as U+FFFD.
std::string utf8(std::u32string_view scalars);

// The default (locale-independent) full lowercase mapping applied to each scalar on
// its own, with no context-dependent rule: a capital sigma always becomes σ, never
// final ς, so the result does not depend on the neighbours of a letter.
std::string lowercasedPerScalar(std::string_view text);

// Canonical decomposition (NFD) with only the nonspacing marks (general category Mn) dropped.
std::string withoutNonspacingMarks(std::string_view text);

// Order by Unicode scalar values after canonical composition (NFC); canonically
// equivalent texts are equal. Returns <0, 0 or >0 like strcmp.
int compareCanonical(std::string_view a, std::string_view b);

// ---- Characters, letters and numbers, spaces without line ends ----

// The user-perceived characters (extended grapheme clusters) of the text, in order,
// as views into it: "e" followed by U+0301 is one character, and so is CR LF.
std::vector<std::string_view> characters(std::string_view text);

// Whether a character is a letter or a number: its first scalar has a general
// category of letter (L*) or number (N*). An empty text is neither.
bool isLetterOrNumber(std::string_view character);

// The pieces of the text between separators, in order, empty ones left out:
// "9::05" split at ':' gives "9" and "05".
inline std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  while (true) {
    const auto at = text.find(separator);
    const std::string_view piece = text.substr(0, at);
    if (!piece.empty()) pieces.push_back(piece);
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

// Whether a character is white space: its first scalar has the Unicode White_Space
// property (spaces, tabs, line breaks, no-break spaces). An empty text is not.
bool isWhiteSpace(std::string_view character);

// Removes white space but not line ends at both ends: the horizontal tab and the
// space separators (general category Zs).
std::string trimmedOfSpaces(std::string_view text);

}  // namespace sorrelby::Text
