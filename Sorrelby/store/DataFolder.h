#pragma once
// The application's data folder: where it is, the lock that keeps a second
// running instance out, and which ids may name a file in it. Moves that never
// overwrite and the time texts of set-aside names are in platform/files/SetAside.h.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace sorrelby::DataFolder {

// "$XDG_DATA_HOME/Sorrelby", or "$HOME/.local/share/Sorrelby" when XDG_DATA_HOME
// is unset or not absolute. None when neither variable gives an absolute folder.
std::optional<std::filesystem::path> standardLocation();

// The whole file, or none when it is not a regular file, cannot be read (`why`, when
// given, then says why) or is larger than `limit` (then `tooLarge` is set).
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::uintmax_t limit, bool& tooLarge,
                                         std::string* why = nullptr);

// Whether a device id may name a file: not empty, no "/", no "..", no NUL.
bool isSafeFileName(std::string_view id);

// An exclusive, advisory lock on a folder, held from construction to destruction.
// Another holder (in this or another process) makes construction fail.
class Lock {
 public:
  // Creates the folder when it is missing, for the user alone (0700), and narrows
  // the files in it to 0600. Throws std::system_error: with
  // std::errc::resource_unavailable_try_again when another holder has the lock.
  explicit Lock(const std::filesystem::path& folder);
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace sorrelby::DataFolder
