// The pending requests kept in the data folder, seen by a second centre started on
// the same folder, in a file for the user alone; unreadable files set aside;
// additions the centre must refuse.

#include "platform/notifications/PendingRequestsFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "tests/platform/notifications/NotificationFixture.h"

namespace sorrelby::notification_tests {
namespace pending_requests_file_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Centres with no bus: only the pending list and its file are at work.
class PendingStore : public ::testing::Test {
 protected:
  PendingStore() { coreApplication(); }
  ~PendingStore() override { QDBusConnection::disconnectFromBus(noBusName); }

  std::unique_ptr<FreedesktopNotificationCenter> open(const std::filesystem::path& folder) {
    return std::make_unique<FreedesktopNotificationCenter>(noBus, folder, clock, main);
  }

  std::vector<std::filesystem::path> setAsideFiles() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
      if (entry.path().filename().string().rfind("notifications.unreadable-", 0) == 0) found.push_back(entry.path());
    }
    return found;
  }

  const QString noBusName = "sorrelby-pending-store";
  TempFolder data;
  FakeClock clock{utc(5, 9), "UTC"};
  QtMainExecutor main;
  QDBusConnection noBus = QDBusConnection::connectToBus("unix:path=/nonexistent/sorrelby-bus", noBusName);
};

TEST_F(PendingStore, ASecondCentreOnTheFolderReadsWhatTheFirstLeft) {
  // Kinds of the user info come back as they went in.
  const JSONObject odd{{"fingerprint", JSONValue(1.5)},
                       {"trackerIds", JSONValue("t1")},
                       {"kind", JSONValue(nullptr)},
                       {"nested", JSONValue(JSONObject{{"list", JSONValue(JSONValue::Array{true, "é"})}})}};
  Request replaced = request("b", january(9, 18, 0), "Car", "Changed body", odd);
  replaced.threadIdentifier = "c1";
  replaced.defaultSound = false;

  struct Case {
    const char* name;
    std::function<void(NotificationCenter&)> act;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"added in order",
       [](NotificationCenter& c) {
         for (const char* id : {"c", "a", "b"}) ASSERT_TRUE(addTo(c, request(id, january(6, 9, 30))));
       },
       {"c", "a", "b"}},
      {"an identifier added again is replaced in its place",
       [&](NotificationCenter& c) {
         for (const char* id : {"a", "b", "c"}) ASSERT_TRUE(addTo(c, request(id, january(6, 9, 30))));
         ASSERT_TRUE(addTo(c, replaced));
       },
       {"a", "b", "c"}},
      {"removed by identifier, unknown ones passed over",
       [](NotificationCenter& c) {
         for (const char* id : {"a", "b", "c"}) ASSERT_TRUE(addTo(c, request(id, january(6, 9, 30))));
         c.removePending({"b", "unknown"});
       },
       {"a", "c"}},
      {"all removed",
       [](NotificationCenter& c) {
         for (const char* id : {"a", "b"}) ASSERT_TRUE(addTo(c, request(id, january(6, 9, 30))));
         c.removeAllPending();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    auto first = open(folder.path());
    c.act(*first);
    const std::vector<Request> left = pendingOf(*first);
    EXPECT_EQ(identifiersOf(left), c.expected);
    first.reset();
    EXPECT_EQ(pendingOf(*open(folder.path())), left);
  }
  TempFolder folder;
  const mode_t umask = ::umask(022);
  auto first = open(folder.path());
  ASSERT_TRUE(addTo(*first, request("b", january(6, 9, 30))));
  ASSERT_TRUE(addTo(*first, replaced));
  ::umask(umask);
  first.reset();
  EXPECT_THAT(pendingOf(*open(folder.path())), ElementsAre(replaced));
  // The reminders are the user's alone, whatever the umask.
  struct stat seen {};
  ASSERT_EQ(::stat((folder.path() / "notifications.json").c_str(), &seen), 0);
  EXPECT_EQ(seen.st_mode & 0777, 0600u);
}

TEST_F(PendingStore, AnUnreadableFileIsSetAsideWholeAndTheCentreStartsEmpty) {
  const std::string fine = R"({"identifier":"a","title":"t","body":"b","threadIdentifier":"all",)"
                           R"("defaultSound":true,"userInfo":{},"trigger":)";
  const char* const broken[] = {
      "{\"pending\": [",
      "[]",
      "{\"pending\": {}}",
      "{\"pending\": [{\"identifier\": \"a\"}]}",
  };
  std::vector<std::string> contents(std::begin(broken), std::end(broken));
  contents.push_back("{\"pending\":[" + fine + R"({"year":2026,"month":2,"day":30,"hour":9,"minute":0}}]})");
  contents.push_back("{\"pending\":[" + fine + R"({"year":2026,"month":1,"day":6,"hour":24,"minute":0}}]})");
  contents.push_back("\xff\xfe not text");
  for (const std::string& bytes : contents) {
    SCOPED_TRACE(bytes);
    for (const auto& old : setAsideFiles()) std::filesystem::remove(old);
    writeFile(data.path() / "notifications.json", bytes);
    auto center = open(data.path());
    EXPECT_THAT(pendingOf(*center), IsEmpty());
    const auto aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename(), "notifications.unreadable-2026-01-05T09-00-00Z.json");
    EXPECT_EQ(readFile(aside[0]), bytes);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "notifications.json"));

    ASSERT_TRUE(addTo(*center, request("fresh", january(6, 9, 30))));
    center.reset();
    EXPECT_THAT(identifiersOf(pendingOf(*open(data.path()))), ElementsAre("fresh"));
    std::filesystem::remove(data.path() / "notifications.json");
  }
}

