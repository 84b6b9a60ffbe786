#pragma once
// The storage in one SQLite file ("sorrelby-server.sqlite" in the data folder),
// in WAL mode. With full syncs (the default) a transaction that committed, and
// so every request that was answered, survives a crash of the process or of the
// machine; with normal syncs it survives a crash or kill of the process, and a
// power cut may lose the last ones (quicker: the log is synced at checkpoints).
// One connection writes, one transaction at a time; reading transactions run
// alongside it, each on a read-only connection of its own that sees the file as
// the last commit before it began left it.

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/FairMutex.h"
#include "server/Storage.h"

struct sqlite3;

namespace sorrelby::server {

class SqliteStorage : public Storage {
 public:
  enum class Sync { full, normal };
  // Opens or makes the file; throws StorageError when it cannot.
  explicit SqliteStorage(const std::filesystem::path& file, Sync sync = Sync::full);
  ~SqliteStorage() override;
  SqliteStorage(const SqliteStorage&) = delete;
  SqliteStorage& operator=(const SqliteStorage&) = delete;

  void transact(const std::function<void(Transaction&)>& work) override;
  void read(const std::function<void(Transaction&)>& work) override;

  static constexpr const char* fileName = "sorrelby-server.sqlite";

 private:
  struct Connection;
  std::unique_ptr<Connection> openReader();

  std::filesystem::path file_;
  // Writers wait their turn in the order they came.
  FairMutex mutex_;
  std::unique_ptr<Connection> connection_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Connection>> idleReaders_;
};

}  // namespace sorrelby::server
