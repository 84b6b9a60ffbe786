// The fake backup service over HTTPS on 127.0.0.1, through the real transport.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/cloud/CloudClient.h"
#include "platform/http/CurlTransport.h"
#include "tests/support/FakeBackupService.h"

namespace sorrelby {
namespace fake_backup_service_https_test {

using testing::FakeBackupService;

std::shared_ptr<CurlTransport> trustingTransport() {
  return std::make_shared<CurlTransport>(CurlTransport::Settings{std::chrono::seconds(60),
                                                                 FakeBackupService::Https::trustedCertificatePEM()});
}

TEST(FakeBackupServiceOverHttps, SignUpSignInAndSyncTwoDevicesAtOnce) {
  FakeBackupService service;
  FakeBackupService::Https https(service);
  const auto transport = trustingTransport();
  const CloudClient anonymous(https.baseURL(), transport);

  const std::string email = "ada@example.test";
  anonymous.requestSignupCode(email, "fr");
  const SignupVerification verified = anonymous.verifySignup(email, service.signupCode(email).value());
  const Session first =
      anonymous.setSignupPassword(verified.signup.value(), "correct horse", {"mac-00000001", "Desk", "linux", "FR"}, false);
  const Session second = anonymous.login(email, "correct horse", {"mac-00000002", "Laptop", "linux", std::nullopt});
  EXPECT_EQ(second.account.email, email);

  const CloudClient desk(https.baseURL(), first.token, "FR", transport);
  const CloudClient laptop(https.baseURL(), second.token, std::nullopt, trustingTransport());
  const std::string bytes("\x78\x9c\x00\x01\xff", 5);
  EXPECT_EQ(desk.appendJournal(bytes), 1);
  const JournalListing listing = laptop.listJournal(0);
  EXPECT_EQ(listing.entries, (std::vector<JournalEntry>{{1, "mac-00000001", bytes}}));
  EXPECT_EQ(listing.serverDate, service.now());

  desk.putSnapshot(1, listing.epoch, {}, "snapshot bytes");
  EXPECT_EQ(laptop.readSnapshot(), (JournalSnapshot{1, 1, "snapshot bytes"}));

  // Both devices append at once, each on its own thread and connection.
  constexpr int perDevice = 5;
  std::atomic<int> failures = 0;
  {
    std::vector<std::jthread> threads;
    for (const CloudClient* client : {&desk, &laptop}) {
      threads.emplace_back([client, &failures] {
        for (int i = 0; i < perDevice; ++i) {
          try {
            client->appendJournal("batch " + std::to_string(i));
          } catch (const CloudError&) {
            ++failures;
          }
        }
      });
    }
  }
  EXPECT_EQ(failures, 0);
  const JournalListing after = desk.listJournal(1);
  EXPECT_EQ(after.head, 1 + 2 * perDevice);
  ASSERT_EQ(after.entries.size(), std::size_t(2 * perDevice));
  for (std::size_t i = 0; i < after.entries.size(); ++i) EXPECT_EQ(after.entries[i].seq, std::int64_t(i) + 2);
  EXPECT_EQ(laptop.devices().size(), 2u);
}

}  // namespace fake_backup_service_https_test
}  // namespace sorrelby
