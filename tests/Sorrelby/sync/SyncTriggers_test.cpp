// When runs happen: the change timer, the gate, syncing now, wake, the background
// interval, the network and the return to the program.

#include <gtest/gtest.h>

#include "Sorrelby/sync/CloudSync.h"
#include "tests/Sorrelby/sync/SyncFixtures.h"

namespace sorrelby::testing {
namespace sync_triggers_test {

using Reason = CloudSync::Reason;

// The moments (seconds after the test's start) at which runs began.
struct RunLog {
  RunLog(SyncWorld& world, CloudSync& cloud) : start(world.clock.now()) {
    QObject::connect(&cloud, &CloudSync::isSyncingChanged, [this, &world, &cloud] {
      if (cloud.isSyncing()) starts.push_back(start.secondsUntil(world.clock.now()));
    });
  }
  Instant start;
  std::vector<double> starts;
};

TEST(SyncTriggers, ChangesFireAfterTheQuietDelayButNoLaterThanTheLongest) {
  struct Case {
    const char* name;
    std::int64_t quiet;
    std::int64_t longest;
    double firstRunAt;
  };
  for (const Case& c : {Case{"changes 1 s apart run at the longest delay", 5, 90, 90},
                        Case{"a quiet delay above the longest", 200, 90, 90}}) {
    SCOPED_TRACE(c.name);
    SyncWorld world;
    auto options = SyncWorld::options();
    options.timing.afterChange = {c.quiet, c.longest};
    auto host = world.startedDevice(options);
    RunLog log(world, host->cloud());
    for (int second = 0; second < 120 && log.starts.empty(); ++second) {
      host->edit(settingEdit("k", std::to_string(second)));
      world.clock.advance(1);
      world.settle(*host);
    }
    ASSERT_EQ(log.starts.size(), 1u);
    EXPECT_EQ(log.starts[0], c.firstRunAt);
    EXPECT_EQ(host->cloud().lastReason(), Reason::change);
  }
}

TEST(SyncTriggers, AChangeWhileOffOnlyCounts) {
  SyncWorld world;
  auto host = world.device();
  host->makeDriver();
  host->edit(settingEdit("k", "v"));
  EXPECT_EQ(host->cloud().changeCount(), 1);
  EXPECT_EQ(world.clock.pendingTimers(), 1u);  // the background interval alone
}

TEST(SyncTriggers, RequestsDuringARunGiveOneRunForAgain) {
  SyncWorld world;
  auto host = world.startedDevice();
  CloudSync& cloud = host->cloud();
  RunLog log(world, cloud);
  world.service.hold("journal");
  cloud.requestSync(Reason::manual);
  ASSERT_TRUE(world.waitForHeld("journal"));
  for (int i = 0; i < 3; ++i) cloud.requestSync(Reason::manual);
  world.service.release("journal");
  world.settle(*host);
  EXPECT_EQ(log.starts.size(), 2u);
  EXPECT_EQ(cloud.lastReason(), Reason::again);
  EXPECT_EQ(cloud.passCount(), 3);  // launch, manual, again
}

TEST(SyncTriggers, SyncNowAnswersAtOnceWhenTheGateDropsAndWaitsForRunsOtherwise) {
  SyncWorld world;
  auto host = world.startedDevice();
  CloudSync& cloud = host->cloud();
  std::vector<bool> answers;
  const auto answer = [&](bool sent) { answers.push_back(sent); };

  // Without the network.
  host->network.set(false);
  world.main.runPosted();
  host->edit(settingEdit("k", "1"));
  cloud.syncNow(answer);
  EXPECT_TRUE(answers.empty());  // never from inside the call
  world.main.runPosted();
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(cloud.dueOnNetwork());

  // The network comes back with a run owed: one run for `network`, which sends.
  host->network.set(true);
  world.settle(*host);
  EXPECT_EQ(cloud.lastReason(), Reason::network);
  EXPECT_EQ(cloud.sentCount(), cloud.changeCount());
  // Back again with nothing owed: no run.
  host->network.set(false);
  host->network.set(true);
  world.main.runPosted();
  EXPECT_FALSE(cloud.isRunning());

  // During a run: after it and the run for `again`.
  answers.clear();
  world.service.hold("journal");
  cloud.requestSync(Reason::manual);
  ASSERT_TRUE(world.waitForHeld("journal"));
  host->edit(settingEdit("k", "2"));
  cloud.syncNow(answer);
  world.main.runPosted();
  EXPECT_TRUE(answers.empty());
  world.service.release("journal");
  world.settle(*host);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(cloud.lastReason(), Reason::again);

  // Blocked by the service.
  answers.clear();
  world.service.failNext(1, journalFailure(429, "rate_limited", 45));
  cloud.requestSync(Reason::manual);
  world.settle(*host);
  cloud.syncNow(answer);
  world.main.runPosted();
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST(SyncTriggers, WakeBackgroundAndTheReturnToTheProgramRequestRuns) {
  SyncWorld world;
  auto host = world.startedDevice();
  CloudSync& cloud = host->cloud();
  RunLog log(world, cloud);

  world.clock.sleep(600);
  world.settle(*host);
  EXPECT_EQ(cloud.lastReason(), Reason::wake);

  world.clock.advance(1800 - 600);  // the background interval since start
  world.settle(*host);
  EXPECT_EQ(cloud.lastReason(), Reason::background);
  world.clock.advance(1800);
  world.settle(*host);
  EXPECT_EQ(log.starts.size(), 3u);

  world.clock.advance(10);  // 10 s after the last success: too soon
  host->activity.activate();
  world.main.runPosted();
  EXPECT_EQ(log.starts.size(), 3u);
  world.clock.advance(50);
  host->activity.activate();
  world.settle(*host);
  EXPECT_EQ(log.starts.size(), 4u);
  EXPECT_EQ(cloud.lastReason(), Reason::foreground);
}

}  // namespace sync_triggers_test
}  // namespace sorrelby::testing
