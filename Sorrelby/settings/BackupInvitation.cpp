#include "Sorrelby/settings/BackupInvitation.h"

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "core/sync/BackupOffer.h"

namespace sorrelby {

BackupInvitation::BackupInvitation(QObject* parent) : QObject(parent) {}

void BackupInvitation::setModel(AppModel* model) {
  if (model_ == model) return;
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  model_ = model;
  if (model_) {
    connections_ << connect(model_, &QObject::destroyed, this, [this] { setModel(nullptr); });
    for (auto signal : {&AppModel::isBackupOfferAnsweredChanged, &AppModel::backupOfferDeclinesChanged,
                        &AppModel::backupOfferDeclinedOnChanged}) {
      connections_ << connect(model_, signal, this, &BackupInvitation::changed);
    }
  }
  emit modelChanged();
  emit changed();
}

void BackupInvitation::setNavigation(SettingsNavigation* navigation) { navigation_ = navigation; }

QString BackupInvitation::declineText() const {
  const bool final = model_ && BackupOffer::isFinalDecline(model_->backupOfferMemory(), AppModel::backupOfferWaits());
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
