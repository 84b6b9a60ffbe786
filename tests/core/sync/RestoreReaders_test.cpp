// The readers of a saved day, over the fake backup service: the day's device
// files (current ones through the file store, kept copies through the versions),
// and the journal's day.

#include "core/sync/RestoreReaders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/journal/JournalBatch.h"
#include "core/merge/Merge.h"
#include "core/sync/Restore.h"
#include "tests/core/merge/MergeFixtures.h"
#include "tests/support/CloudErrorOf.h"
#include "tests/support/FakeBackupService.h"

namespace sorrelby {
namespace restore_readers_test {

using testing::cloudErrorOf;
using testing::FakeBackupService;
using testing::T;

const std::string ada = "ada@example.test";
const std::string password = "correct horse";
const DeviceRegistration desk{"mac-0000000d", "Desk", "linux", std::nullopt};
const DeviceRegistration laptop{"mac-0000000a", "Laptop", "linux", std::nullopt};
// The fake's first day, 2026-03-02.
const CalendarDate first = CalendarDate::fromYearMonthDay(2026, 3, 2);

GlobalState withContact(const std::string& id, const std::string& name) {
  GlobalState state;
  state.contacts.set(id, Stamped<Contact>(testing::contact(id, name), T(1), "mac-a"));
  return state;
}

std::string deviceFile(const std::string& deviceId, const GlobalState& state, std::int64_t version = 1) {
  DeviceFile file(deviceId, T(0), state);
  file.version = version;
  return file.compressed();
}

Restore::DayFailure::Case failureOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const Restore::DayFailure& failure) {
    return failure.failureCase();
  }
  ADD_FAILURE() << "read";
  return Restore::DayFailure::Case::unreadable;
}

struct SavedDays : ::testing::Test {
  FakeBackupService service;
  const bool hasAccount = (service.addAccount(ada, password), true);
  CloudClient deskClient = signIn(desk);
  CloudClient laptopClient = signIn(laptop);

  CloudClient signIn(const DeviceRegistration& device) {
    return service.client(service.client().login(ada, password, device).token);
  }
  std::vector<std::string> pathsSince(std::size_t count) const {
    std::vector<std::string> paths;
    const auto requests = service.requests();
    for (std::size_t i = count; i < requests.size(); ++i) paths.push_back(requests[i].method + " " + requests[i].path);
    return paths;
  }
};

TEST_F(SavedDays, DeviceFilesOfADayAreReadFromTheFileStoreOrTheKeptCopies) {
  const std::string deskName = "devices/" + desk.id + ".bin";
  const std::string laptopName = "devices/" + laptop.id + ".bin";
  deskClient.writeFile(deskName, deviceFile(desk.id, withContact("c1", "Ada")), std::nullopt);
  FileEntry laptopFile =
      laptopClient.writeFile(laptopName, deviceFile(laptop.id, withContact("c2", "Bea")), std::nullopt);
  service.advance(86400);
  // The laptop's file of the first day is now a kept copy.
  laptopFile = laptopClient.writeFile(laptopName, deviceFile(desk.id, withContact("c3", "Cy")), laptopFile.etag);

  const CloudFiles files(deskClient);
  std::size_t before = service.requests().size();
  EXPECT_EQ(dayState(files, first), Merge::merge({withContact("c1", "Ada"), withContact("c2", "Bea")}));
  EXPECT_EQ(pathsSince(before),
            (std::vector<std::string>{"GET versions", "GET versions/" + laptop.id + "/2026-03-02.bin",
                                      "GET files/" + deskName}));

  // The second day's current laptop file is headed with the desk's id.
  EXPECT_EQ(failureOf([&] { dayState(files, first.adding(1)); }), Restore::DayFailure::Case::unreadable);
  service.advance(86400);
  // Kept as that day's copy, the file headed with another device still does not read.
  laptopFile = laptopClient.writeFile(laptopName, deviceFile(laptop.id, withContact("c4", "Di"), 2), laptopFile.etag);
  EXPECT_EQ(failureOf([&] { dayState(files, first.adding(1)); }), Restore::DayFailure::Case::unreadable);
  EXPECT_EQ(failureOf([&] { dayState(files, first.adding(2)); }), Restore::DayFailure::Case::newerFormat);

  EXPECT_EQ(dayState(files, first.adding(9)), std::nullopt);
  service.failNext(1, {503, "unavailable", 30, std::nullopt});
  EXPECT_EQ(cloudErrorOf([&] { dayState(files, first); }), CloudError("unavailable", 503, 30));
}

TEST_F(SavedDays, AJournalDayIsItsSnapshotAndBatches) {
  const CloudJournal journal(deskClient);
  deskClient.appendJournal(JournalBatch::pack(withContact("c1", "Ada"), desk.id, T(0), 1));
  laptopClient.appendJournal(JournalBatch::pack(withContact("c2", "Bea"), laptop.id, T(0), 1));

  EXPECT_EQ(dayState(journal, first, 1), Merge::merge({withContact("c1", "Ada"), withContact("c2", "Bea")}));
  EXPECT_EQ(dayState(journal, first.adding(-1), 1), std::nullopt);
  laptopClient.appendJournal(JournalBatch::pack(withContact("c3", "Cy"), laptop.id, T(0), 2));
  EXPECT_EQ(failureOf([&] { dayState(journal, first, 1); }), Restore::DayFailure::Case::newerFormat);
}

}  // namespace restore_readers_test
}  // namespace sorrelby
