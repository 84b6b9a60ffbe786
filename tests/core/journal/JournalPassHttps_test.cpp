// The journal pass end to end: the cloud client's journal over HTTPS on
// 127.0.0.1 through the real transport, against the fake backup service.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/cloud/CloudJournal.h"
#include "platform/http/CurlTransport.h"
#include "tests/core/journal/PassFixtures.h"
#include "tests/support/FakeBackupService.h"

namespace sorrelby {
namespace journal_pass_https_test {

using namespace fixtures;
using testing::FakeBackupService;
using testing::FakeLimits;

const std::string email = "ada@example.test";
const std::string password = "correct horse";

// A device of the account, signed in over HTTPS.
Device signedIn(const FakeBackupService& service, const FakeBackupService::Https& https, const std::string& id,
                const JournalSettings& settings) {
  const auto transport = std::make_shared<CurlTransport>(
      CurlTransport::Settings{std::chrono::seconds(60), FakeBackupService::Https::trustedCertificatePEM()});
  const CloudClient anonymous(https.baseURL(), transport);
  const Session session = anonymous.login(email, password, {id, "Device " + id, "linux", "FR"});
  const FakeLimits& limits = service.settings().limits;
  return Device(std::make_shared<CloudJournal>(CloudClient(https.baseURL(), session.token, "FR", transport)), id,
                settings, JournalLimits{limits.maxBatchBytes, limits.maxSnapshotBytes});
}

TEST(JournalPassOverHttps, TwoDevicesConvergeAndAThirdJoinsFromTheSnapshot) {
  FakeBackupService service;
  FakeBackupService::Https https(service);
  service.addAccount(email, password);
  // The first snapshot is due as soon as anything was appended.
  const JournalSettings settings{1'000'000, 1.0, 1, 0.5};
  Device desk = signedIn(service, https, "mac-00000001", settings);
  Device laptop = signedIn(service, https, "mac-00000002", settings);

  desk.setContact("c1", "Ada", t1);
  desk.setContact("c2", "Bea", t1);
  desk.sync();
  laptop.setContact("c3", "Cy", t2);
  laptop.sync();
  desk.sync();
  desk.setContact("c1", "Ada Lovelace", t3);
  desk.removeContact("c3", t3);
  const JournalReport sent = desk.sync();
  EXPECT_TRUE(sent.serverDate);
  laptop.sync();

  EXPECT_EQ(desk.state, laptop.state);
  EXPECT_EQ(desk.state, desk.memory.account);
  EXPECT_EQ(contactIds(desk.state), (std::set<std::string>{"c1", "c2"}));
  EXPECT_TRUE(desk.state.tombstones.contains("contacts/c3"));

  // Snapshots were written and the listing trimmed: a new device starts from the snapshot.
  std::int64_t trimmed = 0;
  service.withJournal(email, [&](testing::FakeJournal& journal) { trimmed = journal.list(0).trimmedThrough; });
  EXPECT_GT(trimmed, 0);
  Device phone = signedIn(service, https, "mac-00000003", settings);
  const JournalReport joined = phone.sync();
  EXPECT_TRUE(joined.loadedSnapshot);
  EXPECT_EQ(phone.state, desk.state);
}

}  // namespace journal_pass_https_test
}  // namespace sorrelby
