#include "Sorrelby/store/BookDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory_resource>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "core/journal/BookLines.h"
#include "core/journal/RecordKeys.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"
#include "platform/Diagnostics.h"
#include "platform/files/PrivateFiles.h"
#include "platform/files/SetAside.h"
#include "Sorrelby/store/TaskPool.h"

namespace sorrelby {

namespace {

// The book for the user alone: SQLite makes its -wal and -shm files with the book's
// mode, so narrowing the book as soon as it is open covers them; ones an earlier run
// left are narrowed too.
void tightenBookFiles(const std::filesystem::path& book) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::ignore = PrivateFiles::tightenFile(book.string() + suffix);
  }
}

constexpr std::string_view createLineTable =
    "CREATE TABLE IF NOT EXISTS line (\n"
    "  tbl TEXT NOT NULL,\n"
    "  id TEXT NOT NULL,\n"
    "  book TEXT,\n"
    "  account TEXT,\n"
    "  tracker TEXT,\n"
    "  alive INTEGER NOT NULL DEFAULT 0 CHECK (alive IN (0, 1)),\n"
    "  PRIMARY KEY (tbl, id)\n"
    ") WITHOUT ROWID";
constexpr std::string_view createUnsentIndex =
    "CREATE INDEX IF NOT EXISTS line_unsent ON line (tbl, id) WHERE book IS NOT account";
constexpr std::string_view createTrackerIndex =
    "CREATE INDEX IF NOT EXISTS line_tracker ON line (tracker) WHERE tracker IS NOT NULL";
constexpr std::string_view createMemoryTable =
    "CREATE TABLE IF NOT EXISTS journal_memory (\n"
    "  only INTEGER PRIMARY KEY CHECK (only = 1),\n"
    "  epoch INTEGER NOT NULL DEFAULT 0,\n"
    "  cursor INTEGER NOT NULL DEFAULT 0,\n"
    "  base INTEGER NOT NULL DEFAULT 0,\n"
    "  version INTEGER NOT NULL DEFAULT 1,\n"
    "  skipped TEXT NOT NULL DEFAULT '[]',\n"
    "  send_mass_deletion INTEGER NOT NULL DEFAULT 0 CHECK (send_mass_deletion IN (0, 1)),\n"
    "  owner TEXT NOT NULL DEFAULT ''\n"
    ")";
constexpr std::string_view setUserVersion = "PRAGMA user_version = 1";

constexpr std::string_view walMode = "PRAGMA journal_mode = WAL";
constexpr std::string_view durabilityPragmas[] = {"PRAGMA synchronous = FULL", "PRAGMA fullfsync = ON",
                                                  "PRAGMA checkpoint_fullfsync = ON"};

constexpr std::string_view begin = "BEGIN IMMEDIATE";
constexpr std::string_view commit = "COMMIT";
constexpr std::string_view rollback = "ROLLBACK";

constexpr std::string_view selectMemory =
    "SELECT epoch, cursor, base, version, skipped, send_mass_deletion, owner FROM journal_memory WHERE only = 1";
constexpr std::string_view replaceMemory =
    "INSERT OR REPLACE INTO journal_memory (only, epoch, cursor, base, version, skipped, send_mass_deletion, owner)\n"
    "VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7)";

constexpr std::string_view updateBook = "UPDATE line SET book = ?1 WHERE tbl = ?2 AND id = ?3";
constexpr std::string_view insertBook = "INSERT INTO line (book, tbl, id) VALUES (?1, ?2, ?3)";
constexpr std::string_view clearBook = "UPDATE line SET book = NULL WHERE tbl = ?1 AND id = ?2";
constexpr std::string_view updateAccount =
    "UPDATE line SET account = ?1, tracker = ?2, alive = ?3 WHERE tbl = ?4 AND id = ?5";
constexpr std::string_view insertAccount =
    "INSERT INTO line (account, tracker, alive, tbl, id) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr std::string_view clearAccount =
    "UPDATE line SET account = NULL, tracker = NULL, alive = 0 WHERE tbl = ?1 AND id = ?2";
