#include "Sorrelby/store/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <tuple>

#include "platform/files/PrivateFiles.h"

namespace sorrelby::DataFolder {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

std::optional<std::filesystem::path> absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::optional<std::filesystem::path> standardLocation() {
  if (auto data = absoluteVariable("XDG_DATA_HOME")) return *data / "Sorrelby";
  if (auto home = absoluteVariable("HOME")) return *home / ".local" / "share" / "Sorrelby";
  return std::nullopt;
}

bool isSafeFileName(std::string_view id) {
  return !id.empty() && id.find('/') == std::string_view::npos && id.find("..") == std::string_view::npos &&
         id.find('\0') == std::string_view::npos;
}

Lock::Lock(const std::filesystem::path& folder) {
  // For the user alone: made 0700, and what an earlier run (or an older version)
  // left readable by others narrowed. A link in the folder's place is followed as
  // the user set it, but its mode is left alone.
  std::ignore = PrivateFiles::ensureFolder(folder);
  std::ignore = PrivateFiles::tightenFiles(folder, "");
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw std::system_error(lastError(), "cannot open the data folder " + folder.string());
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const std::error_code error = errno == EWOULDBLOCK ? std::make_error_code(std::errc::resource_unavailable_try_again)
                                                       : lastError();
    ::close(fd_);
    fd_ = -1;
    throw std::system_error(error, "cannot lock the data folder " + folder.string());
  }
}

Lock::~Lock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::uintmax_t limit, bool& tooLarge,
                                         std::string* why) {
  const auto fail = [&](std::string reason) -> std::optional<std::string> {
    if (why != nullptr) *why = std::move(reason);
    return std::nullopt;
  };
  std::error_code error;
  // Only a regular file is opened: a pipe would block the read.
  if (!std::filesystem::is_regular_file(file, error)) return fail(error ? error.message() : "not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return fail(error.message());
  if (size > limit) {
    tooLarge = true;
    return std::nullopt;
  }
  std::FILE* in = std::fopen(file.c_str(), "rbe");
  if (in == nullptr) return fail(std::error_code(errno, std::generic_category()).message());
  std::string bytes;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    bytes.append(buffer, n);
    if (bytes.size() > limit) break;
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return fail("a read failed");
  if (bytes.size() > limit) {
    tooLarge = true;
    return std::nullopt;
  }
  return bytes;
}

}  // namespace sorrelby::DataFolder
