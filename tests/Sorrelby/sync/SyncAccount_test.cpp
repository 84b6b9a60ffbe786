// The account, its devices and the answer to a held mass deletion.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/Sorrelby/sync/SyncFixtures.h"

namespace sorrelby::testing {
namespace sync_account_test {

using Reason = CloudSync::Reason;

void awaitDone(SyncWorld& world, const std::function<void(std::function<void()>)>& call) {
  bool called = false;
  call([&] { called = true; });
  EXPECT_TRUE(runUntil(world.main, [&] { return called; }));
}

AccountDevice deviceNamed(const std::string& id) { return {id, "test-host", "linux", "2026-01-05", std::nullopt, false}; }

TEST(SyncDevices, ReadingTheList) {
  {
    SCOPED_TRACE("off sends nothing");
    SyncWorld world;
    auto host = world.device();
    host->makeDriver();
    world.settle(*host);
    EXPECT_FALSE(await(world, [&](auto done) { host->cloud().loadDevices(done); }));
    EXPECT_EQ(world.requestsOf("devices"), 0u);
  }
  {
    SCOPED_TRACE("an equal list saves nothing; another lastSyncAt replaces it");
    SyncWorld world;
    auto host = world.startedDevice();
    CloudSync& cloud = host->cloud();
    EXPECT_EQ(host->deviceNews, 1);
    const auto first = *cloud.saved().devices;
    EXPECT_FALSE(await(world, [&](auto done) { cloud.loadDevices(done); }));
    EXPECT_EQ(host->deviceNews, 1);
    world.service.advance(120);
    cloud.requestSync(Reason::manual);
    world.settle(*host);
    EXPECT_FALSE(await(world, [&](auto done) { cloud.loadDevices(done); }));
    EXPECT_EQ(host->deviceNews, 2);
    EXPECT_NE(cloud.saved().devices->front().lastSyncAt, first.front().lastSyncAt);
    EXPECT_EQ(host->storedSaved()->asObject().find("devices")->asArray().size(), 1u);
  }
  for (const bool listed : {false, true}) {
    SCOPED_TRACE(listed ? "a failed read with a list" : "a failed read without a list");
    SyncWorld world;
    const FakeBackupService::Failure refusal{503, "unavailable", std::nullopt, std::string("devices")};
    std::unique_ptr<SyncTestHost> host;
    if (listed) {
      host = world.startedDevice();
    } else {
      // The launch read fails too.
      world.service.failNext(1, refusal);
      host = world.startedDevice();
      ASSERT_TRUE(runUntil(world.main, [&] { return host->cloud().devicesUnreachable(); }));
    }
    world.service.failNext(1, refusal);
    const auto error = await(world, [&](auto done) { host->cloud().loadDevices(done); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), "unavailable");
    EXPECT_EQ(host->cloud().devicesUnreachable(), !listed);
  }
  {
    SCOPED_TRACE("a list that arrives after backup was turned off");
    SyncWorld world;
    auto host = world.startedDevice();
    CloudSync& cloud = host->cloud();
    world.service.hold("devices");
    bool called = false;
    cloud.loadDevices([&](std::optional<CloudError>) { called = true; });
    ASSERT_TRUE(world.waitForHeld("devices"));
    cloud.endSession(std::nullopt, true);
    cloud.setDevicesUnreachable(true);
    world.service.release("devices");
    ASSERT_TRUE(runUntil(world.main, [&] { return called; }));
    EXPECT_FALSE(cloud.saved().devices);
    EXPECT_FALSE(cloud.devicesUnreachable());
  }
}

TEST(SyncDevices, RemovingADevice) {
  SyncWorld world;
  auto other = world.device(SyncWorld::options("mac-0000000b"));
  world.signIn(*other);
  auto host = world.device();
  world.signIn(*host);
  // The saved list as an older read left it: the other device twice.
  CloudSync::Saved saved;
  saved.email = "ada@example.com";
  saved.devices = {deviceNamed("mac-0000000b"), deviceNamed("mac-0000000a"), deviceNamed("mac-0000000b")};
  host->defaults.set("cloud." + host->hostKey(), DefaultsValue(DefaultsValue::Data{toJSON(saved).canonical()}));
  CloudSync& fresh = host->makeDriver(false);
  EXPECT_FALSE(await(world, [&](auto done) { fresh.removeDevice(deviceNamed("mac-0000000b"), done); }));
  ASSERT_TRUE(fresh.saved().devices);
  EXPECT_EQ(*fresh.saved().devices, std::vector<AccountDevice>{deviceNamed("mac-0000000a")});
  const int news = host->deviceNews;
  // Not listed (any more), and unknown to the service: refused, nothing changes.
  const auto error = await(world, [&](auto done) { fresh.removeDevice(deviceNamed("mac-0000000b"), done); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), "device_not_found");
  EXPECT_EQ(host->deviceNews, news);
  // Not listed but known to the service: saved and told all the same.
  auto third = world.device(SyncWorld::options("mac-0000000c"));
  world.signIn(*third);
  EXPECT_FALSE(await(world, [&](auto done) { fresh.removeDevice(deviceNamed("mac-0000000c"), done); }));
  EXPECT_EQ(host->deviceNews, news + 1);
  EXPECT_EQ(fresh.saved().devices->size(), 1u);
}

TEST(SyncAccount, RefreshingTheAccount) {
  {
    SCOPED_TRACE("a deletion scheduled through the client");
    SyncWorld world;
    auto host = world.startedDevice();
    CloudSync& cloud = host->cloud();
    const AccountDeletion deletion = world.service.client(cloud.token()).deleteAccount("correct horse");
    awaitDone(world, [&](auto done) { cloud.refreshAccount(done); });
    EXPECT_EQ(cloud.saved().deletionScheduledAt, deletion.effectiveAt);
    EXPECT_EQ(cloud.accountReadAt(), world.clock.now());
  }
  {
    SCOPED_TRACE("answered after a sign-out");
    SyncWorld world;
    auto host = world.startedDevice();
    CloudSync& cloud = host->cloud();
    world.service.client(cloud.token()).deleteAccount("correct horse");
    world.service.hold("account");
    bool called = false;
    cloud.refreshAccount([&] { called = true; });
    ASSERT_TRUE(world.waitForHeld("account"));
    cloud.endSession(std::nullopt, true);
    world.service.release("account");
    ASSERT_TRUE(runUntil(world.main, [&] { return called; }));
    EXPECT_FALSE(cloud.saved().deletionScheduledAt);
    EXPECT_FALSE(cloud.accountReadAt());
  }
  {
    SCOPED_TRACE("the return to the program reads it once it is old");
    SyncWorld world;
    auto host = world.startedDevice();
    host->activity.activate();
    ASSERT_TRUE(runUntil(world.main, [&] { return host->cloud().accountReadAt().has_value(); }));
    host->activity.activate();
    world.settle(*host);
    EXPECT_EQ(world.requestsOf("account"), 1u);
    world.clock.advance(60);
    host->activity.activate();
    ASSERT_TRUE(runUntil(world.main, [&] { return world.requestsOf("account") == 2; }));
  }
}

// 50 settings on A and B, then A deletes them all and its run holds the deletion.
struct MassDeletionWorld {
  SyncWorld world;
  std::unique_ptr<SyncTestHost> a;
  std::unique_ptr<SyncTestHost> b;

