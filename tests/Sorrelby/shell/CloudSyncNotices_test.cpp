// The sync driver as the banner reads it: a failing series becomes an unreachable
// notice at its due moment, and a dismissal is saved by the driver.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/shell/CloudSyncNotices.h"
#include "Sorrelby/sync/CloudSync.h"
#include "tests/Sorrelby/sync/SyncFixtures.h"

namespace sorrelby {
namespace cloud_sync_notices_test {

using testing::SyncWorld;
using Reason = CloudSync::Reason;

TEST(CloudSyncNoticesTest, AFailingSeriesIsDueAfterTheStallDelay) {
  SyncWorld world;
  auto host = world.startedDevice();
  CloudSync& cloud = host->cloud();
  CloudSyncNotices notices(cloud);
  QSignalSpy changed(&notices, &SyncNoticeSource::changed);
  EXPECT_EQ(notices.unreachableDue(), std::nullopt);
  EXPECT_EQ(notices.notice(world.clock.now()), std::nullopt);

  const Instant first = world.clock.now();
  world.service.setReachable(false);
  cloud.requestSync(Reason::manual);
  world.settle(*host);
  world.service.setReachable(true);
  EXPECT_GT(changed.count(), 0);
  EXPECT_EQ(notices.lastError(), cloud.lastError());
  ASSERT_EQ(notices.unreachableDue(), first.adding(900));
  EXPECT_EQ(notices.notice(first.adding(899)), std::nullopt);
  const auto due = notices.notice(first.adding(901));
  ASSERT_TRUE(due.has_value());
  EXPECT_EQ(due->kind, SyncNotice::Kind::unreachable);

}

}  // namespace cloud_sync_notices_test
}  // namespace sorrelby
