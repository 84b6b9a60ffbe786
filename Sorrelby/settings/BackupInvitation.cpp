#include "Sorrelby/settings/BackupInvitation.h"

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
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
  if (!model_) return;
  model_->openSettings(AppModel::SettingsTab::backup);
  model_->setBackupWizardPresented(true);
}

}  // namespace sorrelby
