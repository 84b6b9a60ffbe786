#include "platform/files/PrivateFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace sorrelby::PrivateFiles {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

class RefusalCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "private files"; }
  std::string message(int value) const override {
    switch (static_cast<Refusal>(value)) {
      case Refusal::notAFolder: return "not a folder (a file or a link stands in its place)";
      case Refusal::notAFile: return "not a regular file";
      case Refusal::ownedByAnother: return "owned by another user";
      case Refusal::openToOthers: return "others may write to it";
    }
    return "refused";
  }
};

// A descriptor closed at the end of its scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Narrows the mode of what `fd` holds, once it is checked to be the same object
// that lstat saw and to be this user's.
std::error_code narrow(int fd, const struct stat& seen, unsigned keep) {
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) return lastError();
  if (opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) return make_error_code(Refusal::notAFile);
  if (opened.st_uid != ::geteuid()) return make_error_code(Refusal::ownedByAnother);
  const mode_t mode = opened.st_mode & 07777;
  if ((mode & ~keep) == 0) return {};
  if (::fchmod(fd, mode & keep) != 0) return lastError();
  return {};
}

std::error_code makeOne(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), folderMode) == 0 || errno == EEXIST) return {};
  return lastError();
}

}  // namespace

const std::error_category& category() {
  static const RefusalCategory instance;
  return instance;
}

std::error_code make_error_code(Refusal refusal) { return {static_cast<int>(refusal), category()}; }

std::error_code ensureFolder(const std::filesystem::path& folder) {
  // Missing parents first, each for the user alone (mkdir -p with 0700).
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    if (partial == folder) break;
    struct stat seen {};
    if (::lstat(partial.c_str(), &seen) == 0) continue;
    if (errno != ENOENT) return lastError();
    if (auto error = makeOne(partial)) return error;
  }
  if (auto error = makeOne(folder)) return error;
  struct stat seen {};
  if (::lstat(folder.c_str(), &seen) != 0) return lastError();
  if (!S_ISDIR(seen.st_mode)) return make_error_code(Refusal::notAFolder);
  if (seen.st_uid != ::geteuid()) return make_error_code(Refusal::ownedByAnother);
  // A shared folder such as /tmp (sticky, open to all) is never narrowed, even by root.
  if ((seen.st_mode & S_ISVTX) != 0) return make_error_code(Refusal::openToOthers);
  const Descriptor opened{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
  if (opened.fd < 0) return errno == ELOOP || errno == ENOTDIR ? make_error_code(Refusal::notAFolder) : lastError();
  return narrow(opened.fd, seen, folderMode);
}

std::error_code checkFolder(const std::filesystem::path& folder) {
  struct stat seen {};
  if (::lstat(folder.c_str(), &seen) != 0) return lastError();
  if (!S_ISDIR(seen.st_mode)) return make_error_code(Refusal::notAFolder);
  if (seen.st_uid != ::geteuid()) return make_error_code(Refusal::ownedByAnother);
  if ((seen.st_mode & (S_IWGRP | S_IWOTH)) != 0) return make_error_code(Refusal::openToOthers);
  return {};
}

std::error_code tightenFile(const std::filesystem::path& file) {
  struct stat seen {};
  if (::lstat(file.c_str(), &seen) != 0) return errno == ENOENT ? std::error_code() : lastError();
  if (!S_ISREG(seen.st_mode)) return make_error_code(Refusal::notAFile);
  if (seen.st_uid != ::geteuid()) return make_error_code(Refusal::ownedByAnother);
  if ((seen.st_mode & 077) == 0) return {};
  // O_NONBLOCK: should the file have been swapped for a pipe since lstat, the open
  // does not wait for a writer (and the inode check below refuses it).
  const Descriptor opened{::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (opened.fd < 0) return errno == ELOOP ? make_error_code(Refusal::notAFile) : lastError();
  return narrow(opened.fd, seen, fileMode);
}

std::error_code tightenFiles(const std::filesystem::path& folder, const std::string& prefix) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return errno == ENOENT ? std::error_code() : lastError();
  std::error_code first;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !name.starts_with(prefix)) continue;
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    const std::error_code error = tightenFile(folder / name);
    if (error && error != make_error_code(Refusal::notAFile) && !first) first = error;
  }
  ::closedir(listing);
  return first;
}

}  // namespace sorrelby::PrivateFiles
