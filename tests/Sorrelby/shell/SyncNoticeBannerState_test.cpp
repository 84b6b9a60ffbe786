// What the sync notice banner shows over the driver's answers, when it reads them
// again, and what its two buttons hand over.

#include <QSignalSpy>

#include "Sorrelby/shell/SyncNoticeBannerState.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/support/FakeSyncNoticeSource.h"

namespace sorrelby {
namespace sync_notice_banner_state_test {

using Kind = SyncNotice::Kind;

struct BannerWorld {
  BannerWorld() : model(world.start()) {}
  ModelWorld world;
  AppModel& model;
  FakeSyncNoticeSource source;
};

SyncNotice::State signedIn() {
  SyncNotice::State state;
  state.signedIn = true;
  return state;
}

TEST(SyncNoticeBannerState, ShowsWhatTheDriverAndTheSavedDismissalSay) {
  struct Case {
    const char* name;
    SyncNotice::State state;
    std::optional<std::string> dismissed;
    std::optional<std::string> lastError;
    bool shown;
    const char* textKey;
    bool dismissible;
  };
  const Instant now = FakeClock::defaultStart;
  SyncNotice::State failing = signedIn();
  failing.failingSince = now.adding(-2 * 3600);
  SyncNotice::State massDeletion = signedIn();
  massDeletion.massDeletion = true;
  SyncNotice::State paused = signedIn();
  paused.paused = true;
  SyncNotice::State update = signedIn();
  update.needsUpdate = true;
  SyncNotice::State disconnected;
  disconnected.stop = "device_removed";
  const Case cases[] = {
      {"nothing", signedIn(), std::nullopt, std::nullopt, false, "", false},
      {"unreachable", failing, std::nullopt, "offline", true, "sync.notice.unreachable", true},
      {"book", failing, std::nullopt, "book_unavailable", true, "sync.notice.bookUnavailable", true},
      {"massDeletion", massDeletion, "massDeletion", std::nullopt, true, "sync.notice.massDeletion", false},
      {"paused dismissed", paused, "paused", std::nullopt, false, "", false},
      {"paused, another dismissed", paused, "update", std::nullopt, true, "sync.notice.paused", true},
      {"update", update, std::nullopt, std::nullopt, true, "sync.notice.update", true},
      {"disconnected", disconnected, std::nullopt, std::nullopt, true, "sync.notice.disconnected", true},
      // The last failure names the book only for an unreachable notice.
      {"paused, book failed", paused, std::nullopt, "book_unavailable", true, "sync.notice.paused", true},
  };
  for (const Case& c : cases) {
    BannerWorld w;
    w.source.setState(c.state);
    w.source.setDismissed(c.dismissed);
    w.source.setLastError(c.lastError);
    SyncNoticeBannerState banner(w.source, w.model, w.world.clock);
    EXPECT_EQ(banner.shown(), c.shown) << c.name;
    EXPECT_EQ(banner.textKey(), QString::fromUtf8(c.textKey)) << c.name;
    EXPECT_EQ(banner.dismissible(), c.dismissible) << c.name;
  }
}

TEST(SyncNoticeBannerState, ADismissedUnreachableNoticeComesBackWithANewEpisode) {
  BannerWorld w;
  SyncNoticeBannerState banner(w.source, w.model, w.world.clock);
  QSignalSpy changes(&banner, &SyncNoticeBannerState::changed);
  SyncNotice::State failing = signedIn();
  failing.failingSince = w.world.clock.now().adding(-7200);
  w.source.setState(failing);
  ASSERT_TRUE(banner.shown());

  banner.dismiss();
  ASSERT_EQ(w.source.dismissals.size(), 1u);
  EXPECT_EQ(w.source.dismissals[0], *SyncNotice::notice(failing, w.world.clock.now(), FakeSyncNoticeSource::stallDelay));
  EXPECT_FALSE(banner.shown());

  failing.failingSince = w.world.clock.now().adding(-3600);
  w.source.setState(failing);
  EXPECT_TRUE(banner.shown());
  EXPECT_EQ(changes.count(), 3);
}

TEST(SyncNoticeBannerState, TheUnreachableNoticeAppearsAtItsMomentWithNoOtherChange) {
  BannerWorld w;
  SyncNotice::State failing = signedIn();
  failing.failingSince = w.world.clock.now();
  w.source.setState(failing);
  SyncNoticeBannerState banner(w.source, w.model, w.world.clock);
  QSignalSpy changes(&banner, &SyncNoticeBannerState::changed);
  EXPECT_FALSE(banner.shown());

  w.world.clock.advance(FakeSyncNoticeSource::stallDelay - 1);
  EXPECT_FALSE(banner.shown());
  w.world.clock.advance(1);
  EXPECT_TRUE(banner.shown());
  EXPECT_EQ(banner.textKey(), "sync.notice.unreachable");
  EXPECT_EQ(changes.count(), 1);

  // Once syncing works again the timer of an older episode is gone.
  w.source.setState(signedIn());
  failing.failingSince = w.world.clock.now();
  w.source.setState(failing);
  w.source.setState(signedIn());
  w.world.clock.advance(2 * FakeSyncNoticeSource::stallDelay);
  EXPECT_FALSE(banner.shown());
}

TEST(SyncNoticeBannerState, TheMassDeletionCannotBeDismissed) {
  BannerWorld w;
  SyncNotice::State state = signedIn();
  state.massDeletion = true;
  w.source.setState(state);
  SyncNoticeBannerState banner(w.source, w.model, w.world.clock);
  banner.dismiss();
  EXPECT_TRUE(w.source.dismissals.empty());
  EXPECT_TRUE(banner.shown());
}

TEST(SyncNoticeBannerState, SettingsOpensTheBackupTabFromAnother) {
  BannerWorld w;
  SettingsNavigation navigation(w.model);
  navigation.setTab(AppModel::SettingsTab::calendars);
  SyncNoticeBannerState banner(w.source, w.model, w.world.clock);
  QSignalSpy requests(&navigation, &SettingsNavigation::isRequestedChanged);
  banner.openSettings();
  EXPECT_EQ(navigation.tab(), AppModel::SettingsTab::backup);
  EXPECT_TRUE(navigation.isRequested());
  banner.openSettings();  // already asked for: told once
  EXPECT_EQ(requests.count(), 1);
}

}  // namespace sync_notice_banner_state_test
}  // namespace sorrelby
