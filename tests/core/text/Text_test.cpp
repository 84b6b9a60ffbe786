#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/text/Text.h"

namespace sorrelby {
namespace text_test {

std::string utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::u16string utf16Of(const std::u32string& scalars) {
  std::u16string out;
  for (char32_t c : scalars) {
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

int sign(int x) { return (x > 0) - (x < 0); }

TEST(TextUTF16Order, WorkedCases) {
  struct Case {
    std::string a, b;
    int order;
  };
  const Case cases[] = {
      {"", "", 0},
      {"", "a", -1},
      {"B", "a", -1},
      {"a", "a1", -1},
      {"a1", "ab", -1},
      {"a", "\xC3\xA9", -1},                    // U+00E9
      {"\xF0\x9F\x98\x80", "\xEF\xBC\xA1", -1},  // U+1F600 (D83D DE00) before U+FF21
      {"\xED\x9F\xBF", "\xF0\x90\x80\x80", -1},  // U+D7FF before U+10000
      {"\xF4\x8F\xBF\xBF", "\xEE\x80\x80", -1},  // U+10FFFF before U+E000
      {"x\xF0\x9F\x98\x80", "x\xF0\x9F\x98\x81", -1},
      {"e\xCC\x81", "\xC3\xA9", -1},  // no normalisation: "e" + U+0301 is not "é"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(Text::compareUTF16(c.a, c.b)), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(sign(Text::compareUTF16(c.b, c.a)), -c.order) << c.b << " / " << c.a;
  }
}

TEST(TextUTF16Order, AgreesWithComparingUTF16Units) {
  // Scalars around every boundary where UTF-8 and UTF-16 orders could part.
  const char32_t pool[] = {0x00,    0x41,    0x61,    0x7F,    0x80,     0xE9,     0x7FF,  0x800,
                           0xD7FF,  0xE000,  0xFB01,  0xFF21,  0xFFFF,   0x10000,  0x1F600, 0x1F601,
                           0x10FFFF, 0x301,  0x20AC,  0xFFFD,  0x2FFFF,  0xFEFF};
  std::mt19937 random(20240501);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
  std::uniform_int_distribution<int> length(0, 4);
  std::vector<std::u32string> texts;
  for (int i = 0; i < 400; ++i) {
    std::u32string t;
    for (int n = length(random); n > 0; --n) t += pool[pick(random)];
    texts.push_back(t);
  }
  for (const auto& x : texts) {
    for (const auto& y : texts) {
      std::string a, b;
      for (char32_t c : x) a += utf8Of(c);
      for (char32_t c : y) b += utf8Of(c);
      const int expected = sign(utf16Of(x).compare(utf16Of(y)));
      ASSERT_EQ(sign(Text::compareUTF16(a, b)), expected) << a << " / " << b;
    }
  }
}

TEST(TextUTF8, WellFormedness) {
  for (const std::string ok : {"", "plain", "\xC3\xA9", "\xED\x9F\xBF", "\xEE\x80\x80", "\xF0\x90\x80\x80",
                               "\xF4\x8F\xBF\xBF", "\xEF\xBB\xBF"}) {
    EXPECT_TRUE(Text::isValidUTF8(ok)) << ok;
  }
  for (const std::string bad : {"\x80", "\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF",
                                "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\xC3", "a\xE2\x82", "\xC3(",
                                "\xF0\x9F\x98"}) {
    EXPECT_FALSE(Text::isValidUTF8(bad)) << bad;
  }
  EXPECT_EQ(Text::replacingInvalidUTF8("ok \xC3\xA9"), "ok \xC3\xA9");
  // One U+FFFD per maximal ill-formed subsequence.
  EXPECT_EQ(Text::replacingInvalidUTF8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(Text::replacingInvalidUTF8("\xE2\x82" "x"), "\xEF\xBF\xBD" "x");
  EXPECT_EQ(Text::replacingInvalidUTF8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextCanonicalEquivalence, ComposedAndDecomposedAreOneText) {
  const std::string composed = "\xC3\x89lodie";   // "Élodie" with U+00C9
  const std::string decomposed = "E\xCC\x81lodie";  // E + U+0301
  EXPECT_EQ(Text::nfc(decomposed), composed);
  EXPECT_EQ(Text::nfd(composed), decomposed);
  EXPECT_TRUE(Text::canonicallyEqual(composed, decomposed));
  EXPECT_EQ(Text::canonicalHash(composed), Text::canonicalHash(decomposed));
  EXPECT_FALSE(Text::canonicallyEqual(composed, "Elodie"));
  EXPECT_FALSE(Text::canonicallyEqual("a", "A"));

  // Singletons: U+212A KELVIN SIGN is "K", U+212B ANGSTROM SIGN is "Å".
  EXPECT_TRUE(Text::canonicallyEqual("\xE2\x84\xAA", "K"));
  EXPECT_EQ(Text::canonicalHash("\xE2\x84\xAA"), Text::canonicalHash("K"));
  EXPECT_TRUE(Text::canonicallyEqual("\xE2\x84\xAB", "A\xCC\x8A"));
  // Marks in another order that is canonically the same: q + dot below + dot above.
  EXPECT_TRUE(Text::canonicallyEqual("q\xCC\xA3\xCC\x87", "q\xCC\x87\xCC\xA3"));
  // Compatibility forms are different texts: "ﬁ" is not "fi".
  EXPECT_FALSE(Text::canonicallyEqual("\xEF\xAC\x81", "fi"));
}

TEST(TextBasics, TrimFoldCaseAndCount) {
  EXPECT_EQ(Text::trimmed(" \t\n\xC2\xA0" "a b\r\n\xE2\x80\xA8"), "a b");
  EXPECT_EQ(Text::trimmed("   "), "");
  EXPECT_EQ(Text::folded("\xC3\x89LODIE"), "elodie");
  EXPECT_EQ(Text::folded("E\xCC\x81lodie"), "elodie");
  EXPECT_EQ(Text::folded("Stra\xC3\x9F" "e"), "strasse");
  EXPECT_EQ(Text::lowercased("TITRE \xC3\x89T\xC3\x89", "fr"), "titre \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(Text::lowercased("I", "tr"), "\xC4\xB1");  // dotless i
  // "" is the root locale: a final capital sigma lowers to final sigma, a dotted capital I to i + dot above.
  EXPECT_EQ(Text::lowercased("I \xCE\x9F\xCE\xA3 \xC4\xB0", ""), "i \xCE\xBF\xCF\x82 i\xCC\x87");
  // A bad byte reads as U+FFFD, in lowering and in decomposing.
  EXPECT_EQ(Text::lowercased("\xC3\x89\xFF", ""), "\xC3\xA9\xEF\xBF\xBD");
  EXPECT_EQ(Text::nfd("\xC3\xA9\xFF"), "e\xCC\x81\xEF\xBF\xBD");
  EXPECT_EQ(Text::uppercased("\xC3\xA9t\xC3\xA9", "fr"), "\xC3\x89T\xC3\x89");
  EXPECT_EQ(Text::characterCount("e\xCC\x81t\xC3\xA9"), 3u);
  EXPECT_EQ(Text::characterCount("\xF0\x9F\x98\x80!"), 2u);
}

TEST(TextLocalizedOrder, NumbersByValueLettersByLocale) {
  auto sorted = [](std::vector<std::string> titles, std::string_view locale) {
    std::stable_sort(titles.begin(), titles.end(), [&](const std::string& a, const std::string& b) {
      return Text::localizedStandardCompare(a, b, locale) < 0;
    });
    return titles;
  };
  // Digits by value, letters before case, accents after the base letter: not byte order.
  EXPECT_EQ(sorted({"Work 10", "work 2", "Work 9", "\xC3\x89" "cole", "ecole", "Famille", "agenda"}, "fr_FR"),
            (std::vector<std::string>{"agenda", "ecole", "\xC3\x89" "cole", "Famille", "work 2", "Work 9", "Work 10"}));
  // The locale decides: in Swedish "\xC3\xB6" comes after "z", in German beside "o".
  EXPECT_EQ(sorted({"\xC3\xB6l", "zoo", "ol"}, "sv"), (std::vector<std::string>{"ol", "zoo", "\xC3\xB6l"}));
  EXPECT_EQ(sorted({"\xC3\xB6l", "zoo", "ol"}, "de"), (std::vector<std::string>{"ol", "\xC3\xB6l", "zoo"}));
  EXPECT_EQ(Text::localizedStandardCompare("Work", "Work", ""), 0);
  EXPECT_EQ(Text::localizedStandardCompare("e\xCC\x81", "\xC3\xA9", "fr"), 0);
  EXPECT_NE(Text::localizedStandardCompare("\xFF", "a", "fr"), 0);
}

TEST(TextCharacters, WhiteSpaceByFirstScalar) {
  // Unicode White_Space: spaces, tabs, line breaks, no-break spaces; one cluster as a whole.
  for (const char* c : {" ", "\t", "\n", "\r\n", "\xC2\xA0", "\xE2\x80\xA8", "\xE3\x80\x80", " \xCC\x81"}) {
    EXPECT_TRUE(Text::isWhiteSpace(c)) << c;
  }
  // The zero-width space and the word joiner are format characters, not white space.
  for (const char* c : {"", "a", "-", "_", "\xE2\x80\x8B", "\xE2\x81\xA0", "\xFF"}) {
    EXPECT_FALSE(Text::isWhiteSpace(c)) << c;
  }
}

TEST(TextBasics, GeneralCategories) {
  using C = Text::GeneralCategory;
  const std::pair<char32_t, C> cases[] = {
      {U'A', C::uppercaseLetter},     {U'\u00E9', C::lowercaseLetter},  {U'\u01C5', C::titlecaseLetter},
      {U'\u02B0', C::modifierLetter}, {U'\u533B', C::otherLetter},      {U'\u0301', C::nonspacingMark},
      {U'\u0903', C::spacingMark},    {U'\u20DD', C::enclosingMark},    {U'7', C::decimalNumber},
      {U'\u2163', C::letterNumber},   {U'\u00BD', C::otherNumber},      {U'_', C::connectorPunctuation},
      {U'-', C::dashPunctuation},     {U'(', C::openPunctuation},       {U')', C::closePunctuation},
      {U'\u00AB', C::initialPunctuation}, {U'\u00BB', C::finalPunctuation}, {U'!', C::otherPunctuation},
      {U'+', C::mathSymbol},          {U'\u20AC', C::currencySymbol},   {U'^', C::modifierSymbol},
      {U'\u00A9', C::otherSymbol},    {U' ', C::spaceSeparator},        {U'\u2028', C::lineSeparator},
      {U'\u2029', C::paragraphSeparator}, {U'\n', C::control},          {U'\u200B', C::format},
      {0xD800, C::surrogate},         {U'\uE000', C::privateUse},       {0x0378, C::unassigned},
      {0x110000, C::unassigned},
  };
  for (const auto& [scalar, category] : cases) {
    EXPECT_EQ(Text::generalCategory(scalar), category) << static_cast<std::uint32_t>(scalar);
  }
}

}  // namespace text_test
}  // namespace sorrelby
