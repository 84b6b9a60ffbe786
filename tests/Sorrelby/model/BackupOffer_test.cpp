// The backup offer card, the returning-user block, opened sign-in links and the
// account refresh at launch.

#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/sync/BackupOfferAnswers.h"
#include "tests/Sorrelby/model/CommitFixtures.h"

namespace sorrelby {
namespace backup_offer_test {

using Phase = SyncStatus::Phase;
using Stop = SyncStatus::Stop;

void addThings(AppModel& model, int count, TrackerState state = TrackerState::active) {
  for (int i = 0; i < count; ++i) {
    Tracker tracker = thing("t" + std::to_string(model.state().trackers.size()), "Thing");
    tracker.state = state;
    model.saveTracker(tracker);
  }
}

bool offeredOn(AppModel& model, CalendarDate day) {
  model.setTodayOverride(day);
  return model.shouldOfferBackup();
}

TEST(BackupOffer, ComesBackAfterEachWaitAndEndsAtTheLastDecline) {
  CommitWorld w;
  SettingsNavigation navigation(w.model);
  ASSERT_EQ(AppModel::backupOfferWaits(), (std::vector<std::int64_t>{7, 30}));
  ASSERT_EQ(AppModel::backupOfferThingsNeeded, 3);
  addThings(w.model, 2);
  EXPECT_FALSE(w.model.shouldOfferBackup());
  addThings(w.model, 1);
  EXPECT_TRUE(w.model.shouldOfferBackup());

  const CalendarDate d = w.model.today();
  w.model.answerBackupOffer(false);
  EXPECT_EQ(w.world.services().backupOffer().declines(), 1);
  EXPECT_EQ(w.world.defaults().string(BackupOfferAnswers::declinedOnKey), d.description());
  EXPECT_FALSE(offeredOn(w.model, d.adding(6)));
  EXPECT_TRUE(offeredOn(w.model, d.adding(7)));

  const CalendarDate e = d.adding(7);
  w.model.answerBackupOffer(false);
  EXPECT_EQ(w.world.services().backupOffer().declinedOn(), e);
  EXPECT_FALSE(offeredOn(w.model, e.adding(29)));
  EXPECT_TRUE(offeredOn(w.model, e.adding(30)));

  w.model.answerBackupOffer(false);
  EXPECT_TRUE(w.world.services().backupOffer().isAnswered());
  EXPECT_EQ(w.world.defaults().boolValue(BackupOfferAnswers::answeredKey), true);
  EXPECT_FALSE(offeredOn(w.model, e.adding(400)));
  EXPECT_FALSE(navigation.isBackupWizardPresented());
  EXPECT_FALSE(navigation.isRequested());

  // The day cleared removes its key rather than storing an empty text.
  w.world.services().backupOffer().setDeclinedOn(std::nullopt);
  EXPECT_FALSE(w.world.defaults().stored().contains(BackupOfferAnswers::declinedOnKey));
}

TEST(BackupOffer, AcceptingOpensTheBackupTabWithTheWizard) {
  CommitWorld w;
  SettingsNavigation navigation(w.model);
  addThings(w.model, 3);
  w.model.answerBackupOffer(true);
  EXPECT_TRUE(w.world.services().backupOffer().isAnswered());
  EXPECT_EQ(w.world.services().backupOffer().declines(), 0);
  EXPECT_EQ(navigation.tab(), AppModel::SettingsTab::backup);
  EXPECT_TRUE(navigation.isRequested());
  EXPECT_TRUE(navigation.isBackupWizardPresented());
  EXPECT_FALSE(w.model.shouldOfferBackup());
}

TEST(BackupOffer, BackupOnAStopOnlyPausedThingsOrNoServiceHideTheCardAndTheReturningUserBlock) {
  struct Case {
    const char* name;
    Phase phase;
    std::optional<Stop> stop;
    int active;
    int paused;
    bool offers;
    bool returning;
    bool hasService = true;
  };
  const Case cases[] = {
      {"a new book", Phase::off, std::nullopt, 0, 0, false, true},
      {"enough active things", Phase::off, std::nullopt, 3, 0, true, false},
      {"backup on", Phase::on, std::nullopt, 3, 0, false, false},
      {"backup on, no thing", Phase::on, std::nullopt, 0, 0, false, false},
      {"a recorded stop", Phase::off, Stop::deviceRemoved, 3, 0, false, false},
      {"a recorded stop, no thing", Phase::off, Stop::signedOut, 0, 0, false, false},
      {"only paused things", Phase::off, std::nullopt, 0, 3, false, false},
      {"no service set", Phase::off, std::nullopt, 3, 0, false, false, false},
      {"no service set, a new book", Phase::off, std::nullopt, 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommitWorld w;
    w.world.syncStatus.setHasService(c.hasService);
    w.world.syncStatus.setPhase(c.phase);
    w.world.syncStatus.setStop(c.stop);
    addThings(w.model, c.active);
    addThings(w.model, c.paused, TrackerState::paused);
    EXPECT_EQ(w.model.shouldOfferBackup(), c.offers);
    EXPECT_EQ(w.model.showsReturningUser(), c.returning);
  }
}

TEST(SigninLink, OnlyAValidCodeActsAndBackupOnOpensTheTabOnly) {
  struct Case {
    const char* name;
    const char* url;
    Phase phase;
    bool opens;
    bool wizard;
    std::optional<std::string> code;
  };
  const Case cases[] = {
      {"not a sign-in link", "https://example.com/?code=ABCDEFGH", Phase::off, false, false, std::nullopt},
      {"an invalid code", "sorrelby://signin?code=ABCDEFGO", Phase::off, false, false, std::nullopt},
      {"a valid code, backup off", "sorrelby://signin?code=abcd-efgh", Phase::off, true, true, "ABCDEFGH"},
      {"a valid code, backup on", "sorrelby://signin?code=ABCDEFGH", Phase::on, true, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommitWorld w;
    SettingsNavigation navigation(w.model);
    w.world.syncStatus.setPhase(c.phase);
    w.model.openSigninLink(c.url);
    EXPECT_EQ(navigation.isRequested(), c.opens);
    EXPECT_EQ(navigation.tab() == AppModel::SettingsTab::backup, c.opens);
    EXPECT_EQ(navigation.isBackupWizardPresented(), c.wizard);
    EXPECT_EQ(navigation.signinCode(), c.code);
  }
}

TEST(BackupAccount, AStartWithBackupOnRefreshesTheAccountOnceAfterConstruction) {
  for (const Phase phase : {Phase::on, Phase::off}) {
    SCOPED_TRACE(std::string(rawText(phase)));
    ModelWorld world;
    world.syncStatus.setPhase(phase);
    AppModel& model = world.start();
    int refreshes = 0;
    model.setAccountRefresh([&] { ++refreshes; });
    world.main.runPosted();
    world.main.runPosted();
    EXPECT_EQ(refreshes, phase == Phase::on ? 1 : 0);
  }
}

}  // namespace backup_offer_test
}  // namespace sorrelby
