#include "Sorrelby/formatting/AppLanguage.h"

#include <algorithm>
#include <cstdlib>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "core/text/Text.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {
namespace {

// Lower case, "_" as "-", without ".charset" and "@modifier": "en_GB.UTF-8" -> "en-gb".
std::string normalizedTag(std::string_view tag) {
  tag = tag.substr(0, tag.find_first_of(".@"));
  std::string result;
  result.reserve(tag.size());
  for (char c : tag) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    result.push_back(c);
  }
  return result;
}

std::string languageOf(const std::string& normalized) { return normalized.substr(0, normalized.find('-')); }

}  // namespace

std::vector<std::string> listAppLanguages(const ResourceBundle& bundle) {
  std::vector<std::string> languages = bundle.localizations();
  std::erase(languages, "Base");
  std::sort(languages.begin(), languages.end());
  languages.erase(std::unique(languages.begin(), languages.end()), languages.end());
  return languages;
}

std::vector<std::string> listAppLanguages() { return listAppLanguages(*ResourceBundle::main()); }

std::string resolveAppLanguage() { return ResourceBundle::mainLanguage(); }

std::vector<std::string> environmentLanguages(const EnvironmentLookup& lookup) {
  const auto isPosix = [](std::string_view value) {
    return value == "C" || value == "POSIX" || value.starts_with("C.") || value.starts_with("C@");
  };
  // The locale of messages, as the C library settles it: the first variable set.
  std::string messages;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const auto value = lookup(name); value && !value->empty()) {
      messages = *value;
      break;
    }
  }
  // Under the C locale (also when nothing is set), texts are English and LANGUAGE
  // is not read.
  if (messages.empty() || isPosix(messages)) return {std::string(posixLanguage)};
  std::vector<std::string> languages;
  if (const auto list = lookup("LANGUAGE")) {
    for (const auto entry : Text::nonEmptyPieces(*list, ':')) {
      if (!isPosix(entry)) languages.emplace_back(entry);
    }
  }
  languages.push_back(messages);
  return languages;
}

std::vector<std::string> environmentLanguages() {
  return environmentLanguages([](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

std::optional<std::string> matchLanguage(std::string_view tag, const std::vector<std::string>& appLanguages) {
  const std::string wanted = normalizedTag(tag);
  if (wanted.empty()) return std::nullopt;
  for (const auto& language : appLanguages) {
    if (normalizedTag(language) == wanted) return language;
  }
  const std::string wantedLanguage = languageOf(wanted);
  for (const auto& language : appLanguages) {
    if (normalizedTag(language) == wantedLanguage) return language;
  }
  for (const auto& language : appLanguages) {
    if (languageOf(normalizedTag(language)) == wantedLanguage) return language;
  }
  return std::nullopt;
}

std::vector<std::string> preferredLocalizations(const std::vector<std::string>& appLanguages,
                                                const std::optional<std::string>& override,
                                                const std::vector<std::string>& userLanguages) {
  std::vector<std::string> preferred;
  const auto add = [&](std::string_view tag) {
    const auto match = matchLanguage(tag, appLanguages);
    if (match && std::find(preferred.begin(), preferred.end(), *match) == preferred.end()) preferred.push_back(*match);
  };
  if (override) add(*override);
  for (const auto& language : userLanguages) add(language);
  if (preferred.empty() &&
      std::find(appLanguages.begin(), appLanguages.end(), fallbackLanguage) != appLanguages.end()) {
    preferred.emplace_back(fallbackLanguage);
  }
  return preferred;
}

std::string resolveAppLanguage(const std::vector<std::string>& appLanguages, const std::optional<std::string>& override,
                               const std::vector<std::string>& userLanguages) {
  const auto preferred = preferredLocalizations(appLanguages, override, userLanguages);
  if (!preferred.empty()) return preferred.front();
  if (!appLanguages.empty()) return appLanguages.front();
  return std::string(fallbackLanguage);
}

std::optional<std::string> readAppLanguageOverride(const UserDefaults& defaults) {
  const auto stored = defaults.persistentValue(UserDefaults::languagesKey);
  if (!stored) return std::nullopt;
  const auto* list = stored->get<DefaultsValue::List>();
  if (list == nullptr || list->empty()) return std::nullopt;
  std::optional<std::string> first;
  for (const DefaultsValue& member : *list) {
    const auto* text = member.get<std::string>();
    if (text == nullptr) return std::nullopt;
    if (!first) first = *text;
  }
  return first;
}

}  // namespace sorrelby
