// One share pass over HTTPS on 127.0.0.1, through the real transport, against the fake
// backup service: the share made, the news read and imported, the card written.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/sharing/ShareEndpoints.h"
#include "core/sharing/SharePass.h"
#include "platform/http/CurlTransport.h"
#include "tests/support/FakeBackupService.h"

namespace sorrelby {
namespace share_pass_over_https_test {

using testing::FakeBackupService;

TEST(SharePassOverHttps, ReadsTheNewsAndWritesTheCard) {
  FakeBackupService service;
  FakeBackupService::Https https(service);
  const auto transport = std::make_shared<CurlTransport>(
      CurlTransport::Settings{std::chrono::seconds(60), FakeBackupService::Https::trustedCertificatePEM()});
  service.addAccount("ada@example.test", "correct horse");
  const Session session = CloudClient(https.baseURL(), transport)
                              .login("ada@example.test", "correct horse", {"mac-0000000d", "Desk", "linux", "FR"});
  const CloudClient client(https.baseURL(), session.token, std::nullopt, transport);

  GlobalState state;
  stamp(state.trackers, "t1",
        Tracker{.id = "t1",
                .title = "Dentist",
                .startDate = CalendarDate::parsing("2025-06-01"),
                .rule = Rule{Schedule::interval(DateDuration::ofMonths(6)), Mode::appointment, 14}},
        "2026-01-01T00:00:00.000Z", "mac-1");
  const SharedLink link = createShare(client, "t1", "Anna");
  const std::string completion = service.recordCompletion(link.id, "2026-03-01", "Anna");

  const ShareReport report = SharePass(client).run(state, ShareMemory::empty(), CalendarDate::parsing("2026-03-02"),
                                                   "2026-03-02T09:00:00.000Z", {{"t1", {"Mum", "Claire"}}});
  EXPECT_EQ(report.memory.links, std::vector<SharedLink>{link});
  EXPECT_EQ(report.memory.cursor, 1);
  EXPECT_EQ(report.published, std::vector<std::string>{"t1"});
  EXPECT_TRUE(report.imported.occurrences.contains(completion));
  const ShareCard card = decodeAs<ShareCard>(JSONValue::parse(service.cards("ada@example.test").at("t1")));
  EXPECT_EQ(card.lastDone, CalendarDate::parsing("2026-03-01"));
  EXPECT_EQ(report.memory.published.at("t1"), ShareCard::digest(card));
}

}  // namespace share_pass_over_https_test
}  // namespace sorrelby
