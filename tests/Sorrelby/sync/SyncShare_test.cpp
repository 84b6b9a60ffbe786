// Sharing a thing and ending a share through the sync driver.

#include <gtest/gtest.h>

#include "core/state/Stamped.h"
#include "tests/Sorrelby/sync/SyncFixtures.h"

namespace sorrelby::testing {
namespace sync_share_test {

using Reason = CloudSync::Reason;

Tracker thing(const std::string& id, const std::string& title) {
  return Tracker{.id = id,
                 .title = title,
                 .startDate = CalendarDate::parsing("2025-06-01"),
                 .rule = Rule{Schedule::interval(DateDuration::ofMonths(6)), Mode::appointment, 14}};
}

// A signed-in device holding one thing, "t1".
std::unique_ptr<SyncTestHost> deviceWithAThing(SyncWorld& world) {
  auto host = world.startedDevice();
  host->edit([](GlobalState& state, const std::string& at, const std::string& by) {
    stamp(state.trackers, "t1", thing("t1", "Dentist"), at, by);
  });
  host->cloud().requestSync(Reason::manual);
  world.settle(*host);
  return host;
}

struct Shared {
  std::optional<SharedLink> link;
  std::optional<CloudError> error;
};

Shared share(SyncWorld& world, CloudSync& cloud, const std::string& thingId, const std::string& recipient) {
  bool called = false;
  Shared result;
  cloud.shareThing(thingId, recipient, [&](std::optional<SharedLink> link, std::optional<CloudError> error) {
    called = true;
    result = {std::move(link), std::move(error)};
  });
  EXPECT_TRUE(runUntil(world.main, [&] { return called; }));
  return result;
}

std::optional<CloudError> stop(SyncWorld& world, CloudSync& cloud, const SharedLink& link) {
  bool called = false;
  std::optional<CloudError> error;
  cloud.stopSharing(link, [&](std::optional<CloudError> answer) {
    called = true;
    error = std::move(answer);
  });
  EXPECT_TRUE(runUntil(world.main, [&] { return called; }));
  return error;
}

TEST(SyncSharing, SignedOutBothOperationsFailAndTheLinksStay) {
  SyncWorld world;
  auto host = world.device();
  const SharedLink link{"s1", "t1", "Bob", "https://share.test/s/s1", "2026-01-01"};
  CloudSync::Saved saved;
  saved.email = "ada@example.com";
  saved.share = ShareMemory{0, {}, {link}};
  host->defaults.set("cloud." + host->hostKey(), DefaultsValue(DefaultsValue::Data{toJSON(saved).canonical()}));
  CloudSync& cloud = host->makeDriver(false);
  const CloudError notSignedIn(std::string(CloudSync::notSignedIn), 0);
  const Shared shared = share(world, cloud, "t1", "Bob");
  EXPECT_FALSE(shared.link);
  EXPECT_EQ(shared.error, notSignedIn);
  EXPECT_EQ(stop(world, cloud, link), notSignedIn);
  EXPECT_EQ(cloud.saved().share->links, std::vector<SharedLink>{link});
  EXPECT_TRUE(world.service.requests().empty());
}

TEST(SyncSharing, AShareIsKeptAtOnceAndItsCardGoesUpWithTheNextRun) {
  SyncWorld world;
  auto host = deviceWithAThing(world);
  CloudSync& cloud = host->cloud();
  const std::int64_t passes = cloud.passCount();
  world.service.hold("journal");
  const Shared shared = share(world, cloud, "t1", "Bob");
  ASSERT_TRUE(shared.link) << (shared.error ? shared.error->what() : "");
  // Kept before the run it asked for has gone anywhere.
  EXPECT_EQ(cloud.saved().share->links.back(), *shared.link);
  EXPECT_EQ(cloud.lastReason(), Reason::manual);
  EXPECT_TRUE(world.service.cards("ada@example.com").empty());
  world.service.release("journal");
  world.settle(*host);
  EXPECT_EQ(cloud.passCount(), passes + 1);
  EXPECT_TRUE(world.service.cards("ada@example.com").contains("t1"));
  EXPECT_TRUE(host->shareNews.empty());

  // A completion comes back as an occurrence of the thing, and as news.
  world.service.recordCompletion(shared.link->id, "2026-01-04", "Bob");
  cloud.requestSync(Reason::manual);
  world.settle(*host);
  ASSERT_EQ(host->shareNews.size(), 1u);
  ASSERT_EQ(host->shareNews.front().size(), 1u);
  EXPECT_EQ(host->shareNews.front().front().doneBy, "Bob");
  bool found = false;
  for (const auto& [id, record] : host->state.occurrences) found = found || record.value.trackerId == "t1";
  EXPECT_TRUE(found);
  // A pass without completions tells nothing.
  cloud.requestSync(Reason::manual);
  world.settle(*host);
  EXPECT_EQ(host->shareNews.size(), 1u);
}

TEST(SyncSharing, EndingAShareRemovesEveryLinkOfItsIdAndRunsNothing) {
  SyncWorld world;
  auto host = deviceWithAThing(world);
  CloudSync& cloud = host->cloud();
  const Shared bob = share(world, cloud, "t1", "Bob");
  world.settle(*host);
  const Shared eve = share(world, cloud, "t1", "Eve");
  world.settle(*host);
  ASSERT_TRUE(bob.link && eve.link);
  const std::int64_t passes = cloud.passCount();
  const auto reason = cloud.lastReason();
  EXPECT_FALSE(stop(world, cloud, *bob.link));
  for (const SharedLink& link : cloud.saved().share->links) EXPECT_NE(link.id, bob.link->id);
  bool eveKept = false;
  for (const SharedLink& link : cloud.saved().share->links) eveKept = eveKept || link.id == eve.link->id;
  EXPECT_TRUE(eveKept);
  EXPECT_EQ(cloud.passCount(), passes);
  EXPECT_EQ(cloud.lastReason(), reason);
  EXPECT_FALSE(cloud.isRunning());
}

}  // namespace sync_share_test
}  // namespace sorrelby::testing
