#pragma once
// Localized texts: a key looked up in the main bundle's string table for the
// language the program runs in, and the three ways of turning it into a text.
//
// A table text takes its arguments by position: "{1}" ... "{9}" stand for the first
// to the ninth argument. It is never a printf format: every other character is kept
// as it is, an argument is put in once (a "{2}" inside an argument stays "{2}"),
// extra arguments are ignored, and a placeholder with no argument becomes empty.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/locid.h>

#include "core/values/DataText.h"

namespace sorrelby {

// The suffix of the key a count of exactly one reads: "rhythm.years.exactlyOne".
inline constexpr std::string_view exactlyOneSuffix = ".exactlyOne";
// The suffix of the key another count the language's plural rules put with 1 reads,
// with the count as its argument: French "{1} jour" for 0 ("rhythm.days.one").
inline constexpr std::string_view singularSuffix = ".one";

// The table text with its placeholders filled.
std::string fillPlaceholders(std::string_view text, std::span<const std::string_view> arguments);

// The trailing-period rule: for each argument that ends with ".", in argument order,
// every occurrence of that argument followed by "." in the text loses that ".". A title
// "Dr." put before the message's own full stop so ends with one full stop; the same
// pair anywhere else in the text (in another argument too) also loses one.
std::string withoutDoubledPeriods(std::string text, std::span<const std::string_view> arguments);

// The number as the locale writes it (its digits, grouping and minus sign).
std::string formatInteger(std::int64_t number, const icu::Locale& locale);

// Plain lookup: the text of the key; the key itself when the table lacks it.
std::string localizedString(std::string_view key);

// Count lookup: a count of 1 reads key + ".exactlyOne", which takes no argument; another
// count the formatting locale's plural rules class with 1 (French 0) reads key + ".one"
// when the table has it; every other count (negative ones too) fills the key's text.
// The count is written in the formatting locale.
std::string localizedCount(std::string_view key, std::int64_t count);

// Message lookup: the key's text filled with the arguments, then the trailing-period rule.
std::string localizedFormat(std::string_view key, std::initializer_list<std::string_view> arguments);
std::string localizedFormat(std::string_view key, std::span<const std::string_view> arguments);
// The message lookup over owned texts, as readers that take a text function call it.
std::string localizedWith(std::string_view key, const std::vector<std::string>& arguments);
// The message lookup with three texts.
std::string formatLocalizedMessage(std::string_view key, std::string_view first, std::string_view second,
                                   std::string_view third);

// The no-break-space rule of each language for the texts of the resource files,
// handed to DataText::text: one entry, French, whose spaces before ":;?!»" and
// after "«" become no-break spaces.
const DataText::SpacingTable& nonBreakingSpacesByLanguage();

}  // namespace sorrelby
