// The sync run over the fake service: what a failure leads to, what a report
// changes, and what it must leave alone.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "Sorrelby/sync/CloudSync.h"
#include "core/journal/JournalBatch.h"
#include "core/journal/JournalMemory.h"
#include "core/journal/LineBounds.h"
#include "tests/Sorrelby/sync/SyncFixtures.h"

namespace sorrelby::testing {
namespace sync_run_test {

using Reason = CloudSync::Reason;
using Stop = SyncStatus::Stop;

// Requests of the journal listing from now on.
struct JournalRequests {
  explicit JournalRequests(SyncWorld& of) : world(of), before(of.requestsOf("journal")) {}
  std::size_t count() const { return world.requestsOf("journal") - before; }
  SyncWorld& world;
  std::size_t before;
};

TEST(SyncFailures, EachCodeLeadsToItsRetryBlockOrStop) {
  struct Step {
    std::optional<FakeBackupService::Failure> failure;  // none: the network is down
    // Expected after the run.
    std::optional<double> retryAfter;  // none: no retry at all
    std::int64_t failures;
    bool blocked = false;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::optional<Stop> stop = std::nullopt;
  };
  const auto failure = [](std::int64_t status, const char* code, std::optional<std::int64_t> retry = std::nullopt) {
    return std::optional<FakeBackupService::Failure>(journalFailure(status, code, retry));
  };
  const std::vector<Case> cases = {
      {"three network failures", {{std::nullopt, 30, 1}, {std::nullopt, 120, 2}, {std::nullopt, 600, 3}}},
      {"rate limited with a delay", {{failure(429, "rate_limited", 45), 45, 0, true}}},
      {"rate limited without one after two failures",
       {{failure(503, "unavailable"), 30, 1}, {failure(503, "unavailable"), 120, 2},
        {failure(429, "rate_limited"), 600, 2, true}}},
      {"rate limited for ever is bounded to a day",
       {{failure(429, "rate_limited", std::int64_t{1} << 62), CloudSync::maxRetryDelaySeconds, 0, true}}},
      {"unauthenticated", {{failure(401, "unauthenticated"), std::nullopt, 0}}, Stop::signedOut},
      {"device removed", {{failure(403, "device_removed"), std::nullopt, 0}}, Stop::deviceRemoved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SyncWorld world;
    auto options = SyncWorld::options();
    options.timing.backgroundEverySeconds = 1'000'000;  // out of the way of the retries
    auto host = world.startedDevice(options);
    CloudSync& cloud = host->cloud();
    const Instant first = world.clock.now();
    for (const Step& step : c.steps) {
      const std::string code = step.failure ? step.failure->code : "network";
      if (step.failure) world.service.failNext(1, *step.failure);
      world.service.setReachable(step.failure.has_value());
      cloud.requestSync(Reason::manual);
      world.settle(*host);
      world.service.setReachable(true);
      EXPECT_EQ(cloud.lastError(), code);
      EXPECT_EQ(cloud.failures(), step.failures);
      EXPECT_EQ(cloud.dueOnNetwork(), code == "network");
      EXPECT_EQ(cloud.blockedUntil().has_value(), step.blocked);
      if (step.retryAfter) {
        EXPECT_EQ(cloud.saved().failingSince, first);
      }
    }
    const Step& last = c.steps.back();
    if (last.retryAfter) {
      if (last.blocked) {
        EXPECT_EQ(cloud.blockedUntil(), first.adding(*last.retryAfter));
      }
      // The retry comes at its delay, not before; it succeeds and ends the series.
      const JournalRequests requests(world);
      world.clock.advance(*last.retryAfter - 1);
      world.settle(*host);
      EXPECT_EQ(requests.count(), 0u);
      world.clock.advance(1);
      world.settle(*host);
      EXPECT_EQ(requests.count(), 1u);
      EXPECT_EQ(cloud.lastReason(), Reason::retry);
      EXPECT_FALSE(cloud.lastError());
      EXPECT_FALSE(cloud.saved().failingSince);
      EXPECT_EQ(cloud.failures(), 0);
      EXPECT_FALSE(cloud.blockedUntil());
    }
    EXPECT_EQ(cloud.stop(), c.stop);
    if (c.stop) {
      EXPECT_EQ(cloud.phase(), SyncStatus::Phase::off);
      EXPECT_FALSE(cloud.token());
      EXPECT_FALSE(host->credentials.read(cloud.keychainAccount("token")));
      EXPECT_EQ(cloud.saved().stop, c.stop);
      EXPECT_FALSE(cloud.saved().failingSince);
      const JournalRequests requests(world);
      world.clock.advance(3600);
      world.settle(*host);
      EXPECT_EQ(requests.count(), 0u);
    }
  }
}

TEST(SyncFailures, RetriesFollowTheListAndTheSeriesTurnsIntoAStall) {
  SyncWorld world;
  auto host = world.startedDevice();
  CloudSync& cloud = host->cloud();
  const Instant first = world.clock.now();
  world.service.setReachable(false);
  cloud.requestSync(Reason::manual);
  world.settle(*host);
  std::vector<double> delays;
  Instant last = first;
  QObject::connect(&cloud, &CloudSync::isSyncingChanged, [&] {
    if (!cloud.isSyncing()) return;
    delays.push_back(last.secondsUntil(world.clock.now()));
    last = world.clock.now();
  });
  // Each retry fails again.
  for (int second = 0; second < 1000 && delays.size() < 3; ++second) {
    world.clock.advance(1);
    world.settle(*host);
  }
  EXPECT_EQ(delays, (std::vector<double>{30, 120, 600}));
  EXPECT_EQ(cloud.failures(), 4);
  EXPECT_TRUE(cloud.dueOnNetwork());
  EXPECT_EQ(cloud.saved().failingSince, first);

  // The stall timer: at 900 s the notice turns to unreachable.
  EXPECT_FALSE(cloud.notice(world.clock.now()));
  const std::int64_t checks = cloud.stallCheck();
  world.clock.advance(first.adding(900).secondsSince1970 - world.clock.now().secondsSince1970);
  world.settle(*host);
  EXPECT_EQ(cloud.stallCheck(), checks + 1);
  const auto notice = cloud.notice(world.clock.now());
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->kind, SyncNotice::Kind::unreachable);
  EXPECT_EQ(notice->since, first);
}

TEST(SyncRuns, TwoDevicesConvergeThroughEditsAndDeletions) {
  SyncWorld world;
  auto a = world.startedDevice(SyncWorld::options("mac-0000000a"));
  auto b = world.startedDevice(SyncWorld::options("mac-0000000b"));
  const auto syncNow = [&](SyncTestHost& host) {
    std::optional<bool> sent;
    host.cloud().syncNow([&](bool value) { sent = value; });
    EXPECT_TRUE(runUntil(world.main, [&] { return sent.has_value(); }));
    EXPECT_EQ(sent, true);
  };
  a->edit(settingEdit("share.name", "Ada"));
  a->edit(settingEdit("week.start", "monday"));
  syncNow(*a);
  syncNow(*b);
  EXPECT_EQ(b->state.settings.size(), 2u);
  b->edit(settingEdit("share.name", std::nullopt));
  b->edit(settingEdit("week.start", "sunday"));
  syncNow(*b);
  syncNow(*a);
  EXPECT_EQ(a->state, b->state);
  EXPECT_FALSE(a->state.settings.contains("share.name"));
  EXPECT_TRUE(a->state.tombstones.contains("settings/share.name"));
  // The book holds what was synced, with the journal memory of the account.
  const BookDatabase::Memory memory = a->store().database().readMemory();
  EXPECT_EQ(memory.owner, "backup.test/ada@example.com");
  EXPECT_EQ(a->store().database().readBook(), a->state);
  ASSERT_TRUE(a->cloud().journalState());
  EXPECT_EQ(a->cloud().journalState()->cursor, memory.journal.cursor);
}

TEST(SyncRuns, LinesTooLargeAreNotedOnceAndOwnOnesStayUnsent) {
  SyncWorld world;
  auto host = world.startedDevice();
  CloudSync& cloud = host->cloud();
  EXPECT_EQ(cloud.passNotes(), CloudSync::PassNotes{});
  int changes = 0;
  QObject::connect(&cloud, &CloudSync::passNotesChanged, [&] { ++changes; });

  // Another device sends one huge setting twice; this one writes one of its own.
  const std::string huge(LineBounds::maxRowBytes + 1, 'a');
  GlobalState bomb;
  setSetting(bomb, "bomb", huge, "2026-01-01T00:00:00.000Z", "mac-0000000b");
  for (int time = 0; time < 2; ++time) {
    world.service.appendRaw("ada@example.com", "mac-0000000b",
                            JournalBatch::pack(bomb, "mac-0000000b", "2026-01-01T00:00:00.000Z", 1));
  }
  host->edit(settingEdit("mine", huge));
  const std::size_t appends = world.requestsOf("journal");
  for (int pass = 0; pass < 2; ++pass) {
    cloud.requestSync(Reason::manual);
    world.settle(*host);
  }
  EXPECT_EQ(cloud.passNotes(), (CloudSync::PassNotes{.refusedRows = 1, .keptLocal = 1}));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(host->state.settings.contains("mine"));
  EXPECT_FALSE(host->state.settings.contains("bomb"));
  // Two listings, no append.
  EXPECT_EQ(world.requestsOf("journal"), appends + 2);

  host->edit(settingEdit("mine", "small"));
  cloud.requestSync(Reason::manual);
  world.settle(*host);
  EXPECT_EQ(cloud.passNotes(), (CloudSync::PassNotes{.refusedRows = 1}));
}

TEST(SyncRuns, AHaltWhileThePassIsHeldDropsItsReport) {
  SyncWorld world;
  auto host = world.startedDevice();
  CloudSync& cloud = host->cloud();
  auto other = world.device(SyncWorld::options("mac-0000000b"));
  world.signIn(*other);
  other->makeDriver();
  world.settle(*other);
  other->edit(settingEdit("k", "from b"));
  other->cloud().requestSync(Reason::manual);
  world.settle(*other);

  const std::int64_t passes = cloud.passCount();
  const auto lastSuccess = cloud.saved().lastSuccess;
  world.service.hold("journal");
  cloud.requestSync(Reason::manual);
  ASSERT_TRUE(world.waitForHeld("journal"));
  cloud.halt(Stop::signedOut);
  cloud.updatePhase();
  world.service.release("journal");
  world.settle(*host);
  EXPECT_FALSE(cloud.isSyncing());
  EXPECT_EQ(host->receives, 1);  // the launch run's, none since
  EXPECT_FALSE(host->state.settings.contains("k"));
  EXPECT_EQ(cloud.passCount(), passes);
  EXPECT_EQ(cloud.saved().lastSuccess, lastSuccess);
}

TEST(SyncRuns, TheServiceClockWithinToleranceIsNoOffset) {
  for (const double skew : {5.0, 90.0}) {
    SCOPED_TRACE(skew);
    SyncWorld world;
    auto host = world.startedDevice();
    world.service.withholdDate(false);
    world.service.setNow(world.clock.now());
    world.service.setDateSkew(skew);
    host->cloud().requestSync(Reason::manual);
    world.settle(*host);
    const double expected = skew > 30 ? skew : 0;
    EXPECT_EQ(host->store().clockOffset(), expected);
    EXPECT_EQ(host->defaults.doubleValue(CloudSync::clockOffsetKey), expected);
  }
}

TEST(SyncRuns, AnotherOwnerStartsTheJournalFromTheBeginning) {
  SyncWorld world;
  auto host = world.device();
  world.signIn(*host);
  host->makeDriver(false);
  JournalMemory elsewhere;
  elsewhere.epoch = 4;
  elsewhere.cursor = 17;
  elsewhere.base = 9;
  setSetting(elsewhere.account, "k", "account copy", "2025-01-01T00:00:00.000Z", "mac-00000001");
  ASSERT_FALSE(host->store().database().saveJournal(GlobalState{}, {elsewhere, false, "other.test/bob@example.com"}));
  host->cloud().start(host->activity);
  world.settle(*host);
  EXPECT_EQ(host->cloud().passCount(), 1);
  const FakeRequest listing = [&] {
    for (const auto& request : world.service.requests()) {
      if (request.path == "journal" && request.method == "GET") return request;
    }
    return FakeRequest{};
  }();
  EXPECT_EQ(listing.query, (std::vector<std::pair<std::string, std::string>>{{"after", "0"}}));
  const BookDatabase::Memory memory = host->store().database().readMemory();
  EXPECT_EQ(memory.owner, "backup.test/ada@example.com");
  EXPECT_FALSE(memory.journal.account.settings.contains("k"));
}

TEST(SyncRuns, AHeldMassDeletionLeavesCountersSuccessAndSharesAlone) {
  SyncWorld world;
  auto host = world.startedDevice();
  CloudSync& cloud = host->cloud();
  for (int i = 0; i < 50; ++i) host->edit(settingEdit("k" + std::to_string(i), "v"));
  cloud.requestSync(Reason::manual);
  world.settle(*host);
  world.clock.advance(60);
  world.settle(*host);
  const std::int64_t passes = cloud.passCount();
  const std::int64_t sent = cloud.sentCount();
  const auto lastSuccess = cloud.saved().lastSuccess;

  for (int i = 0; i < 50; ++i) host->edit(settingEdit("k" + std::to_string(i), std::nullopt));
  const std::size_t shares = world.requestsOf("shares/news");
  cloud.requestSync(Reason::manual);
  world.settle(*host);
  ASSERT_TRUE(cloud.massDeletion());
  EXPECT_EQ(cloud.massDeletion()->lines().size(), 50u);
  EXPECT_EQ(cloud.passCount(), passes);
  EXPECT_EQ(cloud.sentCount(), sent);
  EXPECT_EQ(cloud.saved().lastSuccess, lastSuccess);
  EXPECT_EQ(world.requestsOf("shares/news"), shares);
  EXPECT_EQ(cloud.notice(world.clock.now())->kind, SyncNotice::Kind::massDeletion);
  EXPECT_FALSE(cloud.quitPass([](std::optional<JournalReport>) {}));
}

TEST(SyncRuns, ChangesDuringARunStayUnsent) {
  SyncWorld world;
  auto host = world.startedDevice();
  CloudSync& cloud = host->cloud();
  host->edit(settingEdit("k", "1"));
  world.service.hold("journal");
  cloud.requestSync(Reason::manual);
  ASSERT_TRUE(world.waitForHeld("journal"));
  host->edit(settingEdit("k", "2"));
  world.service.release("journal");
  world.settle(*host);
  EXPECT_EQ(cloud.sentCount(), 1);
  EXPECT_EQ(cloud.changeCount(), 2);
  // The book holds the change made during the run all the same.
  EXPECT_EQ(host->store().database().readBook().settings.at("k").value, "2");
}

TEST(SyncRuns, AFailedBookWriteRecordsNoSuccess) {
  SyncWorld world;
  auto options = SyncWorld::options();
  options.store.database.busyTimeoutMilliseconds = 0;
  auto host = world.device(options);
  world.signIn(*host);
  host->makeDriver(false);
  // Another connection holds the book's write lock.
  sqlite3* blocker = nullptr;
  ASSERT_EQ(sqlite3_open((host->folder() / "book.sqlite").c_str(), &blocker), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  host->cloud().start(host->activity);
  host->edit(settingEdit("k", "v"));
  world.settle(*host);
  sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(blocker);
  CloudSync& cloud = host->cloud();
  EXPECT_EQ(cloud.lastError(), "book_unavailable");
  EXPECT_EQ(cloud.passCount(), 0);
  EXPECT_FALSE(cloud.saved().lastSuccess);
  EXPECT_EQ(cloud.sentCount(), 0);
  EXPECT_EQ(cloud.failures(), 1);
  EXPECT_TRUE(cloud.saved().failingSince);
  // The next run writes it.
  world.clock.advance(30);
  world.settle(*host);
  EXPECT_GE(cloud.passCount(), 1);
  EXPECT_EQ(cloud.sentCount(), 1);
  EXPECT_FALSE(cloud.lastError());
}

}  // namespace sync_run_test
}  // namespace sorrelby::testing
