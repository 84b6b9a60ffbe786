// The language chosen for the program alone, the language the environment would
// pick, the names of languages, and the relaunch's refusal of a program file that
// cannot be started.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdlib>

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/model/AppLanguageOverride.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace app_language_override_test {

TEST(AppLanguageOverride, WrittenReadBackAndRemoved) {
  MemoryUserDefaults defaults;
  setAppLanguageOverride(defaults, "de");
  EXPECT_EQ(readAppLanguageOverride(defaults), "de");
  EXPECT_EQ(defaults.persistentValue(UserDefaults::languagesKey),
            DefaultsValue(DefaultsValue::List{DefaultsValue("de")}));

  setAppLanguageOverride(defaults, std::nullopt);
  EXPECT_EQ(defaults.persistentValue(UserDefaults::languagesKey), std::nullopt);
  EXPECT_EQ(readAppLanguageOverride(defaults), std::nullopt);

  // What another program or an old version may have left there.
  defaults.set(UserDefaults::languagesKey, "de");
  EXPECT_EQ(readAppLanguageOverride(defaults), std::nullopt);
  defaults.set(UserDefaults::languagesKey, DefaultsValue::List{});
  EXPECT_EQ(readAppLanguageOverride(defaults), std::nullopt);
}

TEST(AppLanguageOverride, SystemLanguageIsTheFirstOfTheUsersThatTheProgramHas) {
  const std::vector<std::string> app = {"en", "fr"};
  struct Case {
    std::vector<std::string> user;
    const char* expected;
  };
  const Case cases[] = {
      {{"de", "it"}, "fr"},  // none matches: the running language
      {{"de", "en_GB.UTF-8", "fr"}, "en"},
      {{"fr-CA"}, "fr"},
      {{}, "fr"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolveSystemLanguage(c.user, app, "fr"), c.expected) << c.user.size();
  }
  // LANGUAGE "de:it" through the environment's own reading.
  const auto user = environmentLanguages([](std::string_view name) -> std::optional<std::string> {
    if (name == "LANGUAGE") return "de:it";
    return std::nullopt;
  });
  EXPECT_EQ(resolveSystemLanguage(user, app, "en"), "en");
}

// Sets the locale variables for one test and puts them back afterwards.
class LocaleEnvironment {
 public:
  explicit LocaleEnvironment(const char* language) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("LANGUAGE", language, 1);
    // LANGUAGE is read only outside the C locale.
    ::setenv("LANG", "de_DE.UTF-8", 1);
  }
  ~LocaleEnvironment() {
    for (std::size_t i = 0; i < std::size(names); ++i) {
      if (saved_[i]) {
        ::setenv(names[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(names[i]);
      }
    }
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

 private:
  static constexpr const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST(AppLanguageOverride, SystemLanguageFromTheEnvironment) {
  const auto tables = std::make_shared<MemoryBundle>(
      std::map<std::string, std::string>{{"strings/en.json", "{}"}, {"strings/fr.json", "{}"}});
  {
    const LocaleEnvironment environment("de:it");
    const MainBundleScope main(tables, "en");
    ASSERT_EQ(resolveAppLanguage(), "en");
    EXPECT_EQ(resolveSystemLanguage(), "en");  // the running language, not the fallback
  }
  {
    const LocaleEnvironment environment("de:fr_BE:en");
    const MainBundleScope main(tables, "en");
    EXPECT_EQ(resolveSystemLanguage(), "fr");
  }
}

TEST(AppLanguageOverride, LanguageNamesInTheirOwnLanguage) {
  icu::UnicodeString french;
  icu::Locale("fr").getDisplayName(icu::Locale("fr"), french);
  std::string expected;
  french.toUTF8String(expected);
  ASSERT_EQ(expected, "français");
  EXPECT_EQ(languageDisplayName("fr"), "Français");
  EXPECT_EQ(languageDisplayName("xx"), "Xx");
  EXPECT_EQ(languageDisplayName("en"), "English");
}

TEST(Relaunch, AProgramFileThatCannotBeStartedQuitsNothing) {
  TempFolder folder;
  const auto notRunnable = folder.path() / "sorrelby";
  std::ofstream(notRunnable) << "#!/bin/sh\n";
  ::chmod(notRunnable.c_str(), 0644);

  for (const auto& program : {folder.path() / "missing", folder.path(), notRunnable}) {
    int quits = 0;
    EXPECT_FALSE(relaunchApp(Relaunch{program, {"sorrelby"}}, [&] {
      ++quits;
      return true;
    })) << program;
    EXPECT_EQ(quits, 0) << program;
    EXPECT_EQ(takePendingRelaunch(), std::nullopt);
  }
}

TEST(Relaunch, NotedOnlyWhenTheQuitGoesAhead) {
  const Relaunch again{currentProgramFile(), {"sorrelby", "-today", "2026-01-05"}};
  ASSERT_EQ(programFileProblem(again.program), std::nullopt);

  EXPECT_FALSE(relaunchApp(again, [] { return false; }));  // the book could not be written
  EXPECT_EQ(takePendingRelaunch(), std::nullopt);

  int quits = 0;
  EXPECT_TRUE(relaunchApp(again, [&] {
    ++quits;
    return true;
  }));
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(takePendingRelaunch(), again);
  EXPECT_EQ(takePendingRelaunch(), std::nullopt);

  // The program went missing after the quit: execv fails and the caller ends the run.
  TempFolder folder;
  execRelaunch(Relaunch{folder.path() / "gone", {"sorrelby"}});
}

}  // namespace app_language_override_test
}  // namespace sorrelby
