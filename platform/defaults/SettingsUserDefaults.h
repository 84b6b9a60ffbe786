#pragma once
// The user defaults kept in an INI file through QSettings
// ($XDG_CONFIG_HOME/Sorrelby/Sorrelby.ini), each value as its stored text (see
// DefaultsValue), the file written out after every change.
//
// - The folder and the file are for the user alone (0700 and 0600), narrowed at
//   start when an earlier run left them open to others.
// - A file that QSettings cannot read (a format or access error), one larger than
//   maxFileBytes or one that is not a regular file (a pipe would block the start) is
//   set aside as "Sorrelby.unreadable-<time>.ini" beside itself, and the run starts
//   with empty defaults; it is never written over. When it cannot be moved either, this run
//   keeps its values in memory and leaves the file alone.
// - A value whose text is not of the stored form reads as absent and stays in the
//   file as it is.
// - A write that does not reach the file is reported on standard output and by the
//   result of set/remove; the value still holds for the run.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/defaults/UserDefaults.h"

namespace sorrelby {

class SettingsUserDefaults final : public UserDefaults {
 public:
  // A larger file is not read: the settings of one computer take a few kilobytes.
  static constexpr std::uintmax_t maxFileBytes = 4 * 1024 * 1024;

  struct Options {
    // The program's arguments after its name.
    std::vector<std::string> launchArguments;
    std::vector<std::string> languages = localeLanguages();
    // The clock of the set-aside name.
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
  };

  // `file`: standardFile() in the program, a temporary file in tests.
  explicit SettingsUserDefaults(std::filesystem::path file);
  SettingsUserDefaults(std::filesystem::path file, Options options);

  // "Sorrelby/Sorrelby.ini" in the user's configuration folder ($XDG_CONFIG_HOME, else
  // ~/.config); none when there is no such folder.
  static std::optional<std::filesystem::path> standardFile();

  std::optional<DefaultsValue> persistentValue(const std::string& key) const override;
  bool set(const std::string& key, DefaultsValue value) override;
  bool remove(const std::string& key) override;

  const std::filesystem::path& file() const noexcept { return file_; }
  // Where an unreadable file was moved at start, when one was.
  const std::optional<std::filesystem::path>& setAsideFile() const noexcept { return setAside_; }

 private:
  // Writes one change (a text, or none to remove) and reports; true when it reached the file.
  bool store(const std::string& key, const std::optional<std::string>& text);

  std::filesystem::path file_;
  std::map<std::string, DefaultsValue> values_;  // the stored values as read and written in this run
  std::optional<std::filesystem::path> setAside_;
  bool writable_ = true;  // false when an unreadable file could not be moved away
};

}  // namespace sorrelby
