// The words of the backup screens: failure, stop and mass-deletion texts, relative
// dates, device rows, the status line, the scheduled deletion and the tab's height.

#include <gtest/gtest.h>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/settings/BackupTexts.h"
#include "core/merge/RecordStamp.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/support/SyncTestHost.h"

namespace sorrelby {
namespace backup_texts_test {

Instant at(std::string_view text) { return *serviceDate(text); }

// The shipped tables in English (en_GB), UTC.
struct English {
  MainBundleScope bundle{std::make_shared<FolderBundle>(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources"),
                         "en"};
  LocaleScope locale{"en_GB"};
  CalendarScope calendar{"UTC"};
};

TEST(BackupTexts, FailureTexts) {
  MainBundleScope echo(echoBundle(), "xx");
  CloudAPI::Info::Limits limits;
  limits.codeTtlMinutes = 15;
  limits.passwordMinLength = 8;
  limits.passwordMaxLength = 64;
  struct Case {
    const char* code;
    bool duringCodeSignin;
    const char* text;
  };
  const Case cases[] = {
      {"code_invalid", true, "[backup.signin.errorInvalid]"},
      {"code_invalid", false, "[backup.error.codeInvalid]"},
      {"code_expired", true, "backup.signin.errorExpired(15)"},
      {"code_expired", false, "backup.error.codeExpired(15)"},
      {"password_invalid", false, "backup.error.passwordInvalid(8|64)"},
      {"password_invalid", true, "backup.error.passwordInvalid(8|64)"},
      {"network", true, "[backup.error.network]"},
      {"Network", false, "[backup.error.server]"},
      {"bad_request", false, "[backup.error.badAddress]"},
      {"credentials_invalid", false, "[backup.error.credentialsInvalid]"},
      {"account_exists", false, "[backup.error.accountExists]"},
      {"signup_invalid", false, "[backup.error.signupInvalid]"},
      {"code_attempts_exceeded", false, "[backup.error.codeAttempts]"},
      {"rate_limited", false, "[backup.error.rateLimited]"},
      {"unexpected", false, "[backup.error.server]"},
      {"unauthenticated", false, "[backup.error.server]"},
      {"teapot", false, "[backup.error.server]"},
      {"", false, "[backup.error.server]"},
      {"book_unavailable", false, "[backup.error.bookUnavailable]"},
      {"erase_failed", false, "[backup.erase.failed]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(backupFailureText(c.code, c.duringCodeSignin, limits), c.text) << c.code << " " << c.duringCodeSignin;
  }
  EXPECT_EQ(stopReasonText(SyncStatus::Stop::newDevice), "[backup.stopped.newDevice]");
  EXPECT_EQ(stopReasonText(SyncStatus::Stop::signedOut), "[backup.stopped.signedOut]");
  // A removal refused for the password says so; another failure reads as any failure.
  EXPECT_EQ(deviceRefusalText(CloudError("credentials_invalid", 401)), "[backup.deleteAccount.wrongPassword]");
}

TEST(BackupTexts, MassDeletionSummaryJoinsThePhrasesAsTheLanguageDoes) {
  English english;
  using Summary = MassDeletion::Summary;
  EXPECT_EQ(massDeletionSummaryText(Summary{.things = 1, .events = 3}), "1 thing and 3 events");
  EXPECT_EQ(massDeletionSummaryText(Summary{.things = 3, .contacts = 2, .events = 1}), "3 things, 2 contacts and 1 event");
  EXPECT_EQ(massDeletionSummaryText(Summary{.others = 40}), "40 other items");
  EXPECT_EQ(massDeletionSummaryText(Summary{}), "");
  MainBundleScope french(std::make_shared<FolderBundle>(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources"),
                         "fr");
  LocaleScope locale("fr_FR");
  EXPECT_EQ(massDeletionSummaryText(Summary{.things = 1, .events = 3}), "1 chose et 3 événements");
}

TEST(BackupTexts, RelativeDatesInTheLargestUnit) {
  English english;
  const Instant now = at("2026-03-10T12:00:00Z");
  struct Case {
    const char* date;
    const char* text;
  };
  const Case cases[] = {
      {"2026-03-09T12:00:00Z", "yesterday"},
      {"2026-03-09T13:00:00Z", "23 hours ago"},
      {"2026-03-07T12:00:00Z", "3 days ago"},
      {"2026-02-24T12:00:00Z", "2 weeks ago"},
      {"2026-01-10T12:00:00Z", "2 months ago"},
      {"2025-03-10T12:00:00Z", "last year"},
      {"2026-03-10T11:59:15Z", "45 seconds ago"},
      {"2026-03-10T15:00:00Z", "in 3 hours"},
      {"2026-03-11T12:00:00Z", "tomorrow"},
  };
  for (const Case& c : cases) EXPECT_EQ(relativeTimeText(at(c.date), now), c.text) << c.date;
}

TEST(BackupTexts, DeviceRows) {
  English english;
  struct Symbol {
    const char* platform;
    const char* symbol;
  };
  for (const Symbol& s : {Symbol{"ios", "iphone"}, Symbol{"iOS", "laptopcomputer"}, Symbol{"android", "smartphone"},
                          Symbol{"windows", "pc"}, Symbol{"linux", "laptopcomputer"}, Symbol{"", "laptopcomputer"}}) {
    EXPECT_EQ(deviceSymbol(s.platform), s.symbol) << s.platform;
  }
  const Instant now = at("2024-05-02T10:00:01Z");
  struct Subtitle {
    bool current;
    std::optional<std::string> lastSyncAt;
    const char* text;
  };
  const Subtitle subtitles[] = {
      {true, "2024-05-01T10:00:00Z", "This computer"},
      {false, std::nullopt, "Not backed up yet"},
      {false, "2024-05-01T10:00:00.123Z", "Backed up yesterday"},
      {false, "2024-05-01T10:00:00Z", "Backed up yesterday"},
      {false, "2024-05-01", "Not backed up yet"},
  };
  for (const Subtitle& s : subtitles) {
    const AccountDevice device{"d", "Ann’s laptop", "linux", "2024-01-01T00:00:00Z", s.lastSyncAt, s.current};
    EXPECT_EQ(deviceSubtitle(device, now), s.text) << s.lastSyncAt.value_or("none");
  }
}

TEST(BackupTexts, ANameEndingInAPeriodIsNotFollowedByASecond) {
  MainBundleScope bundle(std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
                             {"strings/xx.json", R"({"backup.devices.removeTitle": "Remove {1}."})"}}),
                         "xx");
  EXPECT_EQ(deviceRemovalTitle("Work PC."), "Remove Work PC.");
  EXPECT_EQ(deviceRemovalTitle("Work PC"), "Remove Work PC.");
}

TEST(BackupTexts, StatusLine) {
  English english;
  const Instant now = at("2026-03-10T12:00:00Z");
  EXPECT_EQ(backupStatusDetail(std::nullopt, true, now), "First backup in progress…");
  EXPECT_EQ(backupStatusDetail(now.adding(-600), true, now), "Backing up…");
  EXPECT_EQ(backupStatusDetail(now.adding(-59), false, now), "Backed up just now");
  EXPECT_EQ(backupStatusDetail(now.adding(-60), false, now), "Last backup 1 minute ago");
  EXPECT_EQ(backupStatusDetail(now.adding(300), false, now), "Backed up just now");  // the clock was set back

  const BackupStatusLine paused = backupStatusLine(true);
  EXPECT_TRUE(paused.isPaused);
  EXPECT_EQ(paused.titleKey, "backup.status.pausedTitle");
  EXPECT_EQ(paused.symbol, "pause.circle.fill");
  EXPECT_EQ(paused.symbolColor, BackupStatusLine::Color::coralText);
  const BackupStatusLine healthy = backupStatusLine(false);
  EXPECT_EQ(healthy.titleKey, "backup.status.title");
  EXPECT_EQ(healthy.symbol, "checkmark.circle.fill");
  EXPECT_EQ(healthy.symbolColor, BackupStatusLine::Color::petrol);

  EXPECT_EQ(backupUpdateWarning(false), localizedString("backup.status.updateSystem"));
  EXPECT_NE(backupUpdateWarning(true).find("Check for Updates…"), std::string::npos);
}

TEST(BackupTexts, TheTabsHeightButtonAndScheduledDeletion) {
  English english;
  EXPECT_EQ(backupTabPreferredHeight(true, true, false), 660);
  EXPECT_EQ(backupTabPreferredHeight(true, false, true), 560);
  EXPECT_EQ(backupTabPreferredHeight(false, false, true), 310);
  EXPECT_EQ(backupTabPreferredHeight(false, false, false), 260);

  using Stop = SyncStatus::Stop;
  EXPECT_EQ(turnOnButtonKey(std::nullopt), "backup.activate");
  EXPECT_EQ(turnOnButtonKey(Stop::accountDeleted), "backup.activate");
  for (const Stop stop : {Stop::signedOut, Stop::deviceRemoved, Stop::newDevice}) {
    EXPECT_EQ(turnOnButtonKey(stop), "backup.reconnect");
  }

  EXPECT_EQ(scheduledDeletionText("2027-03-01T09:00:00.000Z"), "Your account will be deleted on Monday, 1 March.");
  EXPECT_EQ(scheduledDeletionText("2027-03-01T09:00:00Z"), "Your account will be deleted on Monday, 1 March.");
  EXPECT_EQ(scheduledDeletionText("2027-03-01"), std::nullopt);
  EXPECT_EQ(scheduledDeletionText(std::nullopt), std::nullopt);
}

}  // namespace backup_texts_test
}  // namespace sorrelby
