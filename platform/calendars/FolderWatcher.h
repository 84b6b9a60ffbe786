#pragma once
// Watches folders for any change of their entries, including a file rewritten in
// place (which a directory watch of QFileSystemWatcher does not report), through
// inotify on Qt's event loop. Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class QSocketNotifier;

namespace sorrelby {

class FolderWatcher {
 public:
  // `changed` receives the watched folders that changed; `everything` is set when
  // the kernel dropped events (any folder may have changed).
  using Changed = std::function<void(const std::set<std::filesystem::path>& folders, bool everything)>;

  explicit FolderWatcher(Changed changed);
  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  // Starts watching a folder (again: nothing new); false when it cannot be watched.
  bool watch(const std::filesystem::path& folder);
  void unwatch(const std::filesystem::path& folder);
  bool watches(const std::filesystem::path& folder) const { return byPath_.contains(folder); }
  std::set<std::filesystem::path> folders() const;

 private:
  void readEvents();

  Changed changed_;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::map<int, std::filesystem::path> byWatch_;
  std::map<std::filesystem::path, int> byPath_;
};

}  // namespace sorrelby
