// The last pass at quit, and two devices over HTTPS.

#include <gtest/gtest.h>

#include "Sorrelby/sync/CloudSync.h"
#include "tests/Sorrelby/sync/SyncFixtures.h"

namespace sorrelby::testing {
namespace sync_quit_test {

using Reason = CloudSync::Reason;

// What the quit completion got, and how often.
struct QuitAnswer {
  std::function<void(std::optional<JournalReport>)> completion() {
    return [this](std::optional<JournalReport> got) {
      ++calls;
      report = std::move(got);
    };
  }
  int calls = 0;
  std::optional<JournalReport> report;
};

TEST(SyncQuit, StartsNoPassWithNothingToSendOrWhileOff) {
  SyncWorld world;
  auto host = world.startedDevice();
  QuitAnswer answer;
  EXPECT_FALSE(host->cloud().quitPass(answer.completion()));  // everything sent
  host->cloud().halt(SyncStatus::Stop::signedOut);
  host->cloud().updatePhase();
  host->edit(settingEdit("k", "v"));
  EXPECT_FALSE(host->cloud().quitPass(answer.completion()));  // off
  world.main.runPosted();
  EXPECT_EQ(answer.calls, 0);
}

TEST(SyncQuit, AnsweredPassIsAppliedAndHeldAnswersGiveNoneAtTheWait) {
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered ? "answered" : "held");
    SyncWorld world;
    auto host = world.startedDevice();
    CloudSync& cloud = host->cloud();
    const auto lastSuccess = cloud.saved().lastSuccess;
    const int receives = host->receives;
    world.clock.advance(60);
    host->edit(settingEdit("k", "v"));
    if (!answered) world.service.hold("journal");
    QuitAnswer answer;
    ASSERT_TRUE(cloud.quitPass(answer.completion()));
    EXPECT_EQ(cloud.lastReason(), Reason::quit);
    if (answered) {
      ASSERT_TRUE(runUntil(world.main, [&] { return answer.calls > 0; }));
      ASSERT_TRUE(answer.report);
      EXPECT_TRUE(cloud.applyQuitReport(answer.report));
      EXPECT_EQ(cloud.saved().lastSuccess, world.clock.now());
      EXPECT_EQ(host->store().database().readMemory().journal.cursor, answer.report->memory.cursor);
      EXPECT_TRUE(answer.report->memory.account.settings.contains("k"));
    } else {
      ASSERT_TRUE(world.waitForHeld("journal"));
      world.clock.advance(4);
      world.main.runPosted();
      EXPECT_EQ(answer.calls, 0);
      world.clock.advance(1);  // the quit wait
      ASSERT_TRUE(runUntil(world.main, [&] { return answer.calls > 0; }));
      EXPECT_FALSE(answer.report);
      EXPECT_FALSE(cloud.applyQuitReport(answer.report));
      EXPECT_EQ(cloud.saved().lastSuccess, lastSuccess);
      EXPECT_EQ(host->receives, receives);
      EXPECT_FALSE(host->store().database().readMemory().journal.account.settings.contains("k"));
    }
    world.main.runPosted();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(cloud.passCount(), 1);  // the launch run's: the last pass counts nothing
  }
}

TEST(SyncQuit, AnotherOwnerGivesNoneAtOnce) {
  SyncWorld world;
  auto host = world.startedDevice();
  ASSERT_FALSE(host->store().database().forgetAccount("other.test/bob@example.com"));
  host->edit(settingEdit("k", "v"));
  const std::size_t listings = world.requestsOf("journal");
  QuitAnswer answer;
  ASSERT_TRUE(host->cloud().quitPass(answer.completion()));
  ASSERT_TRUE(runUntil(world.main, [&] { return answer.calls > 0; }));
  EXPECT_FALSE(answer.report);
  EXPECT_EQ(world.requestsOf("journal"), listings);
  // Never adopted at quit.
  EXPECT_EQ(host->store().database().readMemory().owner, "other.test/bob@example.com");
}

TEST(SyncQuit, ARunUnderWayIsStoppedThenOnePassRuns) {
  SyncWorld world;
  auto host = world.startedDevice();
  CloudSync& cloud = host->cloud();
  world.service.hold("journal");
  host->edit(settingEdit("k", "v"));
  cloud.requestSync(Reason::manual);
  ASSERT_TRUE(world.waitForHeld("journal"));
  QuitAnswer answer;
  ASSERT_TRUE(cloud.quitPass(answer.completion()));
  world.service.release("journal");
  ASSERT_TRUE(runUntil(world.main, [&] { return answer.calls > 0; }));
  world.main.runPosted();
  EXPECT_EQ(answer.calls, 1);
  ASSERT_TRUE(answer.report);
  EXPECT_FALSE(cloud.isSyncing());
  EXPECT_EQ(cloud.passCount(), 1);  // the stopped run's outcome was dropped
  EXPECT_EQ(cloud.lastError(), std::nullopt);
  EXPECT_TRUE(cloud.applyQuitReport(answer.report));
  // No run starts once the last pass has the journal.
  cloud.requestSync(Reason::manual);
  EXPECT_FALSE(cloud.isRunning());
}

TEST(SyncOverHttps, TwoDevicesConverge) {
  SyncWorld world;
  const FakeBackupService::Https server(world.service);
  const auto transport = trustingTransport();
  const std::string api = server.baseURL().substr(std::string("https://").size());
  const auto device = [&](const char* id) {
    auto options = SyncWorld::options(id);
    options.apiHost = api;
    auto host = std::make_unique<SyncTestHost>(world.clock, world.main, transport, options);
    world.signIn(*host);
    host->makeDriver();
    world.settle(*host);
    return host;
  };
  auto a = device("mac-0000000a");
  auto b = device("mac-0000000b");
  a->edit(settingEdit("week.start", "monday"));
  a->cloud().requestSync(Reason::manual);
  world.settle(*a);
  b->cloud().requestSync(Reason::manual);
  world.settle(*b);
  EXPECT_EQ(a->state, b->state);
  EXPECT_EQ(b->state.settings.at("week.start").value, "monday");
  EXPECT_EQ(a->cloud().passCount(), 2);
}

}  // namespace sync_quit_test
}  // namespace sorrelby::testing
