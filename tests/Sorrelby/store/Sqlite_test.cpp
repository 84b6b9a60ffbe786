#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "Sorrelby/store/DataFolder.h"
#include "Sorrelby/store/SerialQueue.h"
#include "Sorrelby/store/Sqlite.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace sqlite_test {

TEST(Sqlite, BindsNumberedTextParametersAndNull) {
  auto db = SqliteConnection::open(":memory:");
  db.execute("CREATE TABLE t (a TEXT, b INTEGER, c TEXT)");
  db.execute("INSERT INTO t (c, b, a) VALUES (?1, ?2, ?3)", {std::nullopt, "42", "x"});
  auto select = db.prepare("SELECT a, b, c FROM t");
  ASSERT_TRUE(select.step());
  EXPECT_EQ(select.columnText(0), "x");
  EXPECT_EQ(select.columnInt64(1), 42);  // the column's affinity turns the text into a number
  EXPECT_TRUE(select.columnIsNull(2));
  EXPECT_FALSE(select.step());
  db.execute("UPDATE t SET a = ?1", {"y"});
  EXPECT_EQ(db.changes(), 1);
}

TEST(Sqlite, FailureNamesTheFirst60CharactersOfTheStatement) {
  auto db = SqliteConnection::open(":memory:");
  const std::string statement = "SELECT a FROM missing_table WHERE a = 1 AND b = 2 AND c = 3 AND d = 4";
  try {
    db.execute(statement);
    FAIL() << "no failure";
  } catch (const SqliteFailure& failure) {
    EXPECT_EQ(failure.message(), "no such table: missing_table (" + statement.substr(0, 60) + ")");
    EXPECT_EQ(failure.resultCode(), SQLITE_ERROR);
  }
  SqliteConnection closed;
  try {
    closed.execute("SELECT 1");
    FAIL() << "no failure";
  } catch (const SqliteFailure& failure) {
    EXPECT_EQ(failure.message(), "no base (SELECT 1)");
  }
}

TEST(Sqlite, CachedStatementIsReadyAgainAfterAFailure) {
  auto db = SqliteConnection::open(":memory:");
  db.execute("CREATE TABLE t (a TEXT PRIMARY KEY)");
  db.executeCached("INSERT INTO t (a) VALUES (?1)", {"x"});
  EXPECT_THROW(db.executeCached("INSERT INTO t (a) VALUES (?1)", {"x"}), SqliteFailure);
  db.executeCached("INSERT INTO t (a) VALUES (?1)", {"y"});
  auto count = db.prepare("SELECT count(*) FROM t");
  ASSERT_TRUE(count.step());
  EXPECT_EQ(count.columnInt(0), 2);
}

TEST(Sqlite, TellsAnUnreadableFileFromABusyOne) {
  EXPECT_TRUE(SqliteFailure("", SQLITE_NOTADB).isFileUnreadable());
  EXPECT_TRUE(SqliteFailure("", SQLITE_CORRUPT).isFileUnreadable());
  for (int code : {SQLITE_BUSY, SQLITE_LOCKED, SQLITE_IOERR, SQLITE_FULL, SQLITE_CANTOPEN, SQLITE_READONLY, 0}) {
    EXPECT_FALSE(SqliteFailure("", code).isFileUnreadable()) << code;
  }
}

TEST(SerialQueue, RunsBlocksInOrderOnOneThreadAndDrainsBeforeItEnds) {
  std::vector<int> order;
  std::thread::id worker;
  {
    SerialQueue queue("test.queue");
    worker = queue.sync([] { return std::this_thread::get_id(); });
    EXPECT_NE(worker, std::this_thread::get_id());
    for (int i = 0; i < 100; ++i) {
      (void)queue.async([&, i] {
        EXPECT_EQ(std::this_thread::get_id(), worker);
        if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        order.push_back(i);
      });
    }
  }  // the destructor runs all 100 before joining
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(SerialQueue, SyncPassesResultsAndExceptionsAndRunsInPlaceOnItsOwnThread) {
  SerialQueue queue("test.queue");
  EXPECT_EQ(queue.sync([] { return 7; }), 7);
  EXPECT_THROW(queue.sync([]() -> int { throw SqliteFailure("boom"); }), SqliteFailure);
  // A block that waits for another block of its own queue does not dead-lock.
  EXPECT_EQ(queue.sync([&] { return queue.sync([] { return 8; }) + 1; }), 9);
}

TEST(DataFolder, RefusesIdsThatWouldMakeAPath) {
  EXPECT_TRUE(DataFolder::isSafeFileName("mac-1a2b3c4d"));
  EXPECT_TRUE(DataFolder::isSafeFileName("a.b"));
  for (std::string_view id : {std::string_view(""), std::string_view("a/b"), std::string_view(".."),
                              std::string_view("../x"), std::string_view("a..b"), std::string_view("a\0b", 3)}) {
    EXPECT_FALSE(DataFolder::isSafeFileName(id)) << id;
  }
}

TEST(DataFolder, LockKeepsASecondHolderOut) {
  TempFolder folder;
  const auto data = folder.path() / "data";
  {
    DataFolder::Lock first(data);
    try {
      DataFolder::Lock second(data);
      FAIL() << "second lock taken";
    } catch (const std::system_error& error) {
      EXPECT_EQ(error.code(), std::errc::resource_unavailable_try_again);
    }
  }
  DataFolder::Lock again(data);  // released with the first holder
}

TEST(DataFolder, StandardLocationFollowsXdgDataHome) {
  auto keep = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  const auto savedData = keep("XDG_DATA_HOME");
  const auto savedHome = keep("HOME");
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(DataFolder::standardLocation(), std::filesystem::path("/tmp/xdg/Sorrelby"));
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(DataFolder::standardLocation(), std::filesystem::path("/home/someone/.local/share/Sorrelby"));
  restore("XDG_DATA_HOME", savedData);
  restore("HOME", savedHome);
}

}  // namespace sqlite_test
}  // namespace sorrelby
