#pragma once
// The backup wizard's state as a QML type: BackupWizardState { model: AppModel }.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/settings/BackupWizardState.h"

namespace sorrelby {

struct BackupWizardStateType {
  Q_GADGET
  QML_FOREIGN(sorrelby::BackupWizardState)
  QML_NAMED_ELEMENT(BackupWizardState)
};

}  // namespace sorrelby
