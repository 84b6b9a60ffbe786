#pragma once
// The application's data folder and the file work around it: where it is, the
// lock that keeps a second running instance out, moves that never overwrite,
// and the time texts of set-aside names.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace sorrelby::DataFolder {

// "$XDG_DATA_HOME/Sorrelby", or "$HOME/.local/share/Sorrelby" when XDG_DATA_HOME
// is unset or not absolute. None when neither variable gives an absolute folder.
std::optional<std::filesystem::path> standardLocation();

// Moves a file without ever replacing one already at `to`. A `to` that exists
// gives std::errc::file_exists and moves nothing.
std::error_code moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The whole file, or none when it cannot be read or is larger than `limit` (then
// `tooLarge` is set).
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::uintmax_t limit, bool& tooLarge);

// Whether a device id may name a file: not empty, no "/", no "..", no NUL.
bool isSafeFileName(std::string_view id);

// The moment as an ISO-8601 UTC text with every ":" replaced by "-":
// 2026-01-31T08-15-00Z, or 2026-01-31T08-15-00.123Z with milliseconds.
std::string fileStamp(std::chrono::system_clock::time_point moment, bool withMilliseconds);

// An exclusive, advisory lock on a folder, held from construction to destruction.
// Another holder (in this or another process) makes construction fail.
class Lock {
 public:
  // Creates the folder when it is missing. Throws std::system_error: with
  // std::errc::resource_unavailable_try_again when another holder has the lock.
  explicit Lock(const std::filesystem::path& folder);
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace sorrelby::DataFolder
