#pragma once
// The user's synced state on disk: one SQLite file, "book.sqlite", every record
// one row of table `line` holding its canonical JSON text (column `book`) beside
// the text the backup account has (column `account`), and one row of table
// `journal_memory` saying where this device stands in the backup journal.
//
// All SQLite work runs on the object's own serial queue, and only there. The
// public operations may be called from any thread: each runs its work on the
// queue and waits for it (or, for the ...Async ones, returns at once); called
// from a block already on the queue, they run in place. Destruction runs every
// queued block, then joins the queue's thread, then closes the file.
//
// Writes touch only the rows whose text changed since the last write, measured
// against kept copies of what the file holds. A failed write is rolled back and
// leaves the kept copies as they were, so the next write sends the same lines
// again; the failure is printed and returned to the caller.
//
// A file that is really unreadable (not a database, damaged, or without the
// schema it claims) is set aside under a name holding ".unreadable-" and a time,
// and a fresh book starts. A file that is only busy, locked, full or otherwise
// failing is never set aside: the database is then unavailable, reads throw
// and writes fail with the reason, and the file is left as it is.

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "Sorrelby/store/SerialQueue.h"
#include "Sorrelby/store/Sqlite.h"
#include "core/journal/BookLines.h"
#include "core/journal/JournalMemory.h"
#include "core/state/GlobalState.h"

namespace sorrelby {

class BookDatabase {
 public:
  // The error value of the database: its text form is the message.
  using Failure = SqliteFailure;

  // The journal memory row with this device's own answers. In the kept copy the
  // journal's account is always empty: the account lives in column `account`.
  struct Memory {
    JournalMemory journal;
    // The user's answer that a held mass deletion may be sent.
    bool sendMassDeletion = false;
    // The backup account that the account lines belong to; empty for none.
    std::string owner;

    friend bool operator==(const Memory&, const Memory&) = default;
  };

  struct Options {
    // The clock of set-aside names.
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
    // How long a statement waits for another connection's lock before it fails as busy.
    int busyTimeoutMilliseconds = 5000;
    // The lines of a long book are decoded on up to this many threads (and no
    // more than the cores the process may run on), as SQLite, on the queue
    // alone, still reads the next ones.
    std::size_t decodingThreads = 8;
  };

  static constexpr int schemaVersion = 1;
  static constexpr std::string_view queueLabel = "com.bramwick.sorrelby.book";

  // Opens or creates the file on the queue and waits for it. Usable whatever the
  // outcome: see `unavailable()`.
  explicit BookDatabase(std::filesystem::path url);
  BookDatabase(std::filesystem::path url, Options options);
  ~BookDatabase();
  BookDatabase(const BookDatabase&) = delete;
  BookDatabase& operator=(const BookDatabase&) = delete;

  const std::filesystem::path& url() const noexcept { return url_; }
  // True when no file existed before this run opened it (or the file held no
  // schema yet), or when a set-aside has just started a fresh file.
  bool isNew();
  // Why the file cannot be used, when it cannot: it was left in place, reads
  // throw this failure and writes return it. None while the database works.
  std::optional<Failure> unavailable();
  // An unreadable file this run moved away before starting a fresh one: why, and the
  // name it now has in the same folder. None when nothing was set aside.
  struct SetAsideFile {
    std::string reason;
    std::string fileName;
  };
  std::optional<SetAsideFile> setAsideFile();

  // The stored state. Damaged lines are left out (and left in the file),
  // printed one by one. Throws Failure when the database is unavailable or the
  // read fails without the file being at fault; an unreadable file is set aside
  // and the result is the empty state.
  GlobalState readBook();
  // Writes the lines of the state that differ from the last written state, in one transaction.
  [[nodiscard]] std::optional<Failure> writeBook(const GlobalState& state);
  // The same, queued: the state is copied now; the future tells the outcome.
  std::future<std::optional<Failure>> writeBookAsync(GlobalState state);

  // The journal memory with the account rebuilt from column `account`. An
  // account that does not read is forgotten and built again from nothing.
  // Throws Failure like readBook.
  Memory readMemory();
  // After a journal pass: the book lines, the account lines and the memory row, in one transaction.
  [[nodiscard]] std::optional<Failure> saveJournal(const GlobalState& book, const Memory& memory);
  [[nodiscard]] std::optional<Failure> setSendMassDeletion(bool send);
  // Drops the account lines and starts the journal memory again for `owner`.
  [[nodiscard]] std::optional<Failure> forgetAccount(const std::string& owner);
  // Deletes every line and the journal memory.
  [[nodiscard]] std::optional<Failure> wipe();

  // Runs a block on the queue: waiting for it, or returning its future.
  template <class F>
  auto sync(F&& block) {
    return queue_.sync(std::forward<F>(block));
  }
  template <class F>
  auto async(F&& block) {
    return queue_.async(std::forward<F>(block));
  }

 private:
  // On the queue.
  void open();
  void configure();
  int readVersion();
  // Throws an unreadable-file Failure when a file of `version` lacks the book's tables.
  void checkSchema(int version);
  void createSchemaInTransaction();
  void createSchema();
  void loadMemory();
  void setAside(const std::string& reason);
  void startFreshFile();
  template <class Visit>
  bool readLines(std::string_view column, Visit&& visit);
  std::optional<BookRead> readColumn(std::string_view column);
  GlobalState readBookOnQueue();
  Memory readMemoryOnQueue();
  template <class Body>
  std::optional<Failure> inTransaction(Body&& body);
  void writeBookLines(const GlobalState& state);
  void writeAccountLines(const GlobalState& account);
  void writeMemory(const Memory& memory);
  void forgetAccountLines(const std::string& owner);

  const std::filesystem::path url_;
  const Options options_;
  SqliteConnection db_;
  bool isNew_ = false;
  // The file holds a schema version above ours: used as it is, never set aside.
  bool newerSchema_ = false;
  std::optional<Failure> unavailable_;
  std::optional<SetAsideFile> setAsideFile_;
  // The kept copies: what the file holds.
  GlobalState writtenBook_;
  std::optional<GlobalState> writtenAccount_;
  Memory writtenMemory_;
  // Frees states that the database no longer keeps, off its queue.
  SerialQueue releases_;
  // Last: destroyed first, so that queued blocks run while everything above lives.
  SerialQueue queue_;
};

}  // namespace sorrelby
