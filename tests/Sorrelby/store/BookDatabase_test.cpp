#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "Sorrelby/store/BookDatabase.h"
#include "core/journal/BookLines.h"
#include "tests/support/TempFolder.h"
#include "tests/core/journal/StateFixtures.h"

namespace sorrelby {
namespace book_database_test {

using namespace fixtures;

class BookDatabaseTest : public ::testing::Test {
 protected:
  BookDatabase::Options options() const {
    BookDatabase::Options options;
    options.now = [] { return std::chrono::sys_days{std::chrono::year{2026} / 1 / 31} + std::chrono::hours(8); };
    options.busyTimeoutMilliseconds = 100;
    return options;
  }
  std::unique_ptr<BookDatabase> open() { return std::make_unique<BookDatabase>(file_, options()); }

  // A second connection to the file, as another program would hold it.
  SqliteConnection peek() const { return SqliteConnection::open(file_); }
  std::string text(const std::string& query) const {
    auto db = peek();
    auto statement = db.prepare(query);
    return statement.step() ? std::string(statement.columnText(0)) : "<no row>";
  }
  std::set<std::string> setAsideFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.find(".unreadable-") != std::string::npos) names.insert(name);
    }
    return names;
  }

  TempFolder folder_;
  std::filesystem::path file_ = folder_.path() / "data" / "book.sqlite";
};

// MARK: - The file

TEST_F(BookDatabaseTest, FreshBookHasTheSchemaInWalMode) {
  {
    auto db = open();
    EXPECT_TRUE(db->isNew());
    EXPECT_EQ(db->unavailable(), std::nullopt);
    EXPECT_EQ(db->readBook(), GlobalState());
  }
  EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(text("PRAGMA user_version"), "1");
  EXPECT_EQ(text("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master ORDER BY name)"),
            "journal_memory,line,line_tracker,line_unsent");
  EXPECT_EQ(text("SELECT sql FROM sqlite_master WHERE name = 'line_unsent'"),
            "CREATE INDEX line_unsent ON line (tbl, id) WHERE book IS NOT account");
  EXPECT_NE(text("SELECT sql FROM sqlite_master WHERE name = 'line'")
                .find("  alive INTEGER NOT NULL DEFAULT 0 CHECK (alive IN (0, 1)),\n  PRIMARY KEY (tbl, id)\n) WITHOUT ROWID"),
            std::string::npos);
  EXPECT_FALSE(open()->isNew());
}

TEST_F(BookDatabaseTest, NewerSchemaIsUsedUnchanged) {
  open().reset();
  peek().execute("PRAGMA user_version = 3");
  ::testing::internal::CaptureStdout();
  auto db = open();
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("BookDatabase: schema 3 is newer than 1\n"),
            std::string::npos);
  EXPECT_FALSE(db->isNew());
  EXPECT_EQ(db->writeBook(sample()), std::nullopt);
  EXPECT_EQ(text("PRAGMA user_version"), "3");
  db.reset();

  // A newer book whose lines this version cannot read stays where it is.
  peek().execute("ALTER TABLE line RENAME TO line_v3");
  db = open();
  EXPECT_THROW(db->readBook(), BookDatabase::Failure);
  EXPECT_TRUE(setAsideFiles().empty());
}

TEST_F(BookDatabaseTest, FileThatIsNotADatabaseIsSetAsideWithItsBytesKept) {
  std::filesystem::create_directories(file_.parent_path());
  const std::string garbage(5000, 'x');
  writeFile(file_, garbage);
  writeFile(file_.string() + "-wal", "log");
  ::testing::internal::CaptureStdout();
  auto db = open();
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("BookDatabase: set aside, file is not a database"),
            std::string::npos);
  EXPECT_TRUE(db->isNew());
  EXPECT_EQ(db->unavailable(), std::nullopt);
  const auto dir = file_.parent_path();
  EXPECT_EQ(readFile(dir / "book.unreadable-2026-01-31T08-00-00Z.sqlite"), garbage);
  EXPECT_EQ(readFile(dir / "book.unreadable-2026-01-31T08-00-00Z.sqlite-wal"), "log");
  EXPECT_EQ(db->writeBook(sample()), std::nullopt);
  db.reset();
  EXPECT_EQ(text("PRAGMA user_version"), "1");
  EXPECT_EQ(open()->readBook(), sample());
}

