// The small decisions about backup that belong to this computer: the card that
// offers backup, the block shown to a returning user, what an opened sign-in link
// does, and the account refresh at launch. The answers to the offer live in the
// user defaults (BackupOfferAnswers); nothing here is synced.

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/sync/BackupOfferAnswers.h"
#include "Sorrelby/sync/CloudSync.h"
#include "Sorrelby/sync/SyncStatus.h"
#include "core/cloud/SigninCode.h"

namespace sorrelby {

const std::vector<std::int64_t>& AppModel::backupOfferWaits() {
  static const std::vector<std::int64_t> waits{7, 30};
  return waits;
}

bool AppModel::shouldOfferBackup() const {
  // No service set: there is nothing to turn on.
  if (!syncStatus_.hasService()) return false;
  std::int64_t activeThings = 0;
  for (const auto& [id, row] : state_.trackers) {
    if (row.value.state == TrackerState::active) ++activeThings;
  }
  return BackupOffer::shouldOffer(backupOffer_.memory(), syncStatus_.phase() == SyncStatus::Phase::on,
                                  syncStatus_.stop().has_value(), activeThings, backupOfferThingsNeeded,
                                  backupOfferWaits(), today());
}

void AppModel::answerBackupOffer(bool accepted) {
  const BackupOffer::Outcome outcome = BackupOffer::answer(accepted, backupOffer_.memory(), backupOfferWaits(), today());
  backupOffer_.setMemory(outcome.memory);
  if (outcome.next == BackupOffer::Next::signIn) {
    openSettings(SettingsTab::backup);
    emit backupWizardOpened(std::nullopt);
  }
}

bool AppModel::showsReturningUser() const {
  if (!syncStatus_.hasService()) return false;
  return BackupOffer::showsReturningUser(static_cast<std::int64_t>(state_.trackers.size()),
                                         syncStatus_.phase() == SyncStatus::Phase::on,
                                         syncStatus_.stop().has_value());
}

void AppModel::openSigninLink(std::string_view url) {
  const SigninCode::Reading reading = SigninCode::read(url);
  if (reading.readingCase() != SigninCode::Reading::Case::valid) return;
  openSettings(SettingsTab::backup);
  if (syncStatus_.phase() == SyncStatus::Phase::on) return;
  emit backupWizardOpened(reading.code());
}

void AppModel::refreshBackupAccount() {
  if (accountRefresh_) {
    accountRefresh_();
  } else {
    cloud_.refreshAccount();
  }
}

void AppModel::setAccountRefresh(std::function<void()> refresh) { accountRefresh_ = std::move(refresh); }

}  // namespace sorrelby
