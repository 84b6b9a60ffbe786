#include "core/cloud/SyncNotice.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "core/values/CoreError.h"

namespace sorrelby::SyncNotice {

void PrintTo(const Notice& notice, std::ostream* os) {
  *os << rawText(notice.kind);
  if (notice.since) *os << " since " << notice.since->secondsSince1970;
}

namespace sync_notice_test {

// 2026-03-01T10:00:00Z.
constexpr double ten = 1'772'359'200;
constexpr std::int64_t delay = 60;

State signedIn() { return State{.signedIn = true}; }

TEST(SyncNotice, ChoosesOneNotice) {
  const Notice disconnected{Kind::disconnected, std::nullopt};
  const Notice massDeletion{Kind::massDeletion, std::nullopt};
  const Notice paused{Kind::paused, std::nullopt};
  const Notice update{Kind::update, std::nullopt};
  const Notice unreachableSinceTen{Kind::unreachable, Instant::fromSeconds(ten)};
  struct Case {
    const char* name;
    State state;
    double now;
    std::optional<Notice> expected;
  };
  const Case cases[] = {
      {"signed in, every flag false", signedIn(), ten + 3600, std::nullopt},
      {"failing one second short of the stall delay",
       {.signedIn = true, .failingSince = Instant::fromSeconds(ten)}, ten + 59, std::nullopt},
      {"failing exactly the stall delay",
       {.signedIn = true, .failingSince = Instant::fromSeconds(ten)}, ten + 60, unreachableSinceTen},
      {"the start of the failures is cut to whole seconds before the test",
       {.signedIn = true, .failingSince = Instant::fromSeconds(ten + 0.9)}, ten + 60, unreachableSinceTen},
      {"signed out with newDevice beside a mass deletion and a pause",
       {.signedIn = false, .stop = "newDevice", .paused = true, .massDeletion = true}, ten, disconnected},
      {"signed out with unauthenticated", {.signedIn = false, .stop = "unauthenticated"}, ten, disconnected},
      {"signed out with device_removed", {.signedIn = false, .stop = "device_removed"}, ten, disconnected},
      {"signed out with accountDeleted", {.signedIn = false, .stop = "accountDeleted"}, ten, std::nullopt},
      {"signed out without a stop, but paused and failing",
       {.signedIn = false, .paused = true, .failingSince = Instant::fromSeconds(0)}, ten, std::nullopt},
      {"signed in with a stale unauthenticated", {.signedIn = true, .stop = "unauthenticated"}, ten, std::nullopt},
      {"a mass deletion before everything else",
       {.signedIn = true, .paused = true, .needsUpdate = true, .failingSince = Instant::fromSeconds(0),
        .massDeletion = true},
       ten, massDeletion},
      {"a pause before an update", {.signedIn = true, .paused = true, .needsUpdate = true}, ten, paused},
      {"an update before failures",
       {.signedIn = true, .needsUpdate = true, .failingSince = Instant::fromSeconds(0)}, ten, update},
      // A stored start that is no moment of a four-digit year is not a start.
      {"failing since no moment",
       {.signedIn = true, .failingSince = Instant::fromSeconds(std::numeric_limits<double>::quiet_NaN())}, ten,
       std::nullopt},
      {"failing since before the year 0",
       {.signedIn = true, .failingSince = Instant::fromSeconds(-1e18)}, ten, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(notice(c.state, Instant::fromSeconds(c.now), delay), c.expected) << c.name;
  }
}

TEST(SyncNotice, KindsAndKeys) {
  for (Kind kind : {Kind::disconnected, Kind::massDeletion, Kind::paused, Kind::update, Kind::unreachable}) {
    EXPECT_EQ(kindFromRawText(rawText(kind)), kind);
    EXPECT_EQ(Notice{kind}.dismissalKey(), rawText(kind));
    EXPECT_EQ(Notice{kind}.isDismissible(), kind != Kind::massDeletion);
  }
  EXPECT_EQ(rawText(Kind::massDeletion), "massDeletion");
  EXPECT_EQ(kindFromRawText("Paused"), std::nullopt);
  EXPECT_EQ(kindFromRawText(""), std::nullopt);

  const Notice unreachable{Kind::unreachable, Instant::fromSeconds(1'772'352'900)};
  EXPECT_EQ(unreachable.dismissalKey(), "unreachable:2026-03-01T08:15:00Z");
  EXPECT_THROW((Notice{Kind::unreachable, Instant::fromSeconds(1e300)}.dismissalKey()), CoreError);
}

TEST(SyncNotice, DismissalHidesOneOccurrence) {
  const State paused{.signedIn = true, .paused = true};
  const Instant now = Instant::fromSeconds(ten);

  // A dismissed pause stays hidden while sync stays paused.
  const auto pause = notice(paused, now, delay);
  std::optional<std::string> stored = pause->dismissalKey();
  EXPECT_FALSE(shows(pause, stored));
  stored = keptDismissal(stored, pause);
  EXPECT_EQ(stored, "paused");
  EXPECT_FALSE(shows(notice(paused, now.adding(600), delay), stored));

  // Resuming drops the key; the next pause shows again.
  stored = keptDismissal(stored, notice(signedIn(), now.adding(700), delay));
  EXPECT_EQ(stored, std::nullopt);
  EXPECT_TRUE(shows(notice(paused, now.adding(800), delay), stored));

  // A held mass deletion always shows, and keeps nothing of another kind's key.
  const auto massDeletion = notice(State{.signedIn = true, .massDeletion = true}, now, delay);
  EXPECT_TRUE(shows(massDeletion, "massDeletion"));
  EXPECT_EQ(keptDismissal("paused", massDeletion), std::nullopt);

  // Failures that stop and start again have a new start, so a new key.
  const auto firstRun = notice(State{.signedIn = true, .failingSince = now}, now.adding(60), delay);
  const auto secondRun = notice(State{.signedIn = true, .failingSince = now.adding(300)}, now.adding(400), delay);
  stored = firstRun->dismissalKey();
  EXPECT_EQ(keptDismissal(stored, firstRun), stored);
  EXPECT_TRUE(shows(secondRun, stored));
  EXPECT_EQ(keptDismissal(stored, secondRun), std::nullopt);

  EXPECT_FALSE(shows(std::nullopt, std::nullopt));
  EXPECT_TRUE(shows(pause, std::nullopt));
  EXPECT_EQ(keptDismissal(std::nullopt, pause), std::nullopt);
}

}  // namespace sync_notice_test
}  // namespace sorrelby::SyncNotice
