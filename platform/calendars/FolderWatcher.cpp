#include "platform/calendars/FolderWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace sorrelby {

namespace {

constexpr std::uint32_t folderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                       IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

FolderWatcher::FolderWatcher(Changed changed) : changed_(std::move(changed)) {
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ >= 0) {
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
  }
}

FolderWatcher::~FolderWatcher() {
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

bool FolderWatcher::watch(const std::filesystem::path& folder) {
  if (fd_ < 0) return false;
  if (byPath_.contains(folder)) return true;
  const int wd = ::inotify_add_watch(fd_, folder.c_str(), folderEvents);
  if (wd < 0) return false;
  // One folder reached through two paths has one watch: the later path names it.
  if (auto old = byWatch_.find(wd); old != byWatch_.end()) byPath_.erase(old->second);
  byWatch_[wd] = folder;
  byPath_[folder] = wd;
  return true;
}

void FolderWatcher::unwatch(const std::filesystem::path& folder) {
  auto it = byPath_.find(folder);
  if (it == byPath_.end()) return;
  ::inotify_rm_watch(fd_, it->second);
  byWatch_.erase(it->second);
  byPath_.erase(it);
}

std::set<std::filesystem::path> FolderWatcher::folders() const {
  std::set<std::filesystem::path> all;
  for (const auto& [path, wd] : byPath_) all.insert(path);
  return all;
}

void FolderWatcher::readEvents() {
  std::set<std::filesystem::path> changed;
  bool everything = false;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    for (char* at = buffer; at < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) everything = true;
      auto it = byWatch_.find(event->wd);
      if (it == byWatch_.end()) continue;
      changed.insert(it->second);
      if (event->mask & IN_IGNORED) {
        byPath_.erase(it->second);
        byWatch_.erase(it);
      }
    }
  }
  if (!changed.empty() || everything) changed_(changed, everything);
}

}  // namespace sorrelby