constexpr std::string_view deleteEmptyLine =
    "DELETE FROM line WHERE tbl = ?1 AND id = ?2 AND book IS NULL AND account IS NULL";
constexpr std::string_view clearAllAccounts =
    "UPDATE line SET account = NULL, tracker = NULL, alive = 0 WHERE account IS NOT NULL";
constexpr std::string_view deleteLinesWithoutBook = "DELETE FROM line WHERE book IS NULL";
constexpr std::string_view deleteAllLines = "DELETE FROM line";
constexpr std::string_view deleteMemory = "DELETE FROM journal_memory";

// A record key's table name (before the first "/") and id (all after it).
std::pair<std::string_view, std::string_view> splitKey(std::string_view key) {
  const std::size_t slash = key.find('/');
  if (slash == std::string_view::npos) return {key, {}};
  return {key.substr(0, slash), key.substr(slash + 1)};
}

// The skipped numbers as stored: ascending, decimal, "[3,7]".
std::string skippedText(const std::set<std::int64_t>& skipped) {
  std::string text = "[";
  for (std::int64_t number : skipped) {
    if (text.size() > 1) text += ',';
    text += std::to_string(number);
  }
  text += ']';
  return text;
}

// A stored skipped text; anything but a JSON array of integers gives no numbers.
std::set<std::int64_t> readSkipped(std::string_view text) {
  try {
    std::set<std::int64_t> numbers;
    const JSONValue json = JSONValue::parse(text);
    for (const JSONValue& number : json.asArray()) numbers.insert(decodeAs<std::int64_t>(number));
    return numbers;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return {};
  }
}

// Stored lines, (key, text) in key order, their bytes kept elsewhere.
using Rows = std::vector<std::pair<std::string_view, std::string_view>>;

// A copy of `bytes` in the arena, which keeps it until the arena goes.
std::string_view keep(std::pmr::monotonic_buffer_resource& arena, std::string_view bytes) {
  if (bytes.empty()) return {};
  char* copy = static_cast<char*>(arena.allocate(bytes.size(), 1));
  std::memcpy(copy, bytes.data(), bytes.size());
  return {copy, bytes.size()};
}

// The blocks of the run arenas, kept once a run is read for the runs after it: the
// copy of each line then goes to pages already made, and most often still cached,
// not to fresh ones that fault one by one. All go with the pool.
class BlockPool final : public std::pmr::memory_resource {
 public:
  BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  ~BlockPool() override {
    for (const auto& [size, block] : free_) std::pmr::new_delete_resource()->deallocate(block, size.first, size.second);
  }

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    {
      std::lock_guard lock(mutex_);
      if (const auto kept = free_.find({bytes, alignment}); kept != free_.end()) {
        void* block = kept->second;
        free_.erase(kept);
        return block;
      }
    }
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  }
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
    std::lock_guard lock(mutex_);
    free_.emplace(std::pair(bytes, alignment), block);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  std::mutex mutex_;
  // (bytes, alignment) of each kept block.
  std::multimap<std::pair<std::size_t, std::size_t>, void*> free_;
};

// Reads stored lines into a state while they are still being read from the
// file: the lines are cut into runs of consecutive keys, and each run, once
// whole, is read on a helper thread (pure work, no SQLite) while the file gives
// the next; the runs' states are joined in key order at the end. A book of one
// run is read on the calling thread alone. When more runs wait than there are
// helpers, the calling thread reads one before it goes on: the runs waiting, and
// the bytes they hold, stay few, and their arenas' blocks serve again.
class RunReader {
 public:
  // On up to `threads` threads, and no more than the cores the process may run on.
  explicit RunReader(std::size_t threads) : readers_(std::min(usableCores(), std::max<std::size_t>(1, threads))) {}
  RunReader(const RunReader&) = delete;
  RunReader& operator=(const RunReader&) = delete;
  ~RunReader() { stop(); }

  // The line's bytes are copied into the run's own arena, which goes once the run is read.
  void add(std::string_view key, std::string_view text) {
    if (!fillingArena_) fillingArena_ = std::make_unique<std::pmr::monotonic_buffer_resource>(arenaBlock, &blocks_);
    filling_.emplace_back(keep(*fillingArena_, key), keep(*fillingArena_, text));
    if (filling_.size() == linesPerRun) publish();
  }

