#pragma once
// The backup screens' decisions as QML types: BackupTab { model: AppModel } over the
// program's sync driver, with its device list, and BackupInvitation { model: AppModel } for the offer card and the
// returning-user block; both bring up the settings window's wizard through the
// navigation provided to QML (SettingsNavigation) when they are made, and the card
// reads the services' answers to the offer.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/settings/BackupInvitation.h"
#include "Sorrelby/settings/BackupTab.h"
#include "Sorrelby/settings/DeviceListModel.h"
#include "Sorrelby/views/settings/NavigationTypes.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

class BackupTabView : public BackupTab {
  Q_OBJECT
  QML_NAMED_ELEMENT(BackupTab)

 public:
  explicit BackupTabView(QObject* parent = nullptr)
      : BackupTab(services(), parent) {}

 private:
  static Services services() {
    AppServices* shared = sharedServices();
    if (shared == nullptr) return {};
    return {&shared->cloud(), &shared->clock(), &shared->defaults(), sharedSettingsNavigation()};
  }
};

struct DeviceListModelType {
  Q_GADGET
  QML_FOREIGN(sorrelby::DeviceListModel)
  QML_NAMED_ELEMENT(DeviceListModel)
  QML_UNCREATABLE("The backup tab makes its device list.")
};

class BackupInvitationView : public BackupInvitation {
  Q_OBJECT
  QML_NAMED_ELEMENT(BackupInvitation)

 public:
  explicit BackupInvitationView(QObject* parent = nullptr) : BackupInvitation(parent) {
    setNavigation(sharedSettingsNavigation());
    if (AppServices* shared = sharedServices()) setAnswers(&shared->backupOffer());
  }
};

}  // namespace sorrelby