TEST_F(BookDatabaseTest, DatabaseWithoutTheBooksTablesIsSetAsideUntouched) {
  // SQLite files, each in the rollback journal mode, that are not books.
  const std::vector<std::vector<std::string>> makers = {
      {"PRAGMA user_version = 1"},  // the version, and not one table
      {"CREATE TABLE line (tbl TEXT, id TEXT, book TEXT)", "PRAGMA user_version = 1"},  // lacking columns and a table
      {"CREATE TABLE notes (body TEXT)", "INSERT INTO notes VALUES ('kept')"},  // another program's database
  };
  for (const auto& statements : makers) {
    std::filesystem::remove_all(file_.parent_path());
    std::filesystem::create_directories(file_.parent_path());
    {
      auto db = peek();
      for (const auto& statement : statements) db.execute(statement);
    }
    const std::string bytes = readFile(file_);
    ::testing::internal::CaptureStdout();
    auto db = open();
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("BookDatabase: set aside, "), std::string::npos)
        << statements.front();
    EXPECT_TRUE(db->isNew());
    EXPECT_EQ(readFile(file_.parent_path() / "book.unreadable-2026-01-31T08-00-00Z.sqlite"), bytes)
        << statements.front();
    EXPECT_EQ(db->writeBook(sample()), std::nullopt);
    EXPECT_EQ(db->readBook(), sample());
  }
}

TEST_F(BookDatabaseTest, SetAsidesOfOneSecondKeepEachOther) {
  std::filesystem::create_directories(file_.parent_path());
  for (const char* bytes : {"first garbage", "second garbage", "third garbage"}) {
    writeFile(file_, std::string(bytes) + std::string(4096, '!'));
    open().reset();
  }
  EXPECT_EQ(setAsideFiles(), (std::set<std::string>{"book.unreadable-2026-01-31T08-00-00Z.sqlite",
                                                   "book.unreadable-2026-01-31T08-00-00Z-2.sqlite",
                                                   "book.unreadable-2026-01-31T08-00-00Z-3.sqlite"}));
  EXPECT_TRUE(readFile(file_.parent_path() / "book.unreadable-2026-01-31T08-00-00Z.sqlite").starts_with("first"));
  EXPECT_TRUE(readFile(file_.parent_path() / "book.unreadable-2026-01-31T08-00-00Z-3.sqlite").starts_with("third"));
}

TEST_F(BookDatabaseTest, DamagedPagesSetTheFileAsideWhenRead) {
  GlobalState big;
  for (int i = 0; i < 2000; ++i) big.settings.set("k" + std::to_string(i), setting(std::string(100, 'v')));
  ASSERT_EQ(open()->writeBook(big), std::nullopt);
  std::string bytes = readFile(file_);
  ASSERT_GT(bytes.size(), 40000u);
  // Damaged page headers from the third page on.
  for (std::size_t i = 8192; i + 4096 <= bytes.size(); i += 4096) bytes.replace(i, 16, std::string(16, '\xff'));
  writeFile(file_, bytes);

  ::testing::internal::CaptureStdout();
  auto db = open();
  const GlobalState read = db->readBook();
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("BookDatabase: set aside, "), std::string::npos);
  EXPECT_EQ(read, GlobalState());
  EXPECT_TRUE(db->isNew());
  EXPECT_TRUE(setAsideFiles().contains("book.unreadable-2026-01-31T08-00-00Z.sqlite"));
  EXPECT_EQ(readFile(file_.parent_path() / "book.unreadable-2026-01-31T08-00-00Z.sqlite"), bytes);
}

TEST_F(BookDatabaseTest, BusyBookIsNotSetAside) {
  ASSERT_EQ(open()->writeBook(sample()), std::nullopt);
  {
    auto other = peek();
    other.execute("PRAGMA locking_mode = EXCLUSIVE");
    other.execute("BEGIN EXCLUSIVE");
    other.execute("INSERT INTO line (tbl, id, book) VALUES ('settings', 'held', NULL)");
    ::testing::internal::CaptureStdout();
    auto db = open();
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(db->unavailable(), std::nullopt);
    EXPECT_FALSE(db->unavailable()->isFileUnreadable());
    EXPECT_THROW(db->readBook(), BookDatabase::Failure);
    EXPECT_NE(db->writeBook(GlobalState()), std::nullopt);
    other.execute("ROLLBACK");
  }
  EXPECT_TRUE(setAsideFiles().empty());
  EXPECT_EQ(open()->readBook(), sample());
}

