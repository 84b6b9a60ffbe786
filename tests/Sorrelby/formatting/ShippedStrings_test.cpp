#include <gtest/gtest.h>

#include <set>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "tests/Sorrelby/formatting/UsedStringKeys.h"

namespace sorrelby {
namespace {

// The placeholders a text takes: "{2} and {1}" takes {1, 2}.
std::set<int> placeholders(std::string_view text) {
  std::set<int> found;
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') found.insert(text[i + 1] - '0');
  }
  return found;
}

std::set<int> firstPlaceholders(int count) {
  std::set<int> all;
  for (int i = 1; i <= count; ++i) all.insert(i);
  return all;
}

class ShippedStrings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const FolderBundle bundle(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources");
    languages_ = bundle.localizations();
    for (const auto& language : languages_) tables_[language] = bundle.stringTable(language).value();
  }
  static std::vector<std::string> languages_;
  static std::map<std::string, StringTable> tables_;
};

std::vector<std::string> ShippedStrings::languages_;
std::map<std::string, StringTable> ShippedStrings::tables_;

TEST_F(ShippedStrings, FrenchAndEnglish) { EXPECT_EQ(languages_, (std::vector<std::string>{"en", "fr"})); }

TEST_F(ShippedStrings, BothTablesHoldTheSameKeysWithTheSamePlaceholders) {
  const StringTable& french = tables_.at("fr");
  const StringTable& english = tables_.at("en");
  for (const auto& [key, text] : french) {
    const auto other = english.find(key);
    if (other == english.end()) {
      ADD_FAILURE() << key << " is missing in English";
      continue;
    }
    EXPECT_EQ(placeholders(text), placeholders(other->second)) << key;
  }
  for (const auto& [key, text] : english) EXPECT_TRUE(french.contains(key)) << key << " is missing in French";
}

TEST_F(ShippedStrings, EveryKeyTheCodeUsesIsThereWithItsArguments) {
  for (const auto& [language, table] : tables_) {
    const auto textOf = [&table](std::string_view key) -> const std::string* {
      const auto found = table.find(key);
      return found == table.end() ? nullptr : &found->second;
    };
    for (const auto& used : usedStringKeys) {
      const std::string* text = textOf(used.key);
      if (text == nullptr) {
        ADD_FAILURE() << used.key << " is missing in " << language;
        continue;
      }
      EXPECT_EQ(placeholders(*text), firstPlaceholders(used.arguments)) << used.key << " in " << language;
      if (used.kind != UsedStringKey::Kind::count) continue;
      const std::string twin = std::string(used.key) + std::string(exactlyOneSuffix);
      const std::string* one = textOf(twin);
      if (one == nullptr) {
        ADD_FAILURE() << twin << " is missing in " << language;
        continue;
      }
      EXPECT_EQ(placeholders(*one), std::set<int>{}) << twin << " in " << language;
    }
  }
}

TEST_F(ShippedStrings, FrenchTextsCarryTheirNoBreakSpaces) {
  const NonBreakingSpaces& french = nonBreakingSpacesByLanguage().at("fr");
  for (const auto& [key, text] : tables_.at("fr")) EXPECT_EQ(french.spaced(text), text) << key;
}

}  // namespace
}  // namespace sorrelby
