// The search of every search field: words, case, accents, ligatures, inner starts
// only in ideographs and kana.

#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <clocale>
#include <string>
#include <vector>

#include "core/layout/ListSearch.h"

namespace sorrelby {
namespace list_search_test {

struct SearchCase {
  const char* name;
  const char* query;
  std::vector<std::string> candidates;
  bool matches;
};

TEST(ListSearch, Matches) {
  const SearchCase cases[] = {
      {"accent in the candidate", "helene", {"Hélène Dupré"}, true},
      {"accent in the query", "hélène", {"Helene"}, true},
      {"accents both ways, decomposed candidate", "dupre\u0301", {"DUPRE"}, true},
      {"case", "VACCIN", {"vaccin contre la grippe"}, true},
      {"oe ligature", "coeur", {"Cœur"}, true},
      {"oe ligature in the query", "Œuvre", {"chef-d'oeuvre"}, true},
      {"ae ligature", "aesop", {"Æsop"}, true},
      {"sharp s", "strasse", {"Straße"}, true},
      {"final sigma in the candidate", "οδοσ", {"ὁδός"}, true},
      {"final sigma in an upper-case query", "ΟΔΟΣ", {"οδοσ"}, true},
      {"prefix only in Latin", "ana", {"banana"}, false},
      {"prefix in Latin", "ban", {"banana"}, true},
      {"prefix only in Greek", "δος", {"ὁδός"}, false},
      {"prefix only in Cyrillic", "ова", {"Иванова"}, false},
      {"prefix in Cyrillic", "иван", {"ИВАНОВА"}, true},
      {"inner start in ideographs", "医院", {"総合医院"}, true},
      {"inner start in kana", "ラス", {"ガラス"}, true},
      {"inner start in hiragana", "がね", {"めがね"}, true},
      {"two words in two candidates", "marie vaccin", {"Vaccin grippe", "Marie Curie"}, true},
      {"a word found nowhere", "marie dentiste", {"Vaccin grippe", "Marie Curie"}, false},
      {"two query words in one candidate word", "den dent", {"Dentiste"}, true},
      {"a longer query word", "dentiste", {"dent"}, false},
      {"digits are word characters", "2024", {"2024-05-01"}, true},
      {"a vulgar fraction separates", "2", {"1½2"}, true},
      {"a blank query matches no candidates", " ,.!? ", {}, true},
      {"an empty query", "", {"anything"}, true},
      {"words against no candidates", "a", {}, false},
      {"words against an empty candidate", "a", {""}, false},
  };
  for (const SearchCase& c : cases) {
    EXPECT_EQ(ListSearch::matches(c.query, c.candidates), c.matches) << c.name;
  }
  EXPECT_TRUE(ListSearch::matches("helene", {std::string_view("x"), std::string_view("Hélène")}));
}

TEST(ListSearch, Blank) {
  for (const char* text : {"", "   ", "!?…-", "½", "\u0301", "\t\n"}) {
    EXPECT_TRUE(ListSearch::isBlank(text)) << text;
  }
  for (const char* text : {"a", " 1 ", "é", "医"}) {
    EXPECT_FALSE(ListSearch::isBlank(text)) << text;
  }
}

// The process's locale never changes the matching: under Turkish rules "I" would
// lower-case to a dotless ı.
TEST(ListSearch, IgnoresTheProcessLocale) {
  const icu::Locale before = icu::Locale::getDefault();
  const std::string cBefore = std::setlocale(LC_ALL, nullptr);
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  std::setlocale(LC_ALL, "tr_TR.UTF-8");  // where the system has it

  EXPECT_TRUE(ListSearch::matches("ISTANBUL", {std::string_view("istanbul")}));
  EXPECT_TRUE(ListSearch::matches("İzmir", {std::string_view("izmir")}));
  EXPECT_TRUE(ListSearch::matches("Iğdır", {std::string_view("iğdır")}));

  icu::Locale::setDefault(before, status);
  std::setlocale(LC_ALL, cBefore.c_str());
}

}  // namespace list_search_test
}  // namespace sorrelby
