#pragma once
// Which languages the program is localized in and which one it runs in.
//
// The languages are the main bundle's string tables. The language the program runs
// in is settled when the main bundle is set (ResourceBundle::setMain), from the
// user's stored override and the user's languages in the environment; a new
// override takes effect at the next start.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby {

class ResourceBundle;
class UserDefaults;

// The language the program falls back to, and in which its texts are first written.
inline constexpr std::string_view fallbackLanguage = "fr";

// The bundle's localizations without "Base", each once, sorted.
std::vector<std::string> listAppLanguages(const ResourceBundle& bundle);
// The same for the main bundle.
std::vector<std::string> listAppLanguages();
// The language the program runs in: that of the main bundle.
std::string resolveAppLanguage();

// The value of an environment variable, or nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The language of the C or POSIX locale.
inline constexpr std::string_view posixLanguage = "en";

// The user's languages, most wanted first, read as the C library reads them: the
// locale of messages is the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty. Under the C or POSIX locale ("C", "C.UTF-8", "POSIX", or nothing set)
// the one language is English and LANGUAGE is not read. Otherwise each entry of
// LANGUAGE (a list separated by ":", its C entries left out), then the locale of
// messages, kept as written ("fr_FR.UTF-8"). Another language without a table
// falls back to French (preferredLocalizations).
std::vector<std::string> environmentLanguages(const EnvironmentLookup& lookup);
// The same, read from this process's environment.
std::vector<std::string> environmentLanguages();

// The table that serves a language tag ("en_GB.UTF-8", "en-GB", "en"): the table of
// the same tag (ignoring case, "_" read as "-", charset and modifier dropped), else
// the table of its language alone, else the first table of the same language
// ("pt" finds "pt-BR"); nothing when no table serves it.
std::optional<std::string> matchLanguage(std::string_view tag, const std::vector<std::string>& appLanguages);

// The bundle's preferred localizations: the override, then each of the user's
// languages, each matched against the app's languages and kept once; when none
// matches, the fallback language when it is one of the app's languages.
std::vector<std::string> preferredLocalizations(const std::vector<std::string>& appLanguages,
                                                const std::optional<std::string>& override,
                                                const std::vector<std::string>& userLanguages);
// The first of the preferred localizations; else the first of the app's languages;
// else the fallback language.
std::string resolveAppLanguage(const std::vector<std::string>& appLanguages, const std::optional<std::string>& override,
                               const std::vector<std::string>& userLanguages);

// The language the user chose for the program alone: the first entry of
// "AppleLanguages" as stored in the program's own defaults (not the user's languages
// that the key falls back to, nor a launch argument). None when nothing is stored
// there, or what is stored is not a list of texts, or the list is empty.
std::optional<std::string> readAppLanguageOverride(const UserDefaults& defaults);

}  // namespace sorrelby