  // The state of every line added; the calling thread reads runs too.
  BookRead finish() && {
    if (!filling_.empty()) publish();
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    ready_.notify_all();
    if (runs_.size() > 1) addHelpers();
    work();
    stop();
    for (const auto& run : runs_) {
      if (run.error) std::rethrow_exception(run.error);  // only running out of memory gets here
    }
    std::vector<BookLineReader> readers;
    readers.reserve(runs_.size());
    for (auto& run : runs_) readers.push_back(std::move(run.reader));
    // The tables are built side by side on as many threads as read the runs.
    TaskPool pool(runs_.size() > 1 ? helpersWanted() : 0);
    return BookLineReader::finish(std::move(readers), pool.runner());
  }

  // The table of the texts the runs shared, once the state is built: freeing it takes a
  // while at the end of a load, so that it may go on another thread.
  std::shared_ptr<BookLineTexts> sharedTexts() && { return std::move(texts_); }

 private:
  static constexpr std::size_t linesPerRun = 4096;
  // The first block of a run's arena; later blocks grow from it.
  static constexpr std::size_t arenaBlock = std::size_t{1} << 18;

  struct Run {
    Rows rows;
    // The bytes of the rows: SQLite's texts live only until its next row.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> arena;
    BookLineReader reader;
    std::exception_ptr error;
  };

  void publish() {
    {
      std::lock_guard lock(mutex_);
      runs_.push_back(Run{std::move(filling_), std::move(fillingArena_), BookLineReader(texts_), nullptr});
    }
    filling_ = Rows();
    filling_.reserve(linesPerRun);
    // Helpers start with the second run: a book of one run is read on the calling thread.
    if (runs_.size() > 1) addHelpers();
    ready_.notify_one();
    Run* run = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (runs_.size() - next_ > std::max<std::size_t>(1, threads_.size())) run = &runs_[next_++];
    }
    if (run != nullptr) read(*run);
  }

  // The helpers the read may have now, beside the calling thread.
  std::size_t helpersWanted() const { return readers_ - 1; }

  // Starts the helpers the read may have and has not yet.
  void addHelpers() {
    for (std::size_t wanted = helpersWanted(); threads_.size() < wanted;) threads_.emplace_back([this] { work(); });
  }

  // Reads runs until none is left and no more will come.
  void work() {
    for (;;) {
      Run* run = nullptr;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return next_ < runs_.size() || closed_ || stopped_; });
        if (stopped_ || next_ == runs_.size()) return;
        run = &runs_[next_++];
      }
      read(*run);
    }
  }

  static void read(Run& run) {
    try {
      // Room for each table first, so that no table's list of rows grows step by step.
      std::map<std::string_view, std::size_t, std::less<>> counts;
      for (const auto& [key, text] : run.rows) {
        if (const auto parts = splitLineKey(key)) ++counts[parts->first];
      }
      for (const auto& [table, count] : counts) run.reader.reserve(table, count);
      for (const auto& [key, text] : run.rows) run.reader.add(key, text);
      run.reader.endOfLines();
    } catch (...) {
      run.error = std::current_exception();
    }
    // The reader copied what it keeps: the run's bytes go now, not at the end of the book.
    run.rows = Rows();
    run.arena.reset();
  }

  // Lets the helpers go once the runs they are reading are read; they take no other.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    ready_.notify_all();
    threads_.clear();  // joins
  }

  // The threads the read may take at most.
  const std::size_t readers_;
  // The texts that the runs' readers hold once for the whole book.
  std::shared_ptr<BookLineTexts> texts_ = std::make_shared<BookLineTexts>();
  // First: the arenas give their blocks back to it.
  BlockPool blocks_;
  Rows filling_;
  std::unique_ptr<std::pmr::monotonic_buffer_resource> fillingArena_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Run> runs_;  // its elements stay where they are as it grows
  std::size_t next_ = 0;  // the first run that no thread has taken
  bool closed_ = false;   // no run will come
  bool stopped_ = false;  // no run is to be taken
  std::vector<std::jthread> threads_;
};

}  // namespace

