#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <set>

#include <unicode/plurrule.h>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "tests/Sorrelby/formatting/UsedStringKeys.h"

namespace sorrelby {
namespace shipped_strings_test {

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
    // The singular form with a count is French's own: English puts no count other than 1 with 1.
    if (key.ends_with(singularSuffix)) continue;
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

// Every count a text shows goes through the plural forms of its language: a key whose
// English text counts days, weeks, things... is a count key, and each count key has its
// base form ({1}), its form for exactly one (no argument) and, in a language whose
// rules put 0 with 1 (French), its singular form with the count (".one").
TEST_F(ShippedStrings, EveryCountKeyHasItsPluralFormsInBothLanguages) {
  static const std::regex countedNoun(R"(\{1\} (days|weeks|months|years|things|contacts|events|items|other items)\b)");
  std::set<std::string> countKeys;
  for (const auto& [language, table] : tables_) {
    for (const auto& [key, text] : table) {
      for (const std::string_view suffix : {exactlyOneSuffix, singularSuffix}) {
        if (key.ends_with(suffix)) countKeys.insert(key.substr(0, key.size() - suffix.size()));
      }
    }
  }
  for (const auto& [key, text] : tables_.at("en")) {
    if (placeholders(text) == std::set<int>{1} && std::regex_search(text, countedNoun)) {
      EXPECT_TRUE(countKeys.contains(key)) << key << " counts without its plural forms: " << text;
    }
  }
  for (const auto& [language, table] : tables_) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(language.c_str()), status));
    ASSERT_TRUE(U_SUCCESS(status)) << language;
    const bool zeroIsOne = rules->select(0.0) == icu::UnicodeString(u"one");
    const auto placeholdersOf = [&table](const std::string& key) -> std::optional<std::set<int>> {
      const auto found = table.find(key);
      if (found == table.end()) return std::nullopt;
      return placeholders(found->second);
    };
    for (const auto& key : countKeys) {
      EXPECT_EQ(placeholdersOf(key), std::set<int>{1}) << key << " in " << language;
      EXPECT_EQ(placeholdersOf(key + std::string(exactlyOneSuffix)), std::set<int>{}) << key << " in " << language;
      const auto singular = placeholdersOf(key + std::string(singularSuffix));
      if (zeroIsOne || singular) {
        EXPECT_EQ(singular, std::set<int>{1}) << key << ".one in " << language;
      }
    }
  }
}

TEST_F(ShippedStrings, FrenchTextsCarryTheirNoBreakSpaces) {
  const NonBreakingSpaces& french = nonBreakingSpacesByLanguage().at("fr");
  for (const auto& [key, text] : tables_.at("fr")) EXPECT_EQ(french.spaced(text), text) << key;
}

}  // namespace shipped_strings_test
}  // namespace sorrelby