// MARK: - Lines

TEST_F(BookDatabaseTest, StateSavedAndLoadedEqualOneRowPerKey) {
  ASSERT_EQ(open()->writeBook(sample()), std::nullopt);
  EXPECT_EQ(open()->readBook(), sample());
  EXPECT_EQ(text("SELECT count(*) FROM line"), "10");
  EXPECT_EQ(text("SELECT book FROM line WHERE tbl = 'groupMembers' AND id = 'g1.c1'"),
            bookLines(sample()).at("groupMembers/g1.c1").text);
  EXPECT_EQ(text("SELECT count(*) FROM line WHERE tbl = 'contacts' AND id = 'c/2'"), "1");
}

TEST_F(BookDatabaseTest, LocalChangesStayUnsentUntilTheJournalIsSaved) {
  auto db = open();
  const GlobalState state = sample();
  BookDatabase::Memory memory;
  memory.journal.cursor = 12;
  memory.journal.skipped = {7, 3};
  memory.journal.account = state;
  memory.owner = "account-1";
  ASSERT_EQ(db->saveJournal(state, memory), std::nullopt);
  EXPECT_EQ(text("SELECT count(*) FROM line WHERE book IS NOT account"), "0");
  EXPECT_EQ(text("SELECT tracker || alive FROM line WHERE tbl = 'occurrences'"), "tr11");
  EXPECT_EQ(text("SELECT ifnull(tracker, '-') || alive FROM line WHERE tbl = 'trackers'"), "-0");
  EXPECT_EQ(text("SELECT skipped || owner || cursor FROM journal_memory"), "[3,7]account-112");

  GlobalState edited = state;
  edited.settings.set("agenda.weekHours", setting("{}", t2));
  ASSERT_EQ(db->writeBook(edited), std::nullopt);
  EXPECT_EQ(text("SELECT group_concat(tbl || '/' || id) FROM line WHERE book IS NOT account"),
            "settings/agenda.weekHours");

  db.reset();
  auto reopened = open();
  EXPECT_EQ(reopened->readBook(), edited);
  const BookDatabase::Memory read = reopened->readMemory();
  EXPECT_EQ(read, memory);
}

TEST_F(BookDatabaseTest, RemovedKeysLoseTheirRowOnlyWhenTheAccountHasNone) {
  auto db = open();
  const GlobalState state = sample();
  BookDatabase::Memory memory;
  memory.journal.account.contacts.set("c1", state.contacts.at("c1"));
  ASSERT_EQ(db->saveJournal(state, memory), std::nullopt);

  GlobalState emptied;
  ASSERT_EQ(db->writeBook(emptied), std::nullopt);
  EXPECT_EQ(text("SELECT group_concat(tbl || '/' || id || ':' || ifnull(book, 'null')) FROM line"),
            "contacts/c1:null");

  ASSERT_EQ(db->forgetAccount("account-2"), std::nullopt);
  EXPECT_EQ(text("SELECT count(*) FROM line"), "0");
  EXPECT_EQ(text("SELECT owner || cursor FROM journal_memory"), "account-20");
}

TEST_F(BookDatabaseTest, ForgettingTheAccountKeepsEveryBookLine) {
  auto db = open();
  BookDatabase::Memory memory;
  memory.journal.account = sample();
  memory.journal.account.settings.set("only.in.account", setting("x"));
  ASSERT_EQ(db->saveJournal(sample(), memory), std::nullopt);
  ASSERT_EQ(db->forgetAccount(""), std::nullopt);
  EXPECT_EQ(text("SELECT count(*) || '/' || sum(account IS NULL AND tracker IS NULL AND alive = 0) FROM line"),
            "10/10");
  EXPECT_EQ(db->readMemory().journal, JournalMemory());
  EXPECT_EQ(db->readBook(), sample());
}