  explicit MassDeletionWorld(SyncTestHost::Options optionsA = SyncWorld::options("mac-0000000a")) {
    a = world.startedDevice(std::move(optionsA));
    b = world.startedDevice(SyncWorld::options("mac-0000000b"));
    for (int i = 0; i < 50; ++i) a->edit(settingEdit("k" + std::to_string(i), "v"));
    syncBoth();
  }
  void syncBoth() {
    for (SyncTestHost* host : {a.get(), b.get()}) {
      world.clock.advance(60);
      host->cloud().requestSync(Reason::manual);
      world.settle(*host);
    }
  }
  void deleteAllOnA() {
    for (int i = 0; i < 50; ++i) a->edit(settingEdit("k" + std::to_string(i), std::nullopt));
    a->cloud().requestSync(Reason::manual);
    world.settle(*a);
  }
  void answer(bool send) {
    bool called = false;
    a->cloud().answerMassDeletion(send, [&] { called = true; });
    ASSERT_TRUE(runUntil(world.main, [&] { return called; }));
    world.settle(*a);
  }
};

TEST(SyncMassDeletion, PutBackThenSent) {
  MassDeletionWorld w;
  ASSERT_EQ(w.b->state.settings.size(), 50u);
  w.deleteAllOnA();
  ASSERT_TRUE(w.a->cloud().massDeletion());
  // The last local save holds the deletions; the account copy still holds the records.
  EXPECT_EQ(w.a->store().database().readBook().settings.size(), 0u);
  w.answer(false);
  EXPECT_FALSE(w.a->cloud().massDeletion());
  EXPECT_EQ(w.a->state.settings.size(), 50u);
  EXPECT_EQ(w.a->cloud().lastReason(), Reason::manual);
  w.syncBoth();
  EXPECT_EQ(w.b->state.settings.size(), 50u);

  w.deleteAllOnA();
  ASSERT_TRUE(w.a->cloud().massDeletion());
  w.answer(true);
  EXPECT_FALSE(w.a->cloud().massDeletion());
  w.syncBoth();
  EXPECT_EQ(w.a->state.settings.size(), 0u);
  EXPECT_EQ(w.b->state.settings.size(), 0u);

  // Nothing held: nothing happens, not even a run.
  const std::int64_t passes = w.a->cloud().passCount();
  w.a->cloud().requestSync(Reason::wake);
  w.world.settle(*w.a);
  w.answer(true);
  EXPECT_EQ(w.a->cloud().lastReason(), Reason::wake);
  EXPECT_EQ(w.a->cloud().passCount(), passes + 1);
}

TEST(SyncMassDeletion, AFailingBookKeepsTheDeletionHeld) {
  auto options = SyncWorld::options("mac-0000000a");
  options.store.database.busyTimeoutMilliseconds = 0;
  MassDeletionWorld w(options);
  w.deleteAllOnA();
  ASSERT_TRUE(w.a->cloud().massDeletion());
  for (auto& write : w.a->writes) write.wait();
  const std::int64_t passes = w.a->cloud().passCount();
  sqlite3* blocker = nullptr;
  ASSERT_EQ(sqlite3_open((w.a->folder() / "book.sqlite").c_str(), &blocker), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  w.answer(true);
  sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(blocker);
  EXPECT_TRUE(w.a->cloud().massDeletion());
  EXPECT_EQ(w.a->cloud().passCount(), passes);
  EXPECT_EQ(w.a->store().database().readMemory().sendMassDeletion, false);
}

}  // namespace sync_account_test
}  // namespace sorrelby::testing
