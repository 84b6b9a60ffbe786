#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/DataText.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace data_text_test {

const NonBreakingSpaces french{":;?!\u00BB", "\u00AB"};
const DataText::SpacingTable spacing{{"fr", french}};
constexpr const char* nbsp = "\u00A0";

TEST(NonBreakingSpaces, FrenchSpacing) {
  struct Row { std::string input; std::string expected; };
  const Row rows[] = {
      {"Bravo !", std::string("Bravo") + nbsp + "!"},
      {"Note : ceci", std::string("Note") + nbsp + ": ceci"},  // the space after the colon stays
      {"Il dit \u00AB oui \u00BB.", std::string("Il dit \u00AB") + nbsp + "oui" + nbsp + "\u00BB."},
      {"Quoi  ?", std::string("Quoi ") + nbsp + "?"},  // only the space touching the mark
      {" !", std::string(nbsp) + "!"},
      {"fin \u00AB ", std::string("fin \u00AB") + nbsp},
      {"a ; b ? c : d", std::string("a") + nbsp + "; b" + nbsp + "? c" + nbsp + ": d"},
      {"\u00AB !", std::string("\u00AB") + nbsp + "!"},  // one space both after and before a mark
      {"a!b", "a!b"},
      {"a\t!", "a\t!"},
      {"a\n!", "a\n!"},
      {std::string("a") + nbsp + "!", std::string("a") + nbsp + "!"},
      {"\u00E9t\u00E9 !", std::string("\u00E9t\u00E9") + nbsp + "!"},  // scalars, not bytes, are the neighbours
      {"", ""},
      {" ", " "},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(french.spaced(row.input), row.expected) << row.input;
  }
}

TEST(NonBreakingSpaces, EmptyRuleChangesNothing) {
  const NonBreakingSpaces none{"", ""};
  EXPECT_EQ(none.spaced("Bravo ! \u00AB oui \u00BB"), "Bravo ! \u00AB oui \u00BB");
}

TEST(NonBreakingSpaces, ReadsBothMembersFromJSON) {
  JSONObject object{{"before", JSONValue("!?")}, {"after", JSONValue("\u00AB")}};
  EXPECT_EQ(decodeAs<NonBreakingSpaces>(JSONValue(object)), (NonBreakingSpaces{"!?", "\u00AB"}));

  object.erase("after");
  EXPECT_THROW(decodeAs<NonBreakingSpaces>(JSONValue(object)), DecodingError);
  EXPECT_THROW(decodeAs<NonBreakingSpaces>(JSONValue("!?")), DecodingError);
}

TEST(DataText, LanguageChoice) {
  struct Row {
    const char* name;
    DataText::Table table;
    std::string asked;
    std::vector<std::string> country;
    std::string expected;
  };
  const Row rows[] = {
      {"asked language, spaced by its rule", {{"fr", "Bravo !"}, {"en", "Well done!"}}, "fr", {}, std::string("Bravo") + nbsp + "!"},
      {"asked language without rule", {{"fr", "Bravo !"}, {"en", "Well done !"}}, "en", {}, "Well done !"},
      {"country language, its own rule", {{"en", "Hi !"}, {"fr", "Salut !"}}, "de", {"en"}, "Hi !"},
      {"country languages in order", {{"it", "Ciao"}, {"en", "Hi"}}, "de", {"es", "it", "en"}, "Ciao"},
      {"source language last", {{"fr", "Salut !"}}, "de", {}, std::string("Salut") + nbsp + "!"},
      {"region is another key: via the country", {{"fr", "Salut !"}, {"en", "Hi"}}, "fr-CA", {"fr"}, std::string("Salut") + nbsp + "!"},
      {"region is another key: via the source", {{"fr", "Salut"}, {"en", "Hi"}}, "fr-CA", {"en"}, "Hi"},
      {"case matters", {{"FR", "Salut"}, {"en", "Hi"}}, "FR", {}, "Salut"},
      {"none fits", {{"en", "Hi"}}, "de", {"it"}, ""},
      {"empty table", {}, "fr", {"fr"}, ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(DataText::text(row.table, row.asked, row.country, spacing), row.expected) << row.name;
  }
}

TEST(DataText, LanguageOfAnyTable) {
  const std::map<std::string, int> table{{"en", 1}, {"fr", 2}};
  EXPECT_EQ(DataText::language(table, "en", {}), "en");
  EXPECT_EQ(DataText::language(table, "de", {"xx", "en"}), "en");
  EXPECT_EQ(DataText::language(table, "de", {}), "fr");
  EXPECT_EQ(DataText::language(std::map<std::string, int>{{"en", 1}}, "de", {"it"}), std::nullopt);
  EXPECT_EQ(DataText::language(std::map<std::string, int>{}, "fr", {"fr"}), std::nullopt);
}

TEST(DataText, ParagraphsTakeTheChosenLanguagesSpacing) {
  const DataText::ParagraphTable table{{"fr", {"Un : deux", "Trois ?"}}, {"en", {"One: two", "Three ?"}}};
  EXPECT_EQ(DataText::paragraphs(table, "de", {}, spacing),
            (std::vector<std::string>{std::string("Un") + nbsp + ": deux", std::string("Trois") + nbsp + "?"}));
  EXPECT_EQ(DataText::paragraphs(table, "en", {}, spacing), (std::vector<std::string>{"One: two", "Three ?"}));
  EXPECT_EQ(DataText::paragraphs(table, "de", {}, {}), (std::vector<std::string>{"Un : deux", "Trois ?"}));
  EXPECT_TRUE(DataText::paragraphs({}, "fr", {"fr"}, spacing).empty());
  EXPECT_TRUE(DataText::paragraphs({{"en", {"x"}}}, "de", {}, spacing).empty());
}

}  // namespace data_text_test
}  // namespace sorrelby
