#include "Sorrelby/services/AppUpdater.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QVariant>

#include "platform/updates/NoUpdater.h"
#include "tests/support/FakeUpdateBackend.h"

namespace sorrelby {
namespace app_updater_test {

// How many times each property told a change.
struct Notices {
  int canCheck = 0;
  int checks = 0;
  int downloads = 0;

  explicit Notices(AppUpdater& updater) {
    QObject::connect(&updater, &AppUpdater::canCheckForUpdatesChanged, [this] { ++canCheck; });
    QObject::connect(&updater, &AppUpdater::automaticallyChecksChanged, [this] { ++checks; });
    QObject::connect(&updater, &AppUpdater::automaticallyDownloadsChanged, [this] { ++downloads; });
  }
};

using Log = std::vector<std::string>;

TEST(AppUpdater, CreationReadsTheBackendAndWritesNothing) {
  const auto backend = std::make_shared<FakeUpdateBackend>(
      FakeUpdateBackend::Values{.canCheck = true, .automaticallyChecks = true, .automaticallyDownloads = false});
  const AppUpdater updater(backend);
  EXPECT_TRUE(updater.canCheckForUpdates());
  EXPECT_TRUE(updater.automaticallyChecks());
  EXPECT_FALSE(updater.automaticallyDownloads());
  EXPECT_TRUE(updater.isAvailable());
  EXPECT_EQ(backend->log(), Log{});
}

TEST(AppUpdater, SettingATogglesWritesEveryTimeAndNotifiesAChange) {
  const auto backend = std::make_shared<FakeUpdateBackend>();
  AppUpdater updater(backend);
  const Notices notices(updater);

  updater.setAutomaticallyChecks(true);
  updater.setAutomaticallyChecks(true);
  updater.setAutomaticallyDownloads(false);
  updater.setProperty("automaticallyChecks", false);
  EXPECT_FALSE(updater.automaticallyChecks());
  EXPECT_EQ(notices.checks, 2);
  EXPECT_EQ(notices.downloads, 0);
  EXPECT_EQ(backend->log(), (Log{"automaticallyChecks=true", "automaticallyChecks=true",
                                 "automaticallyDownloads=false", "automaticallyChecks=false"}));

  updater.checkForUpdates();
  EXPECT_EQ(backend->log().back(), "checkForUpdates");
}

TEST(AppUpdater, FollowsTheCanCheckValue) {
  const auto backend = std::make_shared<FakeUpdateBackend>();
  AppUpdater updater(backend);
  const Notices notices(updater);
  EXPECT_FALSE(updater.canCheckForUpdates());

  backend->setCanCheck(true);
  EXPECT_FALSE(updater.canCheckForUpdates()) << "not delivered yet";
  backend->setCanCheck(true);
  backend->deliver();
  EXPECT_TRUE(updater.canCheckForUpdates());
  EXPECT_EQ(notices.canCheck, 1);

  backend->setCanCheck(false);
  backend->deliver();
  EXPECT_FALSE(updater.property("canCheckForUpdates").toBool());
  EXPECT_EQ(notices.canCheck, 2);
}

TEST(AppUpdater, AValueArrivingAfterTheWrapperIsGoneIsIgnored) {
  const auto backend = std::make_shared<FakeUpdateBackend>();
  auto updater = std::make_unique<AppUpdater>(backend);
  EXPECT_EQ(backend->observers(), 1u);
  backend->setCanCheck(true);
  updater.reset();
  EXPECT_EQ(backend->observers(), 0u) << "the subscription ends with the wrapper";
  EXPECT_EQ(backend->deliver(), 1u);
  EXPECT_EQ(backend.use_count(), 1);
}

TEST(AppUpdater, OverNoUpdaterNothingCanBeChecked) {
  AppUpdater updater(std::make_shared<NoUpdater>());
  EXPECT_FALSE(updater.canCheckForUpdates());
  EXPECT_FALSE(updater.isAvailable());
  updater.setAutomaticallyChecks(true);
  updater.checkForUpdates();
  EXPECT_TRUE(updater.automaticallyChecks()) << "the wrapper keeps what it was told";
}

}  // namespace app_updater_test
}  // namespace sorrelby
