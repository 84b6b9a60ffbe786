#pragma once
// The user defaults of this computer: small settings under text keys, kept between
// runs (view choices, device identity, the sync driver's saved state...). Two layers
// answer a read: the launch arguments of this run ("-key value"), which shadow what
// is stored and are never written, then the stored values. The key "AppleLanguages"
// falls back to the user's languages from the locale environment.
//
// Typed reads give a value only when it is stored as that kind: no coercion (a
// stored text "1" is no integer, an integer is no floating-point number).
// Used on the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/defaults/DefaultsValue.h"

namespace sorrelby {

class UserDefaults {
 public:
  // The key of the user's preferred languages, and of the program's own choice.
  static constexpr const char* languagesKey = "AppleLanguages";

  virtual ~UserDefaults() = default;

  // The value for this run: the launch argument, else the stored value, else, for
  // languagesKey, the list of the user's languages (when there is one).
  std::optional<DefaultsValue> value(const std::string& key) const;
  // The stored value alone, without launch arguments or the user's languages.
  virtual std::optional<DefaultsValue> persistentValue(const std::string& key) const = 0;
  // Stores the value, replacing any other; false when it could not be stored for
  // good (it is still read back in this run, unless it is a number no text can hold).
  virtual bool set(const std::string& key, DefaultsValue value) = 0;
  // Removes the stored value; false when that could not be stored for good.
  virtual bool remove(const std::string& key) = 0;

  std::optional<bool> boolValue(const std::string& key) const;
  std::optional<std::int64_t> integer(const std::string& key) const;
  std::optional<double> doubleValue(const std::string& key) const;
  std::optional<std::string> string(const std::string& key) const;
  // Bytes.
  std::optional<std::string> data(const std::string& key) const;
  // A list whose every member is a text.
  std::optional<std::vector<std::string>> stringArray(const std::string& key) const;
  std::optional<DefaultsValue::Dictionary> dictionary(const std::string& key) const;

 protected:
  // `launchArguments`: the program's arguments after its name; each "-key value" pair
  // gives `key` the value DefaultsValue::fromArgument(value). Other arguments are skipped.
  UserDefaults(const std::vector<std::string>& launchArguments, std::vector<std::string> languages);

 private:
  std::map<std::string, DefaultsValue> arguments_;
  std::vector<std::string> languages_;
};

// The user's languages from the locale environment, as language tags ("fr-FR"):
// the LANGUAGE list (colon-separated), else the locale of messages (LC_ALL,
// LC_MESSAGES, LANG, the first set), without codeset or modifier, each once. The
// "C" and "POSIX" locales name no language, and under them LANGUAGE is not read.
std::vector<std::string> localeLanguages(const std::function<const char*(const char*)>& variable);
std::vector<std::string> localeLanguages();

}  // namespace sorrelby