BookDatabase::BookDatabase(std::filesystem::path url) : BookDatabase(std::move(url), Options()) {}

BookDatabase::BookDatabase(std::filesystem::path url, Options options)
    : url_(std::move(url)),
      options_(std::move(options)),
      releases_(std::string(queueLabel) + ".releases"),
      queue_(std::string(queueLabel)) {
  queue_.sync([this] { open(); });
}

BookDatabase::~BookDatabase() = default;

bool BookDatabase::isNew() {
  return queue_.sync([this] { return isNew_; });
}

std::optional<BookDatabase::Failure> BookDatabase::unavailable() {
  return queue_.sync([this] { return unavailable_; });
}

std::optional<BookDatabase::SetAsideFile> BookDatabase::setAsideFile() {
  return queue_.sync([this] { return setAsideFile_; });
}

// MARK: - Opening

void BookDatabase::open() {
  std::error_code ignored;
  const bool existed = std::filesystem::exists(url_, ignored);
  // A missing folder is made for the user alone (the data folder's lock narrows its
  // own); one that exists is not ours to change. The open below reports a real problem.
  if (!std::filesystem::exists(url_.parent_path(), ignored)) {
    std::ignore = PrivateFiles::ensureFolder(url_.parent_path());
  }
  try {
    db_ = SqliteConnection::open(url_);
    tightenBookFiles(url_);
  } catch (const Failure& failure) {
    // SQLite opens lazily: a failure here is a folder, a permission or a
    // resource problem, never proof that the file is unreadable.
    unavailable_ = Failure("it does not open: " + failure.message(), failure.resultCode());
    say("BookDatabase: " + unavailable_->message());
    return;
  }
  db_.setBusyTimeout(options_.busyTimeoutMilliseconds);
  try {
    // Whether the file is a book is decided by reading alone: a file set aside
    // keeps exactly the bytes it was found with.
    const int version = readVersion();
    checkSchema(version);
    configure();
    bool createdSchema = false;
    if (version == 0) {
      createSchemaInTransaction();
      createdSchema = true;
    } else if (version > schemaVersion) {
      newerSchema_ = true;
      say("BookDatabase: schema " + std::to_string(version) + " is newer than " + std::to_string(schemaVersion));
    }
    loadMemory();
    // A file that held no schema yet was never a book: a run that stopped
    // before creating it left it behind.
    isNew_ = !existed || createdSchema;
  } catch (const Failure& failure) {
    if (failure.isFileUnreadable()) {
      setAside(failure.message());
    } else {
      unavailable_ = failure;
      db_.close();
      say("BookDatabase: the book cannot be used now, " + failure.message());
    }
  }
}

void BookDatabase::configure() {
  db_.execute(walMode);
  for (std::string_view pragma : durabilityPragmas) db_.execute(pragma);
}

int BookDatabase::readVersion() {
  SqliteStatement statement = db_.prepare("PRAGMA user_version");
  if (!statement.step()) throw Failure(db_.errorMessage());
  return statement.columnInt(0);
}

void BookDatabase::checkSchema(int version) {
  if (version > schemaVersion) return;  // a newer book is that version's to judge
  if (version == 0) {
    // The schema and its version are written in one transaction: a file without
    // the version holds no table of ours, and one holding tables is another
    // program's database.
    SqliteStatement statement = db_.prepare("SELECT count(*) FROM sqlite_master");
    if (!statement.step()) throw Failure(db_.errorMessage());
    if (statement.columnInt(0) != 0) throw Failure("a database without the book's tables", SQLITE_ERROR);
    return;
  }
  // Preparing fails ("no such table", "no such column") where the schema lacks what it claims.
  for (std::string_view probe : {"SELECT tbl, id, book, account, tracker, alive FROM line LIMIT 0",
                                 "SELECT epoch, cursor, base, version, skipped, send_mass_deletion, owner "
                                 "FROM journal_memory LIMIT 0"}) {
    (void)db_.prepare(probe);
  }
}

