// What the settings window's views ask of the model beyond its fields.

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

void AppModel::openSettingsTab(const QString& tab) {
  if (const auto named = settingsTabFromRawText(tab.toStdString())) openSettings(*named);
}

}  // namespace sorrelby
