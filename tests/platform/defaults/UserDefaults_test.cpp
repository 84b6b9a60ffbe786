// User defaults in their INI file: every kind read back by a second instance as
// itself, typed reads that never coerce, launch arguments that shadow and are never
// written, an unreadable, oversized or non-regular file set aside, files for the
// user alone, a failed write reported, a value no text can hold refused, and the
// user's languages from the locale environment.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/defaults/SettingsUserDefaults.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace user_defaults_test {

using Data = DefaultsValue::Data;
using List = DefaultsValue::List;
using Dictionary = DefaultsValue::Dictionary;

SettingsUserDefaults::Options withArguments(std::vector<std::string> arguments) {
  SettingsUserDefaults::Options options;
  options.launchArguments = std::move(arguments);
  options.languages = {};
  return options;
}

TEST(SettingsUserDefaults, EveryKindIsReadBackAsItselfByASecondInstance) {
  TempFolder folder;
  const auto file = folder.path() / "Sorrelby" / "Sorrelby.ini";
  const std::map<std::string, DefaultsValue> values = {
      {"bool", true},
      {"text that reads like a Boolean", "true"},
      {"text that reads like a number", "3"},
      {"text with commas, quotes and an @", "@a, \"b\"; c=d\n"},
      {"integer", std::int64_t{1} << 62},  // beyond a double's exact integers
      {"negative integer", -7},
      {"whole floating-point", 3.0},
      {"floating-point", -0.1},
      {"data with NUL bytes", Data{std::string("\0\xff\0", 3)}},
      {"empty data", Data{}},
      {"empty list", List{}},
      {"list of kinds", List{"a", 1, 1.5, false, Data{"x"}}},
      {"dictionary", Dictionary{{"nested", Dictionary{{"k", List{"v"}}}}, {"n", 2}}},
      {"cloud.api.example.org:8443", "a key with a port"},
  };
  {
    SettingsUserDefaults defaults(file, withArguments({}));
    for (const auto& [key, value] : values) EXPECT_TRUE(defaults.set(key, value)) << key;
  }
  SettingsUserDefaults again(file, withArguments({}));
  for (const auto& [key, value] : values) {
    EXPECT_EQ(again.persistentValue(key), value) << key;
    EXPECT_EQ(again.value(key), value) << key;
  }
  EXPECT_EQ(again.string("text that reads like a Boolean"), "true");
  EXPECT_EQ(again.boolValue("text that reads like a Boolean"), std::nullopt);
  EXPECT_EQ(again.data("data with NUL bytes"), std::string("\0\xff\0", 3));
  EXPECT_EQ(again.stringArray("empty list"), std::vector<std::string>{});
  EXPECT_NE(readFile(file).find(R"({\"bool\":true})"), std::string::npos) << readFile(file);

  EXPECT_TRUE(again.remove("bool"));
  EXPECT_EQ(SettingsUserDefaults(file, withArguments({})).value("bool"), std::nullopt);
}

