#include <gtest/gtest.h>

#include <map>

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/Localized.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/support/MemoryUserDefaults.h"

namespace sorrelby {
namespace app_language_test {

std::vector<std::string> languagesOf(std::map<std::string, std::string> environment) {
  return environmentLanguages([&environment](std::string_view name) -> std::optional<std::string> {
    const auto found = environment.find(std::string(name));
    if (found == environment.end()) return std::nullopt;
    return found->second;
  });
}

const std::vector<std::string> shipped = {"en", "fr"};

TEST(AppLanguage, TheOverrideIsTheFirstStoredTextOfTheProgramsOwnList) {
  struct Case {
    std::optional<DefaultsValue> stored;
    std::vector<std::string> arguments;
    std::optional<std::string> override;
  };
  const Case cases[] = {
      {DefaultsValue::List{"en", "fr"}, {}, "en"},
      {DefaultsValue::List{"fr-CA"}, {"-AppleLanguages", R"(["en"])"}, "fr-CA"},  // a launch argument is no choice
      {std::nullopt, {"-AppleLanguages", R"(["en"])"}, std::nullopt},
      {DefaultsValue::List{}, {}, std::nullopt},
      {DefaultsValue::List{"en", 3}, {}, std::nullopt},
      {DefaultsValue("en"), {}, std::nullopt},
      {std::nullopt, {}, std::nullopt},  // the user's languages stand behind the key, and are no choice
  };
  for (const Case& row : cases) {
    MemoryUserDefaults defaults(row.arguments, {"de-DE"});
    if (row.stored) defaults.set(UserDefaults::languagesKey, *row.stored);
    EXPECT_EQ(readAppLanguageOverride(defaults), row.override)
        << (row.stored ? row.stored->storedText().value_or("?") : "nothing");
  }
}

TEST(AppLanguage, EnvironmentLanguagesAsTheCLibraryReadsThem) {
  using Languages = std::vector<std::string>;
  EXPECT_EQ(languagesOf({{"LANGUAGE", "de:C:en::"}, {"LC_MESSAGES", "nl_NL"}, {"LANG", "fr_FR.UTF-8"}}),
            (Languages{"de", "en", "nl_NL"}));
  EXPECT_EQ(languagesOf({{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "POSIX"}}), Languages{"en_GB.UTF-8"});
  EXPECT_EQ(languagesOf({{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}), Languages{"de_DE.UTF-8"});
  // The C locale is English, whatever LANGUAGE says.
  for (const char* posix : {"C", "C.UTF-8", "POSIX"}) {
    EXPECT_EQ(languagesOf({{"LANG", posix}, {"LANGUAGE", "fr"}}), Languages{"en"}) << posix;
    EXPECT_EQ(resolveAppLanguage(shipped, std::nullopt, languagesOf({{"LANG", posix}})), "en") << posix;
  }
  EXPECT_EQ(languagesOf({{"LC_MESSAGES", "C"}, {"LANG", "fr_FR.UTF-8"}}), Languages{"en"});
  EXPECT_EQ(languagesOf({}), Languages{"en"});
}

TEST(AppLanguage, Resolution) {
  struct Case {
    const char* what;
    std::vector<std::string> tables;
    std::optional<std::string> override;
    std::map<std::string, std::string> environment;
    const char* expected;
  };
  const Case cases[] = {
      {"an override among the tables", shipped, "en", {{"LANG", "fr_FR.UTF-8"}}, "en"},
      {"an override without a table", shipped, "de", {{"LANG", "en_US.UTF-8"}}, "en"},
      {"LANGUAGE before LANG, its unknown entries skipped", shipped, {}, {{"LANGUAGE", "de:en"}, {"LANG", "fr_FR"}},
       "en"},
      {"a region and charset of a table's language", shipped, {}, {{"LC_ALL", "en_AU.UTF-8@euro"}}, "en"},
      {"a table with a region", {"fr", "pt-BR"}, {}, {{"LANG", "pt_PT.UTF-8"}}, "pt-BR"},
      {"nothing matching", shipped, {}, {{"LANG", "de_DE.UTF-8"}}, "fr"},
      {"nothing matching and no French table", {"de", "en"}, {}, {{"LANG", "it_IT"}}, "de"},
      {"no table at all", {}, "en", {{"LANG", "en_US"}}, "fr"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveAppLanguage(c.tables, c.override, languagesOf(c.environment)), c.expected) << c.what;
  }
}

TEST(AppLanguage, TheMainBundleRunsInItsSettledLanguage) {
  auto bundle = std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
      {"strings/Base.json", "{}"},
      {"strings/en.json", R"({"edit.menu": "Edit"})"},
      {"strings/fr.json", R"({"edit.menu": "Modifier"})"},
  });
  EXPECT_EQ(listAppLanguages(*bundle), shipped);
  {
    MainBundleScope main(bundle, "en");
    EXPECT_EQ(listAppLanguages(), shipped);
    EXPECT_EQ(resolveAppLanguage(), "en");
    EXPECT_EQ(localizedString("edit.menu"), "Edit");
  }
  {
    MainBundleScope main(bundle, "fr");
    EXPECT_EQ(localizedString("edit.menu"), "Modifier");
  }
  EXPECT_EQ(listAppLanguages(), std::vector<std::string>{});
  EXPECT_EQ(resolveAppLanguage(), "fr");
  EXPECT_EQ(localizedString("edit.menu"), "edit.menu");
}

TEST(AppLanguage, FormattingLocaleFollowsTheRunningLanguage) {
  auto bundle = std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
      {"strings/en.json", "{}"}, {"strings/fr.json", "{}"}});
  MainBundleScope main(bundle, "en");
  EXPECT_STREQ(formattingLocale().getLanguage(), "en");
  {
    LocaleScope pinned("fr_CA");
    EXPECT_STREQ(formattingLocale().getName(), "fr_CA");
  }
  EXPECT_STREQ(formattingLocale().getLanguage(), "en");
}

}  // namespace app_language_test
}  // namespace sorrelby
