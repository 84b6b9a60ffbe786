#pragma once
// The file operations of the calendar folders: whole reads with a bound, and writes
// that never leave a half-written event: a ".tmp" file beside the target, flushed to
// disk, renamed over it (or beside it, never replacing a file, for a new one), and
// the folder flushed after.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace sorrelby::VdirFiles {

// What tells one version of a file from another.
struct Version {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedNanoseconds = 0;
  long long changedNanoseconds = 0;
  friend bool operator==(const Version&, const Version&) = default;
};

struct ReadResult {
  std::error_code error;  // no_such_file_or_directory when the file is gone
  bool tooLarge = false;  // over the bound: nothing read
  std::string bytes;
  Version version;
};

// Reads a regular file whole, when it holds at most `maxBytes`. Anything else (a
// named pipe, a device, a socket, a folder) gives not_supported at once, never waiting
// on it.
ReadResult read(const std::filesystem::path& file, std::size_t maxBytes);

// The version of a file (following links), or the error of stat.
std::error_code versionOf(const std::filesystem::path& file, Version* version);

// Replaces the content of an existing file, keeping its mode.
std::error_code replace(const std::filesystem::path& file, std::string_view bytes);
// Writes a new file with mode 0600; file_exists when the name is taken.
std::error_code create(const std::filesystem::path& file, std::string_view bytes);
// Removes a file and flushes its folder.
std::error_code remove(const std::filesystem::path& file);

}  // namespace sorrelby::VdirFiles