TEST(UserDefaults, TypedReadsGiveOnlyTheirOwnKind) {
  MemoryUserDefaults defaults;
  defaults.set("text", "1");
  defaults.set("integer", 3);
  defaults.set("double", 3.0);
  defaults.set("bool", false);
  defaults.set("mixed list", List{"a", 2});
  defaults.set("texts", List{"b", "a"});
  defaults.set("dictionary", Dictionary{{"k", "v"}});
  defaults.set("data", Data{"bytes"});

  EXPECT_EQ(defaults.integer("integer"), 3);
  EXPECT_EQ(defaults.doubleValue("double"), 3.0);
  EXPECT_EQ(defaults.boolValue("bool"), false);
  EXPECT_EQ(defaults.stringArray("texts"), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(defaults.dictionary("dictionary"), (Dictionary{{"k", "v"}}));
  EXPECT_EQ(defaults.data("data"), "bytes");

  EXPECT_EQ(defaults.integer("text"), std::nullopt);
  EXPECT_EQ(defaults.integer("double"), std::nullopt);
  EXPECT_EQ(defaults.doubleValue("integer"), std::nullopt);
  EXPECT_EQ(defaults.boolValue("integer"), std::nullopt);
  EXPECT_EQ(defaults.string("data"), std::nullopt);
  EXPECT_EQ(defaults.data("text"), std::nullopt);
  EXPECT_EQ(defaults.stringArray("mixed list"), std::nullopt);
  EXPECT_EQ(defaults.stringArray("text"), std::nullopt);
  EXPECT_EQ(defaults.dictionary("texts"), std::nullopt);
  EXPECT_EQ(defaults.string("missing"), std::nullopt);
}

TEST(SettingsUserDefaults, StoredTextsOfAnotherFormReadAsAbsentAndStayInTheFile) {
  TempFolder folder;
  const auto file = folder.path() / "Sorrelby.ini";
  writeFile(file,
            "[General]\n"
            "plain=hello\n"                    // not a stored text
            "list=a, b\n"                      // QSettings reads a list of texts
            "two=\"{\\\"int\\\":1,\\\"text\\\":\\\"x\\\"}\"\n"  // two kinds in one object
            "fraction=\"{\\\"int\\\":1.5}\"\n"
            "huge=\"{\\\"int\\\":9223372036854775808}\"\n"
            "loose=\"{\\\"data\\\":\\\"Zg\\\"}\"\n"  // Base64 without its padding
            "good=\"{\\\"int\\\":2}\"\n");
  SettingsUserDefaults defaults(file, withArguments({}));
  EXPECT_FALSE(defaults.setAsideFile().has_value());
  for (const char* key : {"plain", "list", "two", "fraction", "huge", "loose"}) {
    EXPECT_EQ(defaults.value(key), std::nullopt) << key;
  }
  EXPECT_EQ(defaults.integer("good"), 2);
  EXPECT_TRUE(defaults.set("new", "x"));
  EXPECT_NE(readFile(file).find("plain=hello"), std::string::npos);
}

TEST(SettingsUserDefaults, LaunchArgumentsShadowStoredValuesAndAreNeverWritten) {
  TempFolder folder;
  const auto file = folder.path() / "Sorrelby.ini";
  SettingsUserDefaults({file, withArguments({})}).set("screen", "agenda");

  SettingsUserDefaults defaults(
      file, withArguments({"-screen", "todo", "-today", "2026-01-05", "-count", "3", "-ratio", "0.5", "-flag",
                           "true", "-quoted", "\"x\"", "-list", "[\"a\",\"b\"]", "-nothing", "null", "stray"}));
  EXPECT_EQ(defaults.string("screen"), "todo");
  EXPECT_EQ(defaults.persistentValue("screen"), DefaultsValue("agenda"));
  EXPECT_EQ(defaults.string("today"), "2026-01-05");
  EXPECT_EQ(defaults.integer("count"), 3);
  EXPECT_EQ(defaults.doubleValue("ratio"), 0.5);
  EXPECT_EQ(defaults.boolValue("flag"), true);
  EXPECT_EQ(defaults.string("quoted"), "x");
  EXPECT_EQ(defaults.stringArray("list"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(defaults.string("nothing"), "null");
  EXPECT_EQ(defaults.value("stray"), std::nullopt);

  EXPECT_TRUE(defaults.set("screen", "news"));  // stored, still shadowed for this run
  EXPECT_EQ(defaults.string("screen"), "todo");
  SettingsUserDefaults later(file, withArguments({}));
  EXPECT_EQ(later.string("screen"), "news");
  for (const char* key : {"today", "count", "ratio", "flag", "quoted", "list", "nothing"}) {
    EXPECT_EQ(later.value(key), std::nullopt) << key;
  }
}

TEST(SettingsUserDefaults, AnUnreadableFileIsSetAsideAndTheRunStartsEmpty) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  const std::string broken = "[General\nkey=\"{\\\"int\\\":1}\"\n";
  const std::vector<Case> cases = {
      {"a format QSettings cannot read", [&](const auto& file) { writeFile(file, broken); }},
      {"a file over the bound",
       [](const auto& file) {
         writeFile(file, "[General]\nkey=\"{\\\"int\\\":1}\"\n" +
                             std::string(SettingsUserDefaults::maxFileBytes, ';') + "\n");
       }},
      // A pipe would block the start for ever.
      {"a named pipe", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = folder.path() / "Sorrelby.ini";
    c.make(file);
    const auto type = std::filesystem::status(file).type();
    const bool regular = std::filesystem::is_regular_file(file);
    const std::string bytes = regular ? readFile(file) : "";
    SettingsUserDefaults::Options options = withArguments({});
    options.now = [] { return std::chrono::sys_days{std::chrono::year{2026} / 1 / 31} + std::chrono::hours(8); };
    SettingsUserDefaults defaults(file, options);
    const auto aside = folder.path() / "Sorrelby.unreadable-2026-01-31T08-00-00Z.ini";
    EXPECT_EQ(defaults.setAsideFile(), aside);
    EXPECT_EQ(std::filesystem::status(aside).type(), type);
    if (regular) {
      EXPECT_EQ(readFile(aside), bytes);
    }
    EXPECT_EQ(defaults.value("key"), std::nullopt);
    EXPECT_TRUE(defaults.set("key", 2));
    EXPECT_EQ(SettingsUserDefaults(file, withArguments({})).integer("key"), 2);
  }
}

unsigned modeOf(const std::filesystem::path& path) {
  struct stat seen {};
  return ::lstat(path.c_str(), &seen) == 0 ? seen.st_mode & 07777 : 0;
}

TEST(SettingsUserDefaults, TheFolderAndItsFilesAreForTheUserAlone) {
  const mode_t umask = ::umask(022);
  TempFolder folder;
  const auto ours = folder.path() / "config" / "Sorrelby";
  {
    SettingsUserDefaults defaults(ours / "Sorrelby.ini", withArguments({}));
    EXPECT_TRUE(defaults.set("screen", "todo"));
  }
  EXPECT_EQ(modeOf(folder.path() / "config"), 0700u);
  EXPECT_EQ(modeOf(ours), 0700u);
  EXPECT_EQ(modeOf(ours / "Sorrelby.ini"), 0600u);

  // What an earlier run left open is narrowed at start, set-aside files too; a link
  // is not followed.
  writeFile(ours / "Sorrelby.unreadable-2026-01-31T08-00-00Z.ini", "old");
  writeFile(folder.path() / "elsewhere.ini", "not ours to change");
  std::filesystem::create_symlink(folder.path() / "elsewhere.ini", ours / "link.ini");
  for (const char* name : {"Sorrelby.ini", "Sorrelby.unreadable-2026-01-31T08-00-00Z.ini"}) {
    ::chmod((ours / name).c_str(), 0644);
  }
  ::chmod((folder.path() / "elsewhere.ini").c_str(), 0644);
  ::chmod(ours.c_str(), 0755);
  SettingsUserDefaults again(ours / "Sorrelby.ini", withArguments({}));
  EXPECT_EQ(again.string("screen"), "todo");
  EXPECT_EQ(modeOf(ours), 0700u);
  EXPECT_EQ(modeOf(ours / "Sorrelby.ini"), 0600u);
  EXPECT_EQ(modeOf(ours / "Sorrelby.unreadable-2026-01-31T08-00-00Z.ini"), 0600u);
  EXPECT_EQ(modeOf(folder.path() / "elsewhere.ini"), 0644u);
  ::umask(umask);
}

TEST(SettingsUserDefaults, AWriteThatCannotReachTheFileIsReportedAndHoldsForTheRun) {
  TempFolder folder;
  writeFile(folder.path() / "Sorrelby", "a file where the folder should be");
  SettingsUserDefaults defaults(folder.path() / "Sorrelby" / "Sorrelby.ini", withArguments({}));
  EXPECT_FALSE(defaults.set("agenda.main", "sorrelby"));
  EXPECT_EQ(defaults.string("agenda.main"), "sorrelby");
  EXPECT_FALSE(defaults.set("clockOffset", std::numeric_limits<double>::infinity()));
  EXPECT_EQ(defaults.value("clockOffset"), std::nullopt);
}

TEST(DefaultsValue, WhatNoStoredTextCanHoldIsRefusedWithItsReason) {
  using Unstorable = DefaultsValue::Unstorable;
  const std::vector<std::pair<DefaultsValue, Unstorable>> cases = {
      {DefaultsValue(std::numeric_limits<double>::quiet_NaN()), Unstorable::notFinite},
      {List{"a", List{-std::numeric_limits<double>::infinity()}}, Unstorable::notFinite},
      // Replaced by U+FFFD, these would read back as other texts.
      {DefaultsValue("caf\xe9"), Unstorable::notUTF8},
      {List{"ok", "\xc3"}, Unstorable::notUTF8},
      {Dictionary{{"\xff key", 1}}, Unstorable::notUTF8},
  };
  for (const auto& [value, reason] : cases) {
    Unstorable why{};
    EXPECT_EQ(value.storedText(&why), std::nullopt);
    EXPECT_EQ(why, reason);
  }
  // Valid UTF-8 of every length reads back as itself.
  const DefaultsValue texts = Dictionary{{"cl\xc3\xa9", List{"\xe2\x82\xac", "\xf0\x9f\x93\x85", "\x7f"}}};
  EXPECT_EQ(DefaultsValue::fromStoredText(texts.storedText().value()), texts);

  TempFolder folder;
  SettingsUserDefaults defaults(folder.path() / "Sorrelby.ini", withArguments({}));
  EXPECT_FALSE(defaults.set("share.name", "Andr\xe9"));
  EXPECT_EQ(SettingsUserDefaults(folder.path() / "Sorrelby.ini", withArguments({})).value("share.name"),
            std::nullopt);
}

TEST(UserDefaults, TheUsersLanguagesStandBehindTheProgramsOwnChoice) {
  MemoryUserDefaults defaults({}, {"fr-FR", "en"});
  EXPECT_EQ(defaults.stringArray(UserDefaults::languagesKey), (std::vector<std::string>{"fr-FR", "en"}));
  EXPECT_EQ(defaults.persistentValue(UserDefaults::languagesKey), std::nullopt);
  defaults.set(UserDefaults::languagesKey, List{"de"});
  EXPECT_EQ(defaults.stringArray(UserDefaults::languagesKey), (std::vector<std::string>{"de"}));
}

TEST(UserDefaults, LanguagesFromTheLocaleEnvironment) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::vector<std::string> languages;
  };
  const Case cases[] = {
      {{{"LANG", "fr_FR.UTF-8"}}, {"fr-FR"}},
      {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "de_CH:de:en_GB.UTF-8:de"}}, {"de-CH", "de", "en-GB"}},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ca_ES@valencia"}}, {"ca-ES"}},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "pt_BR"}}, {"pt-BR"}},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr"}}, {}},  // LANGUAGE is not read under C
      {{{"LANGUAGE", "fr"}}, {}},
      {{{"LANG", "POSIX"}}, {}},
      {{{"LANG", "nl_NL"}, {"LANGUAGE", "C:nl"}}, {"nl"}},
  };
  for (const Case& c : cases) {
    const auto read = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(localeLanguages(read), c.languages) << ::testing::PrintToString(c.environment);
  }
}

}  // namespace user_defaults_test
}  // namespace sorrelby
