#include "platform/calendars/VdirFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/files/SetAside.h"

namespace sorrelby::VdirFiles {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

Version versionFrom(const struct stat& info) {
  return {info.st_dev, info.st_ino, info.st_size,
          static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec,
          static_cast<long long>(info.st_ctim.tv_sec) * 1'000'000'000LL + info.st_ctim.tv_nsec};
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, giving the error of close.
  std::error_code close() {
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 && ::close(fd) != 0 ? lastError() : std::error_code();
  }

 private:
  int fd_;
};

std::error_code syncFolder(const std::filesystem::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return lastError();
  if (::fsync(fd.get()) != 0 && errno != EINVAL) return lastError();
  return {};
}

std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
  static std::mt19937_64 random{std::random_device{}()};
  static const char digits[] = "0123456789abcdef";
  std::string suffix;
  for (std::uint64_t bits = random(), i = 0; i < 12; ++i, bits >>= 4) suffix.push_back(digits[bits & 15]);
  return file.parent_path() / ("." + file.filename().string() + "." + suffix + ".tmp");
}

// Writes the bytes into a new temporary file beside `file`, flushed, with `mode`.
std::error_code writeTemporary(const std::filesystem::path& temporary, std::string_view bytes, mode_t mode) {
  Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.get() < 0) return lastError();
  auto fail = [&] {
    const std::error_code error = lastError();
    fd.close();
    ::unlink(temporary.c_str());
    return error;
  };
  if (::fchmod(fd.get(), mode) != 0) return fail();
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail();
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return fail();
  if (const std::error_code error = fd.close()) {
    ::unlink(temporary.c_str());
    return error;
  }
  return {};
}

}  // namespace

ReadResult read(const std::filesystem::path& file, std::size_t maxBytes) {
  ReadResult result;
  // Without O_NONBLOCK, opening a named pipe waits for a writer for ever; the kind of
  // file is told by the descriptor itself, so that nothing is swapped in between.
  // Links are followed, as the sync tools and khal follow them.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    result.error = lastError();
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.error = lastError();
    return result;
  }
  result.version = versionFrom(info);
  if (!S_ISREG(info.st_mode)) {
    result.error = std::make_error_code(std::errc::not_supported);
    return result;
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    result.tooLarge = true;
    return result;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = lastError();
      return result;
    }
    if (n == 0) break;
    result.bytes.append(buffer, static_cast<std::size_t>(n));
    if (result.bytes.size() > maxBytes) {
      result.bytes.clear();
      result.tooLarge = true;
      return result;
    }
  }
  return result;
}

std::error_code versionOf(const std::filesystem::path& file, Version* version) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return lastError();
  *version = versionFrom(info);
  return {};
}

std::error_code replace(const std::filesystem::path& file, std::string_view bytes) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return lastError();
  const std::filesystem::path temporary = temporaryBeside(file);
  if (const std::error_code error = writeTemporary(temporary, bytes, info.st_mode & 07777)) return error;
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const std::error_code error = lastError();
    ::unlink(temporary.c_str());
    return error;
  }
  return syncFolder(file.parent_path());
}

std::error_code create(const std::filesystem::path& file, std::string_view bytes) {
  const std::filesystem::path temporary = temporaryBeside(file);
  if (const std::error_code error = writeTemporary(temporary, bytes, 0600)) return error;
  if (const std::error_code error = SetAside::moveWithoutReplacing(temporary, file)) {
    ::unlink(temporary.c_str());
    return error;
  }
  return syncFolder(file.parent_path());
}

std::error_code remove(const std::filesystem::path& file) {
  if (::unlink(file.c_str()) != 0) return lastError();
  return syncFolder(file.parent_path());
}

}  // namespace sorrelby::VdirFiles
