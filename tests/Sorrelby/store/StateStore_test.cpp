#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "Sorrelby/store/StateStore.h"
#include "core/state/DeviceFile.h"
#include "tests/support/TempFolder.h"
#include "tests/core/journal/StateFixtures.h"

namespace sorrelby {
namespace state_store_test {

using namespace fixtures;

class StateStoreTest : public ::testing::Test {
 protected:
  StateStore::Options options() const {
    StateStore::Options options;
    options.now = [] {
      return std::chrono::sys_days{std::chrono::year{2026} / 1 / 31} + std::chrono::hours(8) +
             std::chrono::milliseconds(123);
    };
    options.database.busyTimeoutMilliseconds = 100;
    return options;
  }
  std::unique_ptr<StateStore> store(const std::string& deviceId = "mac-1",
                                    std::optional<std::string> replaced = std::nullopt) {
    return std::make_unique<StateStore>(data_, deviceId, std::move(replaced), 1.5, options());
  }
  void writeLegacy(const std::string& id, const std::string& text) {
    std::filesystem::create_directories(data_ / "devices");
    writeFile(data_ / "devices" / (id + ".json"), text);
  }
  static std::string deviceFileText(const GlobalState& state, std::int64_t version = 1) {
    DeviceFile file("mac-1", t1, state);
    file.version = version;
    return file.jsonText();
  }
  std::set<std::string> devicesFolder() const {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(data_ / "devices", ignored)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  TempFolder folder_;
  std::filesystem::path data_ = folder_.path() / "Sorrelby";
};

TEST_F(StateStoreTest, FirstRunWithoutDataStoresNothing) {
  auto first = store();
  EXPECT_EQ(first->deviceId(), "mac-1");
  EXPECT_EQ(first->clockOffset(), 1.5);
  EXPECT_EQ(first->lastSavedAt(), std::nullopt);
  EXPECT_EQ(first->load(), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(data_ / "book.sqlite"));
}

TEST_F(StateStoreTest, StateSavedThroughTheStoreLoadsEqual) {
  ASSERT_EQ(store()->database().writeBook(sample()), std::nullopt);
  EXPECT_EQ(store()->load(), sample());
}

TEST_F(StateStoreTest, LegacyFileIsImportedOnceAndKept) {
  writeLegacy("mac-1", deviceFileText(sample()));
  EXPECT_EQ(store()->load(), sample());
  EXPECT_EQ(devicesFolder(), std::set<std::string>{"mac-1.imported-2026-01-31T08-00-00.123Z.json"});
  // A later run reads the book alone.
  EXPECT_EQ(store()->load(), sample());
  EXPECT_EQ(devicesFolder(), std::set<std::string>{"mac-1.imported-2026-01-31T08-00-00.123Z.json"});
}

TEST_F(StateStoreTest, FirstRunStoppedBeforeTheImportImportsOnTheNextRun) {
  writeLegacy("mac-1", deviceFileText(sample()));
  store().reset();  // the book and its schema exist, the run stops before loading
  auto next = store();
  EXPECT_FALSE(next->database().isNew());
  EXPECT_EQ(next->load(), sample());
  EXPECT_EQ(devicesFolder(), std::set<std::string>{"mac-1.imported-2026-01-31T08-00-00.123Z.json"});
}

TEST_F(StateStoreTest, LegacyFileThatCannotBeReadOnceIsImportedWhenItCan) {
  // A pipe in its place: no regular file to read this time (and nothing may block on it).
  std::filesystem::create_directories(data_ / "devices");
  ASSERT_EQ(mkfifo((data_ / "devices" / "mac-1.json").c_str(), 0600), 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(store()->load(), std::nullopt);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("the legacy device file cannot be read now"),
            std::string::npos);
  EXPECT_EQ(devicesFolder(), std::set<std::string>{"mac-1.json"});

  std::filesystem::remove(data_ / "devices" / "mac-1.json");
  writeLegacy("mac-1", deviceFileText(sample()));
  EXPECT_EQ(store()->load(), sample());
  EXPECT_EQ(devicesFolder(), std::set<std::string>{"mac-1.imported-2026-01-31T08-00-00.123Z.json"});
}

TEST_F(StateStoreTest, ImportIntoABookThatHoldsRecordsKeepsTheNewerOfEach) {
  GlobalState book;
  book.settings.set("a", setting("book, newer", t2));
  book.settings.set("b", setting("book, older", t1));
  book.tombstones.set("settings/c", Tombstone{t2, "mac-a"});
  ASSERT_EQ(store()->database().writeBook(book), std::nullopt);

  GlobalState legacy;
  legacy.settings.set("a", setting("legacy, older", t1));
  legacy.settings.set("b", setting("legacy, newer", t2));
  legacy.settings.set("c", setting("deleted later in the book", t1));
  legacy.settings.set("d", setting("only in the file", t1));
  writeLegacy("mac-1", deviceFileText(legacy));

  GlobalState expected;
  expected.settings.set("a", setting("book, newer", t2));
  expected.settings.set("b", setting("legacy, newer", t2));
  expected.settings.set("d", setting("only in the file", t1));
  expected.tombstones.set("settings/c", Tombstone{t2, "mac-a"});
  EXPECT_EQ(store()->load(), expected);
  EXPECT_EQ(store()->load(), expected);  // written into the book, and the file imported once
  EXPECT_EQ(devicesFolder(), std::set<std::string>{"mac-1.imported-2026-01-31T08-00-00.123Z.json"});
}

TEST_F(StateStoreTest, UnusableLegacyFileIsSetAsideAndNotImported) {
  const std::string newer = deviceFileText(sample(), 2);
  for (const std::string& text : {newer, std::string("{not json"), std::string(R"({"format":"other"})")}) {
    std::filesystem::remove_all(data_);
    writeLegacy("mac-1", text);
    EXPECT_EQ(store()->load(), std::nullopt);
    EXPECT_EQ(devicesFolder(), std::set<std::string>{"mac-1.unreadable-2026-01-31T08-00-00.123Z.json"});
    EXPECT_EQ(readFile(data_ / "devices" / "mac-1.unreadable-2026-01-31T08-00-00.123Z.json"), text);
  }
}

TEST_F(StateStoreTest, LegacyFileStaysWhenItsStateCannotBeWritten) {
  writeLegacy("mac-1", deviceFileText(sample()));
  auto first = store();
  SqliteConnection::open(data_ / "book.sqlite")
      .execute("CREATE TRIGGER refuse BEFORE INSERT ON line BEGIN SELECT RAISE(ABORT, 'refused'); END");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(first->load(), sample());
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(devicesFolder(), std::set<std::string>{"mac-1.json"});

  first.reset();
  SqliteConnection::open(data_ / "book.sqlite").execute("DROP TRIGGER refuse");
  EXPECT_EQ(store()->load(), sample());
  EXPECT_EQ(devicesFolder(), std::set<std::string>{"mac-1.imported-2026-01-31T08-00-00.123Z.json"});
}

TEST_F(StateStoreTest, RenewedDeviceTakesOverTheLegacyFileOfItsFormerId) {
  writeLegacy("mac-old", deviceFileText(sample()));
  auto renewed = store("mac-new", "mac-old");
  EXPECT_EQ(renewed->replacedDeviceId(), "mac-old");
  EXPECT_EQ(renewed->load(), sample());
  EXPECT_EQ(devicesFolder(), std::set<std::string>{"mac-new.imported-2026-01-31T08-00-00.123Z.json"});
}

TEST_F(StateStoreTest, DeviceIdsNeverMakeAPath) {
  std::filesystem::create_directories(data_ / "devices");
  writeFile(data_ / "secret.json", deviceFileText(sample()));
  writeLegacy("mac-old", deviceFileText(sample()));
  ::testing::internal::CaptureStdout();
  auto unsafe = store("../secret", "mac-old");
  EXPECT_EQ(unsafe->load(), std::nullopt);
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::filesystem::exists(data_ / "secret.json"));
  EXPECT_EQ(devicesFolder(), std::set<std::string>{"mac-old.json"});
  unsafe.reset();
  EXPECT_EQ(store("mac-1", "../../x")->legacyFile("a/b"), std::nullopt);
  EXPECT_EQ(store("mac-1")->legacyFile(std::string("a\0b", 3)), std::nullopt);
}

TEST_F(StateStoreTest, SecondRunningInstanceGetsAClearError) {
  auto first = store();
  ASSERT_EQ(first->database().writeBook(sample()), std::nullopt);
  try {
    store();
    FAIL() << "a second store opened the same book";
  } catch (const StateStore::Unavailable& error) {
    EXPECT_NE(std::string(error.what()).find("open in another running Sorrelby"), std::string::npos);
    EXPECT_EQ(error.reason(), StateStore::Unavailable::Reason::folderHeld);
  }
  first.reset();
  EXPECT_EQ(store()->load(), sample());
}

TEST_F(StateStoreTest, BookBusyInAnotherProgramIsNotSetAside) {
  ASSERT_EQ(store()->database().writeBook(sample()), std::nullopt);
  {
    auto other = SqliteConnection::open(data_ / "book.sqlite");
    other.execute("PRAGMA locking_mode = EXCLUSIVE");
    other.execute("BEGIN EXCLUSIVE");
    other.execute("DELETE FROM line WHERE 0");
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(store(), StateStore::Unavailable);
    ::testing::internal::GetCapturedStdout();
    other.execute("ROLLBACK");
  }
  for (const auto& entry : std::filesystem::directory_iterator(data_)) {
    EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos);
  }
  EXPECT_EQ(store()->load(), sample());
}

}  // namespace state_store_test
}  // namespace sorrelby
