#pragma once
// The backup screens' decisions as QML types: BackupTab { model: AppModel } over the
// program's sync driver, with its device list, and BackupInvitation { model: AppModel } for the offer card and the
// returning-user block.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/settings/BackupInvitation.h"
#include "Sorrelby/settings/BackupTab.h"
#include "Sorrelby/settings/DeviceListModel.h"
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
    return {&shared->cloud(), &shared->clock(), &shared->defaults()};
  }
};

struct DeviceListModelType {
  Q_GADGET
  QML_FOREIGN(sorrelby::DeviceListModel)
  QML_NAMED_ELEMENT(DeviceListModel)
  QML_UNCREATABLE("The backup tab makes its device list.")
};

struct BackupInvitationType {
  Q_GADGET
  QML_FOREIGN(sorrelby::BackupInvitation)
  QML_NAMED_ELEMENT(BackupInvitation)
};

}  // namespace sorrelby
