#pragma once
// The storage in one SQLite file ("sorrelby-server.sqlite" in the data folder),
// in WAL mode. With full syncs (the default) a transaction that committed, and
// so every request that was answered, survives a crash of the process or of the
// machine; with normal syncs it survives a crash or kill of the process, and a
// power cut may lose the last ones (quicker: the log is synced at checkpoints).
// One connection writes, one transaction at a time; reading transactions run
// alongside it, each on a read-only connection of its own that sees the file as
// the last commit before it began left it.
//
// Writers that come while others wait share a commit: each runs its work in
// turn, under a savepoint of one open transaction, and the last of them (or the
// one that fills the group) commits for all, so that a hundred waiting writes
// cost one sync of the log rather than a hundred. None of them returns before
// the commit that holds its work is durable; a failed commit fails them all.
//
// The log is copied back into the file (checkpointed) by a thread of its own,
// on a connection of its own, once it passes checkpointPages: the writers do
// not wait for it. Should the log still grow (readers keeping it in use, the
// thread falling behind) past four times that, the writer, after its commit,
// copies it back and starts it again from its beginning before the next write,
// so that it cannot grow for ever.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
  // The log's size, in pages, from which the checkpoint thread copies it back.
  static constexpr int checkpointPages = 4000;

 private:
  struct Connection;
  std::unique_ptr<Connection> openReader();
  void checkpoints(std::unique_ptr<Connection> connection);
  static int committed(void* storage, sqlite3* db, const char* name, int pages);

  // The writes of one open transaction, awaiting its commit.
  struct Group {
    bool done = false;
    // Why its commit failed.
    std::optional<std::string> failure;
  };
  // With mutex_ held, after a work, with one work in the open group at least:
  // commits the group, unless writers wait to join it and it has room; gives
  // the group when left open.
  std::shared_ptr<Group> settle(std::unique_lock<FairMutex>& lock);
  void end(std::shared_ptr<Group> group, std::optional<std::string> failure);

  std::filesystem::path file_;
  // Writers wait their turn in the order they came.
  FairMutex mutex_;
  std::unique_ptr<Connection> connection_;
  // The open transaction's group, none between transactions; its size.
  std::shared_ptr<Group> group_;
  int members_ = 0;
  // The log's size after the writer's last commit, and the size from which the
  // writer starts it again itself.
  static constexpr int restartPages = 4 * checkpointPages;
  int writerLogPages_ = 0;
  int restartAbove_ = restartPages;
  std::mutex groupsMutex_;
  std::condition_variable groupEnded_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Connection>> idleReaders_;

  // The log's size after the last commit, and how many commits there were,
  // for the checkpoint thread; set with checkpointMutex_ held.
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWanted_;
  int logPages_ = 0;
  std::int64_t commits_ = 0;
  bool stopping_ = false;
  // Held while a checkpoint runs, the thread's or the writer's.
  std::mutex copying_;
  std::thread checkpointer_;
};

}  // namespace sorrelby::server
