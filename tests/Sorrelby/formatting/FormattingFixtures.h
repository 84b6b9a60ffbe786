#pragma once
// Bundles held in memory (one whose texts echo their keys), and scopes that pin
// the main bundle, the current calendar and the formatting locale for one test and
// put the defaults back afterwards.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "core/values/JSONValue.h"
#include "tests/Sorrelby/formatting/UsedStringKeys.h"

namespace sorrelby {

// Files by their path in the bundle: "strings/fr.json", "content/fr/catalog.json".
class MemoryBundle final : public ResourceBundle {
 public:
  explicit MemoryBundle(std::map<std::string, std::string> files) : files_(std::move(files)) {}

  std::optional<std::string> url(std::string_view name, std::string_view extension,
                                 std::string_view folder) const override {
    std::string path = folder.empty() ? std::string() : std::string(folder) + "/";
    path.append(name).append(".").append(extension);
    if (!files_.contains(path)) return std::nullopt;
    return "memory:" + path;
  }
  std::optional<std::string> contentsOf(const std::string& url) const override {
    const auto found = files_.find(url.substr(std::string_view("memory:").size()));
    if (found == files_.end()) return std::nullopt;
    return found->second;
  }
  std::vector<std::string> localizations() const override {
    std::vector<std::string> languages;
    for (const auto& [path, bytes] : files_) {
      if (path.starts_with("strings/") && path.ends_with(".json")) {
        languages.push_back(path.substr(8, path.size() - 8 - 5));
      }
    }
    return languages;
  }

 private:
  std::map<std::string, std::string> files_;
};

// A string table whose texts echo their key and arguments: "toast.planned({1}|{2}|{3})",
// "rhythm.years({1})" and "rhythm.years.exactlyOne", "[edit.menu]".
inline std::shared_ptr<const ResourceBundle> echoBundle() {
  JSONObject table;
  for (const auto& used : usedStringKeys) {
    const std::string key(used.key);
    switch (used.kind) {
      case UsedStringKey::Kind::plain:
        table.set(key, "[" + key + "]");
        break;
      case UsedStringKey::Kind::count:
        table.set(key, key + "({1})");
        table.set(key + ".exactlyOne", key + ".exactlyOne");
        break;
      case UsedStringKey::Kind::message: {
        std::string text = key + "(";
        for (int i = 1; i <= used.arguments; ++i) text += (i > 1 ? "|{" : "{") + std::to_string(i) + "}";
        table.set(key, text + ")");
        break;
      }
    }
  }
  table.set("test.period", "Then {1}.");
  table.set("test.twoPeriods", "{1}. {2}.");
  return std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
      {"strings/xx.json", JSONValue(std::move(table)).canonical()}});
}

class MainBundleScope {
 public:
  explicit MainBundleScope(std::shared_ptr<const ResourceBundle> bundle,
                           std::optional<std::string> languageOverride = std::nullopt) {
    ResourceBundle::setMain(std::move(bundle), std::move(languageOverride));
  }
  ~MainBundleScope() { ResourceBundle::setMain(nullptr); }
  MainBundleScope(const MainBundleScope&) = delete;
  MainBundleScope& operator=(const MainBundleScope&) = delete;
};

class CalendarScope {
 public:
  explicit CalendarScope(std::string_view zoneId) { Calendar::setCurrent(Calendar::inZone(zoneId).value()); }
  ~CalendarScope() { Calendar::setCurrent(std::nullopt); }
  CalendarScope(const CalendarScope&) = delete;
  CalendarScope& operator=(const CalendarScope&) = delete;
};

class LocaleScope {
 public:
  explicit LocaleScope(std::string localeId) { setFormattingLocale(std::move(localeId)); }
  ~LocaleScope() { setFormattingLocale(std::nullopt); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;
};

}  // namespace sorrelby
