#include "Sorrelby/settings/BackupInvitation.h"

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/sync/BackupOfferAnswers.h"
#include "core/sync/BackupOffer.h"

namespace sorrelby {

BackupInvitation::BackupInvitation(QObject* parent) : QObject(parent) {}

void BackupInvitation::setModel(AppModel* model) {
  if (model_ == model) return;
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  model_ = model;
  if (model_) connections_ << connect(model_, &QObject::destroyed, this, [this] { setModel(nullptr); });
  emit modelChanged();
  emit changed();
}

void BackupInvitation::setNavigation(SettingsNavigation* navigation) { navigation_ = navigation; }

void BackupInvitation::setAnswers(BackupOfferAnswers* answers) {
  for (const auto& connection : answersConnections_) disconnect(connection);
  answersConnections_.clear();
  answers_ = answers;
  if (answers_) {
    for (auto signal : {&BackupOfferAnswers::isAnsweredChanged, &BackupOfferAnswers::declinesChanged,
                        &BackupOfferAnswers::declinedOnChanged}) {
      answersConnections_ << connect(answers_, signal, this, &BackupInvitation::changed);
    }
  }
  emit changed();
}

QString BackupInvitation::declineText() const {
  const bool final =
      model_ && answers_ && BackupOffer::isFinalDecline(answers_->memory(), AppModel::backupOfferWaits());
  return QString::fromStdString(localizedString(final ? "backup.offer.declineForGood" : "backup.offer.decline"));
}

void BackupInvitation::accept() {
  if (model_) model_->answerBackupOffer(true);
}

void BackupInvitation::decline() {
  if (model_) model_->answerBackupOffer(false);
}

void BackupInvitation::openWizard() {
  if (!model_ || !navigation_) return;
  navigation_->open(AppModel::SettingsTab::backup);
  navigation_->presentBackupWizard();
}

}  // namespace sorrelby