TEST_F(PendingStore, AFileOfTheSizeLimitIsReadToItsLastByteAndOneByteMoreIsSetAside) {
  const std::string request = R"({"identifier":"last","title":"t","body":"b","threadIdentifier":"all",)"
                              R"("defaultSound":true,"userInfo":{},)"
                              R"("trigger":{"year":2026,"month":1,"day":6,"hour":9,"minute":30}}]})";
  const std::string head = "{\"pending\":[";
  const std::size_t limit = static_cast<std::size_t>(PendingRequestsFile::sizeLimit);
  for (const std::size_t size : {limit, limit + 1}) {
    SCOPED_TRACE(size);
    for (const auto& old : setAsideFiles()) std::filesystem::remove(old);
    // The one request sits after megabytes of blanks, at the file's very end.
    writeFile(data.path() / "notifications.json", head + std::string(size - head.size() - request.size(), ' ') + request);
    const auto pending = identifiersOf(pendingOf(*open(data.path())));
    if (size == limit) {
      EXPECT_THAT(pending, ElementsAre("last"));
      EXPECT_THAT(setAsideFiles(), IsEmpty());
    } else {
      EXPECT_THAT(pending, IsEmpty());
      EXPECT_EQ(setAsideFiles().size(), 1u);
    }
  }
}

TEST_F(PendingStore, RefusesATriggerThatNamesNoMomentAndAnAdditionItCannotKeepOnDisk) {
  auto center = open(data.path());
  ASSERT_TRUE(addTo(*center, request("kept", january(6, 9, 30))));
  for (const Trigger& impossible : {Trigger{2026, 2, 29, 9, 0}, Trigger{2026, 13, 1, 9, 0}, Trigger{2026, 1, 6, 9, 60},
                                    Trigger{2026, 1, 6, -1, 0}}) {
    EXPECT_FALSE(addTo(*center, request("impossible", impossible)));
  }
  EXPECT_THAT(identifiersOf(pendingOf(*center)), ElementsAre("kept"));

  // A data folder that is a file: nothing can be written in it.
  writeFile(data.path() / "not-a-folder", "");
  auto blocked = open(data.path() / "not-a-folder");
  EXPECT_FALSE(addTo(*blocked, request("lost", january(6, 9, 30))));
  EXPECT_THAT(pendingOf(*blocked), IsEmpty());
}

}  // namespace pending_requests_file_test
}  // namespace sorrelby::notification_tests
