#include "platform/files/SetAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace sorrelby::SetAside {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

}  // namespace

std::error_code moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return lastError();
  // The file system cannot refuse to replace in one step: a hard link can.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) != 0) return lastError();
    return {};
  }
  if (errno != EPERM && errno != ENOTSUP) return lastError();
  // Neither: check, then move (a race here needs a second writer in our own folder).
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) {
    return std::make_error_code(std::errc::file_exists);
  }
  if (::rename(from.c_str(), to.c_str()) != 0) return lastError();
  return {};
}

std::string fileStamp(std::chrono::system_clock::time_point moment, bool withMilliseconds) {
  using namespace std::chrono;
  const auto milliseconds = floor<std::chrono::milliseconds>(moment);
  const auto seconds = floor<std::chrono::seconds>(milliseconds);
  const std::time_t time = system_clock::to_time_t(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[64];
  std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%S", &utc);
  if (withMilliseconds) {
    length += static_cast<std::size_t>(std::snprintf(text + length, sizeof text - length, ".%03d",
                                                     static_cast<int>((milliseconds - seconds).count())));
  }
  return std::string(text, length) + "Z";
}

std::error_code moveAside(const std::filesystem::path& file, std::string_view label, std::string_view stamp,
                          std::filesystem::path* moved) {
  const std::string stem = (file.parent_path() / file.stem()).string();
  const std::string extension = file.extension().string();
  std::error_code error;
  for (int attempt = 1; attempt < 1000; ++attempt) {
    std::string target = stem + "." + std::string(label) + "-" + std::string(stamp) +
                         (attempt > 1 ? "-" + std::to_string(attempt) : "") + extension;
    error = moveWithoutReplacing(file, target);
    if (error != std::errc::file_exists) {
      if (!error && moved != nullptr) *moved = std::move(target);
      return error;
    }
  }
  return error;
}

}  // namespace sorrelby::SetAside