void BookDatabase::createSchemaInTransaction() {
  db_.execute(begin);
  try {
    createSchema();
    db_.execute(commit);
  } catch (const Failure&) {
    try {
      db_.execute(rollback);
    } catch (const Failure&) {
      // The first failure is the one that tells.
    }
    throw;
  }
}

void BookDatabase::createSchema() {
  for (std::string_view statement :
       {createLineTable, createUnsentIndex, createTrackerIndex, createMemoryTable, setUserVersion}) {
    db_.execute(statement);
  }
}

void BookDatabase::loadMemory() {
  SqliteStatement statement = db_.prepare(selectMemory);
  if (!statement.step()) return;
  Memory memory;
  memory.journal.epoch = statement.columnInt64(0);
  memory.journal.cursor = statement.columnInt64(1);
  memory.journal.base = statement.columnInt64(2);
  memory.journal.version = statement.columnInt64(3);
  memory.journal.skipped = readSkipped(statement.columnIsNull(4) ? "[]" : statement.columnText(4));
  memory.sendMassDeletion = statement.columnInt(5) == 1;
  memory.owner = std::string(statement.columnText(6));
  writtenMemory_ = std::move(memory);
}

// MARK: - Setting aside

void BookDatabase::setAside(const std::string& reason) {
  say("BookDatabase: set aside, " + reason);
  // The log goes along with the file as it is: nothing is copied into the damaged file.
  db_.keepLogOnClose();
  db_.close();

  // book.unreadable-2026-01-31T08-15-00Z.sqlite, with a number added when an
  // earlier set-aside of the same second holds that name.
  const std::string stamp = SetAside::fileStamp(options_.now(), false);
  const std::filesystem::path stem = url_.parent_path() / url_.stem();
  const std::string extension = url_.extension().string();
  const char* const suffixes[] = {"", "-wal", "-shm"};
  std::string target;
  for (int attempt = 1;; ++attempt) {
    target = stem.string() + ".unreadable-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "") + extension;
    bool taken = false;
    std::error_code ignored;
    for (const char* suffix : suffixes) taken = taken || std::filesystem::exists(target + suffix, ignored);
    if (!taken) break;
  }
  for (const char* suffix : suffixes) {
    const std::error_code error = SetAside::moveWithoutReplacing(url_.string() + suffix, target + suffix);
    if (error && error != std::errc::no_such_file_or_directory) {
      // A fresh book here would stand on top of what could not be moved.
      unavailable_ = Failure("the unreadable book cannot be set aside (" + error.message() + "): " + reason);
      say("BookDatabase: " + unavailable_->message());
      return;
    }
  }

  setAsideFile_ = SetAsideFile{reason, std::filesystem::path(target).filename().string()};
  writtenBook_ = GlobalState();
  writtenAccount_.reset();
  writtenMemory_ = Memory();
  startFreshFile();
}

void BookDatabase::startFreshFile() {
  try {
    db_ = SqliteConnection::open(url_);
    tightenBookFiles(url_);
    db_.setBusyTimeout(options_.busyTimeoutMilliseconds);
    db_.execute(walMode);
    createSchemaInTransaction();
  } catch (const Failure& failure) {
    say("BookDatabase: no base at all, " + failure.message());
    db_.close();
    unavailable_ = failure;
    return;
  }
  for (std::string_view pragma : durabilityPragmas) {
    try {
      db_.execute(pragma);
    } catch (const Failure&) {
      // The fresh book works without it.
    }
  }
  isNew_ = true;
}

// MARK: - Reading

// Visits (key, text) of every row whose column is not NULL, in key order.
// False when the file had to be set aside. Throws when the read fails for a
// reason that is not the file's fault.
template <class Visit>
bool BookDatabase::readLines(std::string_view column, Visit&& visit) {
  if (!db_.isOpen()) throw unavailable_.value_or(Failure("no base"));
  try {
    std::string text = "SELECT tbl, id, ";
    text += column;
    text += " FROM line WHERE ";
    text += column;
    text += " IS NOT NULL";
    SqliteStatement statement = db_.prepare(text);
    std::string key;
    while (statement.step()) {
      key.assign(statement.columnText(0));
      key += '/';
      key += statement.columnText(1);
      visit(std::string_view(key), statement.columnText(2));
    }
    return true;
  } catch (const Failure& failure) {
    // A book of a newer version that this one cannot read is that version's to
    // read, not this one's to set aside.
    if (!failure.isFileUnreadable() || newerSchema_) throw;
    setAside(failure.message());
    return false;
  }
}