TEST_F(BookDatabaseTest, MemoryRowThatDoesNotReadLoadsWithoutSkippedNumbers) {
  open().reset();
  peek().execute("INSERT INTO journal_memory (only, epoch, skipped, send_mass_deletion) VALUES (1, 4, '[1,\"x\"]', 1)");
  auto db = open();
  const auto memory = db->readMemory();
  EXPECT_EQ(memory.journal.epoch, 4);
  EXPECT_TRUE(memory.journal.skipped.empty());
  EXPECT_TRUE(memory.sendMassDeletion);
  ASSERT_EQ(db->setSendMassDeletion(false), std::nullopt);
  EXPECT_EQ(text("SELECT send_mass_deletion || skipped FROM journal_memory"), "0[]");
}

TEST_F(BookDatabaseTest, DamagedLineIsLeftOutAndLeftInTheFile) {
  ASSERT_EQ(open()->writeBook(sample()), std::nullopt);
  peek().execute("INSERT INTO line (tbl, id, book) VALUES ('contacts', 'broken', '{\"updatedAt\":')");
  ::testing::internal::CaptureStdout();
  auto db = open();
  EXPECT_EQ(db->readBook(), sample());
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("BookDatabase: the line contacts/broken does not read"),
            std::string::npos);
  GlobalState edited = sample();
  edited.contacts.erase("c1");
  ASSERT_EQ(db->writeBook(edited), std::nullopt);
  EXPECT_EQ(text("SELECT book FROM line WHERE id = 'broken'"), "{\"updatedAt\":");
  EXPECT_TRUE(setAsideFiles().empty());
}

