#pragma once
// The language the user chose for the program alone, and what the settings need
// around it: the language the environment would pick, each language's own name, and
// the relaunch that makes a new choice take effect.
//
// The choice is kept in the program's own settings under "AppleLanguages" (a list of
// one language code) and read when the program starts (readAppLanguageOverride,
// AppLanguage.h); the user's global list of languages is the environment's.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby {

class UserDefaults;

// Stores the one-code list under "AppleLanguages"; none removes the key.
void setAppLanguageOverride(UserDefaults& defaults, const std::optional<std::string>& code);

// The language the program would run in without the override: the first of the
// user's languages that one of the app's languages serves; `running` when none does.
std::string resolveSystemLanguage(const std::vector<std::string>& userLanguages,
                                  const std::vector<std::string>& appLanguages, const std::string& running);
// The same over the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), the main
// bundle's languages and the running language.
std::string resolveSystemLanguage();

// The language's name in that language itself ("fr" gives "Français"), or the code
// when ICU knows no name for it, its first character upper-cased.
std::string languageDisplayName(std::string_view code);

// ---- Relaunch ----

// What replaces the process once the run is over.
struct Relaunch {
  std::filesystem::path program;
  // The program's arguments, its name first.
  std::vector<std::string> arguments;
  friend bool operator==(const Relaunch&, const Relaunch&) = default;
};

// The file of the program this process runs. A file replaced by an upgrade is named
// by its path, so that the relaunch starts the new version.
std::filesystem::path currentProgramFile();
// Why the file cannot be started as the program: missing, not a regular file, or not
// executable; none when it can.
std::optional<std::string> programFileProblem(const std::filesystem::path& program);

// Asks for the program to start again, in a new process, once this run is over:
// checks that `relaunch.program` can be started (when not, prints why and quits
// nothing), notes the relaunch, then runs `quit`, the program's normal quit path,
// which answers whether the quit goes ahead. A refused quit drops the relaunch.
// Gives whether the quit goes ahead with a relaunch after it. Main thread.
bool relaunchApp(Relaunch relaunch, const std::function<bool()>& quit);
// The relaunch asked for, taken once; none when none was asked for.
std::optional<Relaunch> takePendingRelaunch();
// Replaces this process by the relaunch (execv): called last, once the application
// object, the model and the store are gone, so that the new process can take the
// data folder's lock. Returns only when execv fails, after printing why.
void execRelaunch(const Relaunch& relaunch);

}  // namespace sorrelby