std::optional<BookRead> BookDatabase::readColumn(std::string_view column) {
  RunReader runs(options_.decodingThreads);
  if (!readLines(column, [&](std::string_view key, std::string_view text) { runs.add(key, text); })) {
    return std::nullopt;
  }
  BookRead read = std::move(runs).finish();
  (void)releases_.async([texts = std::move(runs).sharedTexts()]() mutable { texts.reset(); });
  return read;
}

GlobalState BookDatabase::readBookOnQueue() {
  std::optional<BookRead> lines = readColumn("book");
  if (!lines) {
    if (!db_.isOpen()) throw unavailable_.value_or(Failure("no base"));
    return writtenBook_;  // emptied by the set-aside
  }
  BookRead& read = *lines;
  for (const UnreadableLine& line : read.unreadable) {
    say("BookDatabase: the line " + line.key + " does not read (" + line.reason + "), left as it is in the file");
  }
  // When nothing else holds the rows of the kept copy it replaces any more,
  // freeing them costs a good part of a load: another thread does it.
  GlobalState earlier = std::exchange(writtenBook_, std::move(read.state));
  (void)releases_.async([earlier = std::move(earlier)]() mutable { earlier = GlobalState(); });
  return writtenBook_;
}

BookDatabase::Memory BookDatabase::readMemoryOnQueue() {
  if (!writtenAccount_) {
    // A partial account would make the journal pass send what the account already holds.
    std::optional<BookRead> read = readColumn("account");
    if (read && read->unreadable.empty()) writtenAccount_ = std::move(read->state);
    if (!db_.isOpen()) throw unavailable_.value_or(Failure("no base"));
    if (!writtenAccount_) {
      say("BookDatabase: the copy of the account does not read, built again");
      (void)inTransaction([&] { forgetAccountLines(writtenMemory_.owner); });
    }
  }
  Memory memory = writtenMemory_;
  memory.journal.account = writtenAccount_.value_or(GlobalState());
  return memory;
}

GlobalState BookDatabase::readBook() {
  return queue_.sync([this] { return readBookOnQueue(); });
}

BookDatabase::Memory BookDatabase::readMemory() {
  return queue_.sync([this] { return readMemoryOnQueue(); });
}

// MARK: - Writing

template <class Body>
std::optional<BookDatabase::Failure> BookDatabase::inTransaction(Body&& body) {
  GlobalState keptBook = writtenBook_;
  std::optional<GlobalState> keptAccount = writtenAccount_;
  Memory keptMemory = writtenMemory_;
  std::optional<Failure> failure;
  try {
    if (!db_.isOpen()) throw unavailable_.value_or(Failure("no base"));
    db_.executeCached(begin);
    try {
      body();
      db_.executeCached(commit);
    } catch (...) {
      try {
        db_.executeCached(rollback);
      } catch (const Failure&) {
        // The first failure is the one that tells.
      }
      throw;
    }
  } catch (const Failure& error) {
    failure = error;
  } catch (const std::bad_alloc&) {
    failure = Failure("out of memory");
  } catch (const std::exception& error) {
    failure = Failure(error.what());
  }
  if (failure) {
    say("BookDatabase: write failed, " + failure->message());
    writtenBook_ = std::move(keptBook);
    writtenAccount_ = std::move(keptAccount);
    writtenMemory_ = std::move(keptMemory);
  }
  return failure;
}