// A book of many runs of lines, read on one thread or several while the file
// still gives lines: the same state, and each damaged line left out alone.
TEST_F(BookDatabaseTest, LargeBookReadsTheSameOnAnyNumberOfThreads) {
  GlobalState state = sample();
  for (int i = 0; i < 30'000; ++i) {
    const std::string n = std::to_string(100'000 + i);
    if (i % 3 == 0) {
      state.contacts.set("c" + n, contact("c" + n, "Name " + n));
    } else {
      state.occurrences.set("o" + n, occurrence("o" + n, "tr" + std::to_string(i % 50)));
    }
  }
  ASSERT_EQ(open()->writeBook(state), std::nullopt);
  peek().execute("INSERT INTO line (tbl, id, book) VALUES ('contacts', 'c100001x', '{\"updatedAt\":')");
  peek().execute("INSERT INTO line (tbl, id, book) VALUES ('occurrences', 'o125000x', '[')");
  for (const std::size_t threads : {1u, 2u, 8u}) {
    const std::string which = std::to_string(threads) + " threads";
    BookDatabase::Options withThreads = options();
    withThreads.decodingThreads = threads;
    ::testing::internal::CaptureStdout();
    BookDatabase db(file_, withThreads);
    const GlobalState read = db.readBook();
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(read, state) << which;
    // The index built with the tables files each tracker's records as the edits did.
    EXPECT_EQ(read.occurrencesByTracker().size(), 50u) << which;
    for (int tracker = 0; tracker < 50; tracker += 7) {
      const std::string id = "tr" + std::to_string(tracker);
      EXPECT_EQ(read.occurrencesOf(id), state.occurrencesOf(id)) << which << ", " << id;
    }
    const std::size_t first = said.find("the line contacts/c100001x does not read");
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_NE(said.find("the line occurrences/o125000x does not read", first), std::string::npos) << said;
  }
}

TEST_F(BookDatabaseTest, AccountThatDoesNotReadIsBuiltAgain) {
  auto db = open();
  BookDatabase::Memory memory;
  memory.journal.cursor = 9;
  memory.journal.account = sample();
  memory.owner = "account-1";
  ASSERT_EQ(db->saveJournal(sample(), memory), std::nullopt);
  db.reset();
  peek().execute("UPDATE line SET account = 'not json' WHERE tbl = 'contacts' AND id = 'c1'");
  ::testing::internal::CaptureStdout();
  const auto read = open()->readMemory();
  EXPECT_NE(::testing::internal::GetCapturedStdout().find(
                "BookDatabase: the copy of the account does not read, built again"),
            std::string::npos);
  EXPECT_EQ(read.journal, JournalMemory());
  EXPECT_EQ(read.owner, "account-1");
  EXPECT_EQ(open()->readBook(), sample());
}

TEST_F(BookDatabaseTest, FailedWriteLeavesTheKeptCopiesSoTheNextSaveSendsTheSameLines) {
  auto db = open();
  GlobalState first;
  first.settings.set("a", setting("1"));
  ASSERT_EQ(db->writeBook(first), std::nullopt);

  // A statement refused in the middle of the transaction.
  peek().execute(
      "CREATE TRIGGER refuse BEFORE INSERT ON line WHEN NEW.id = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  GlobalState second = first;
  second.settings.set("a", setting("2", t2));
  second.settings.set("boom", setting("x"));
  ::testing::internal::CaptureStdout();
  const auto failure = db->writeBook(second);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("BookDatabase: write failed, refused"), std::string::npos);
  ASSERT_NE(failure, std::nullopt);
  EXPECT_EQ(failure->message().substr(0, 9), "refused (");
  EXPECT_EQ(text("SELECT book FROM line WHERE id = 'a'"), bookLines(first).at("settings/a").text);  // rolled back

  // The file busy with another writer.
  auto other = peek();
  other.execute("DROP TRIGGER refuse");
  other.execute("BEGIN IMMEDIATE");
  ::testing::internal::CaptureStdout();
  const auto busy = db->writeBook(second);
  ::testing::internal::GetCapturedStdout();
  ASSERT_NE(busy, std::nullopt);
  EXPECT_FALSE(busy->isFileUnreadable());
  other.execute("COMMIT");

  ASSERT_EQ(db->writeBook(second), std::nullopt);
  db.reset();
  EXPECT_EQ(open()->readBook(), second);
}

TEST_F(BookDatabaseTest, WipeEmptiesTheBookAndTheMemory) {
  auto db = open();
  BookDatabase::Memory memory;
  memory.journal.epoch = 2;
  memory.journal.account = sample();
  ASSERT_EQ(db->saveJournal(sample(), memory), std::nullopt);
  ASSERT_EQ(db->wipe(), std::nullopt);
  EXPECT_EQ(text("SELECT (SELECT count(*) FROM line) + (SELECT count(*) FROM journal_memory)"), "0");
  EXPECT_EQ(db->readMemory(), BookDatabase::Memory());
  ASSERT_EQ(db->writeBook(sample()), std::nullopt);  // everything is written again
  EXPECT_EQ(text("SELECT count(*) FROM line"), "10");
}

// MARK: - The queue

TEST_F(BookDatabaseTest, QueuedWritesRunInOrderAndBeforeTheDatabaseCloses) {
  std::future<std::optional<BookDatabase::Failure>> last;
  GlobalState state;
  {
    auto db = open();
    for (int i = 0; i < 50; ++i) {
      state.settings.set("counter", setting(std::to_string(i)));
      state.settings.set("k" + std::to_string(i), setting("v"));
      last = db->writeBookAsync(state);
    }
  }
  EXPECT_EQ(last.get(), std::nullopt);
  EXPECT_EQ(open()->readBook(), state);
}

TEST_F(BookDatabaseTest, ProcessKilledDuringSavesKeepsEveryCommittedSave) {
  open().reset();  // the file exists before the child starts
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    BookDatabase db(file_, options());
    GlobalState state;
    for (int i = 0;; ++i) {
      state.settings.set("save." + std::to_string(i), setting(std::string(200, 'x')));
      state.settings.set("counter", setting(std::to_string(i)));
      if (db.writeBook(state)) _exit(2);
      if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  close(pipeEnds[1]);
  int committed = -1;
  int number = 0;
  while (committed < 60 && read(pipeEnds[0], &number, sizeof number) == sizeof number) committed = number;
  kill(child, SIGKILL);
  while (read(pipeEnds[0], &number, sizeof number) == sizeof number) committed = number;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(committed, 60);

  auto db = open();
  EXPECT_EQ(db->unavailable(), std::nullopt);
  const GlobalState state = db->readBook();
  for (int i = 0; i <= committed; ++i) EXPECT_TRUE(state.settings.contains("save." + std::to_string(i))) << i;
  EXPECT_GE(std::stoi(state.settings.at("counter").value), committed);
  EXPECT_TRUE(setAsideFiles().empty());
}

}  // namespace book_database_test
}  // namespace sorrelby
