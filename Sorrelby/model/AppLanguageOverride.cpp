#include "Sorrelby/model/AppLanguageOverride.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "Sorrelby/formatting/AppLanguage.h"
#include "core/text/Text.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {

void setAppLanguageOverride(UserDefaults& defaults, const std::optional<std::string>& code) {
  if (code) {
    defaults.set(UserDefaults::languagesKey, DefaultsValue::List{DefaultsValue(*code)});
  } else {
    defaults.remove(UserDefaults::languagesKey);
  }
}

std::string resolveSystemLanguage(const std::vector<std::string>& userLanguages,
                                  const std::vector<std::string>& appLanguages, const std::string& running) {
  for (const auto& language : userLanguages) {
    if (auto match = matchLanguage(language, appLanguages)) return std::move(*match);
  }
  return running;
}

std::string resolveSystemLanguage() {
  return resolveSystemLanguage(environmentLanguages(), listAppLanguages(), resolveAppLanguage());
}

std::string languageDisplayName(std::string_view code) {
  const std::string id(code);
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(id, status);
  if (U_FAILURE(status) || locale.isBogus()) locale = icu::Locale(id.c_str());
  icu::UnicodeString name;
  locale.getDisplayName(locale, name);
  std::string text;
  name.toUTF8String(text);
  if (text.empty()) text = id;
  const auto characters = Text::characters(text);
  if (characters.empty()) return text;
  const std::string_view first = characters.front();
  return Text::uppercased(first, locale.getName()) + text.substr(first.size());
}

// ---- Relaunch ----

namespace {

std::optional<Relaunch>& pendingRelaunch() {
  static std::optional<Relaunch> pending;
  return pending;
}

}  // namespace

std::filesystem::path currentProgramFile() {
  std::error_code error;
  std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return {};
  // The kernel marks a file that was replaced or removed since the start.
  constexpr std::string_view deleted = " (deleted)";
  if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
  return path;
}

std::optional<std::string> programFileProblem(const std::filesystem::path& program) {
  if (program.empty()) return "the program's file is unknown";
  std::error_code error;
  const auto status = std::filesystem::status(program, error);
  if (error || !std::filesystem::exists(status)) return program.string() + " is missing";
  if (!std::filesystem::is_regular_file(status)) return program.string() + " is not a file";
  if (::access(program.c_str(), X_OK) != 0) return program.string() + " cannot be run";
  return std::nullopt;
}

bool relaunchApp(Relaunch relaunch, const std::function<bool()>& quit) {
  if (const auto problem = programFileProblem(relaunch.program)) {
    std::fprintf(stderr, "sorrelby: no relaunch, %s\n", problem->c_str());
    return false;
  }
  pendingRelaunch() = std::move(relaunch);
  if (quit()) return true;
  pendingRelaunch().reset();
  return false;
}

std::optional<Relaunch> takePendingRelaunch() { return std::exchange(pendingRelaunch(), std::nullopt); }

void execRelaunch(const Relaunch& relaunch) {
  std::vector<char*> argv;
  argv.reserve(relaunch.arguments.size() + 2);
  std::string name = relaunch.program.string();
  if (relaunch.arguments.empty()) argv.push_back(name.data());
  std::vector<std::string> arguments = relaunch.arguments;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(relaunch.program.c_str(), argv.data());
  std::fprintf(stderr, "sorrelby: the relaunch failed, %s\n", std::strerror(errno));
}

}  // namespace sorrelby