namespace {

// A column of the line table that a copy of the lines is kept in: its statements,
// and whether it keeps the line's tracker and whether the line is alive beside its
// text (the account's column does).
struct LineColumn {
  std::string_view update;
  std::string_view insert;
  std::string_view clear;
  bool keepsTracker = false;
};

constexpr LineColumn bookColumn{updateBook, insertBook, clearBook, false};
constexpr LineColumn accountColumn{updateAccount, insertAccount, clearAccount, true};

// Writes the lines of `state` that differ from `written` into `column` (an update,
// else an insert of the line), and clears those it no longer has, a line left with
// neither column being deleted.
void writeChangedLines(SqliteConnection& db, const LineColumn& column, const GlobalState& state,
                       const GlobalState& written) {
  const LineChanges changes = lineChanges(state, written);
  for (const auto& [key, line] : bookLines(state, changes.changed)) {
    const auto [table, id] = splitKey(key);
    const auto put = [&](std::string_view statement) {
      if (column.keepsTracker) {
        const SqliteText tracker = line.tracker ? SqliteText(*line.tracker) : std::nullopt;
        db.executeCached(statement, {line.text, tracker, line.isTombstone() ? "0" : "1", table, id});
      } else {
        db.executeCached(statement, {line.text, table, id});
      }
    };
    put(column.update);
    if (db.changes() == 0) put(column.insert);
  }
  for (const std::string& key : changes.removed) {
    const auto [table, id] = splitKey(key);
    db.executeCached(column.clear, {table, id});
    db.executeCached(deleteEmptyLine, {table, id});
  }
}

}  // namespace

void BookDatabase::writeBookLines(const GlobalState& state) {
  writeChangedLines(db_, bookColumn, state, writtenBook_);
  writtenBook_ = state;
}

void BookDatabase::writeAccountLines(const GlobalState& account) {
  static const GlobalState empty;
  writeChangedLines(db_, accountColumn, account, writtenAccount_ ? *writtenAccount_ : empty);
  writtenAccount_ = account;
}

void BookDatabase::writeMemory(const Memory& memory) {
  const JournalMemory& journal = memory.journal;
  const std::string epoch = std::to_string(journal.epoch);
  const std::string cursor = std::to_string(journal.cursor);
  const std::string base = std::to_string(journal.base);
  const std::string version = std::to_string(journal.version);
  const std::string skipped = skippedText(journal.skipped);
  db_.executeCached(replaceMemory,
                    {epoch, cursor, base, version, skipped, memory.sendMassDeletion ? "1" : "0", memory.owner});
  writtenMemory_ = Memory{journal, memory.sendMassDeletion, memory.owner};
  writtenMemory_.journal.account = GlobalState();
}

void BookDatabase::forgetAccountLines(const std::string& owner) {
  db_.executeCached(clearAllAccounts);
  db_.executeCached(deleteLinesWithoutBook);
  writtenAccount_ = GlobalState();
  writeMemory(Memory{JournalMemory(), false, owner});
}

std::optional<BookDatabase::Failure> BookDatabase::writeBook(const GlobalState& state) {
  return queue_.sync([&] { return inTransaction([&] { writeBookLines(state); }); });
}

std::future<std::optional<BookDatabase::Failure>> BookDatabase::writeBookAsync(GlobalState state) {
  return queue_.async(
      [this, state = std::move(state)] { return inTransaction([&] { writeBookLines(state); }); });
}

std::optional<BookDatabase::Failure> BookDatabase::saveJournal(const GlobalState& book, const Memory& memory) {
  return queue_.sync([&] {
    return inTransaction([&] {
      writeBookLines(book);
      writeAccountLines(memory.journal.account);
      writeMemory(memory);
    });
  });
}

std::optional<BookDatabase::Failure> BookDatabase::setSendMassDeletion(bool send) {
  return queue_.sync([&] {
    return inTransaction([&] {
      Memory memory = writtenMemory_;
      memory.sendMassDeletion = send;
      writeMemory(memory);
    });
  });
}

std::optional<BookDatabase::Failure> BookDatabase::forgetAccount(const std::string& owner) {
  return queue_.sync([&] { return inTransaction([&] { forgetAccountLines(owner); }); });
}

std::optional<BookDatabase::Failure> BookDatabase::wipe() {
  return queue_.sync([&] {
    return inTransaction([&] {
      db_.executeCached(deleteAllLines);
      db_.executeCached(deleteMemory);
      writtenBook_ = GlobalState();
      writtenAccount_ = GlobalState();
      writtenMemory_ = Memory();
    });
  });
}

}  // namespace sorrelby
