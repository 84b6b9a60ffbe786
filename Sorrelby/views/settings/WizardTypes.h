#pragma once
// The backup wizard's state as a QML type: BackupWizardState { model: AppModel }, over
// the model's sync driver and the settings window's navigation provided to QML.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/settings/BackupWizardState.h"
#include "Sorrelby/views/settings/NavigationTypes.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

class BackupWizardStateView : public BackupWizardState {
  Q_OBJECT
  QML_NAMED_ELEMENT(BackupWizardState)

 public:
  explicit BackupWizardStateView(QObject* parent = nullptr)
      : BackupWizardState(sharedServices() ? &sharedServices()->cloud() : nullptr, parent) {
    setNavigation(sharedSettingsNavigation());
  }
};

}  // namespace sorrelby
