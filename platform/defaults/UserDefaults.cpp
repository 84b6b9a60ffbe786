#include "platform/defaults/UserDefaults.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace sorrelby {

UserDefaults::UserDefaults(const std::vector<std::string>& launchArguments, std::vector<std::string> languages)
    : languages_(std::move(languages)) {
  for (std::size_t i = 0; i < launchArguments.size();) {
    const std::string& argument = launchArguments[i];
    if (argument.size() > 1 && argument.front() == '-' && i + 1 < launchArguments.size()) {
      arguments_.insert_or_assign(argument.substr(1), DefaultsValue::fromArgument(launchArguments[i + 1]));
      i += 2;
    } else {
      i += 1;
    }
  }
}

std::optional<DefaultsValue> UserDefaults::value(const std::string& key) const {
  if (const auto found = arguments_.find(key); found != arguments_.end()) return found->second;
  if (auto stored = persistentValue(key)) return stored;
  if (key == languagesKey && !languages_.empty()) {
    return DefaultsValue(DefaultsValue::List(languages_.begin(), languages_.end()));
  }
  return std::nullopt;
}

namespace {

template <class T>
std::optional<T> as(const std::optional<DefaultsValue>& value) {
  if (!value) return std::nullopt;
  if (const T* typed = value->get<T>()) return *typed;
  return std::nullopt;
}

}  // namespace

std::optional<bool> UserDefaults::boolValue(const std::string& key) const { return as<bool>(value(key)); }

std::optional<std::int64_t> UserDefaults::integer(const std::string& key) const {
  return as<std::int64_t>(value(key));
}

std::optional<double> UserDefaults::doubleValue(const std::string& key) const { return as<double>(value(key)); }

std::optional<std::string> UserDefaults::string(const std::string& key) const {
  return as<std::string>(value(key));
}

std::optional<std::string> UserDefaults::data(const std::string& key) const {
  auto bytes = as<DefaultsValue::Data>(value(key));
  if (!bytes) return std::nullopt;
  return std::move(bytes->bytes);
}

std::optional<std::vector<std::string>> UserDefaults::stringArray(const std::string& key) const {
  const auto list = as<DefaultsValue::List>(value(key));
  if (!list) return std::nullopt;
  std::vector<std::string> texts;
  for (const DefaultsValue& member : *list) {
    const std::string* text = member.get<std::string>();
    if (text == nullptr) return std::nullopt;
    texts.push_back(*text);
  }
  return texts;
}

std::optional<DefaultsValue::Dictionary> UserDefaults::dictionary(const std::string& key) const {
  return as<DefaultsValue::Dictionary>(value(key));
}

std::vector<std::string> localeLanguages(const std::function<const char*(const char*)>& variable) {
  auto read = [&](const char* name) {
    const char* value = variable(name);
    return std::string_view(value != nullptr ? value : "");
  };
  std::string_view locale = read("LC_ALL");
  if (locale.empty()) locale = read("LC_MESSAGES");
  if (locale.empty()) locale = read("LANG");
  auto namesNoLanguage = [](std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    return name.empty() || name == "C" || name == "POSIX";
  };
  if (namesNoLanguage(locale)) return {};

  std::string_view list = read("LANGUAGE");
  if (list.empty()) list = locale;
  std::vector<std::string> languages;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    std::string_view entry = list.substr(0, colon);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    if (namesNoLanguage(entry)) continue;
    std::string tag(entry.substr(0, entry.find_first_of(".@")));
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (std::find(languages.begin(), languages.end(), tag) == languages.end()) languages.push_back(std::move(tag));
  }
  return languages;
}

std::vector<std::string> localeLanguages() {
  return localeLanguages([](const char* name) { return std::getenv(name); });
}

}  // namespace sorrelby
