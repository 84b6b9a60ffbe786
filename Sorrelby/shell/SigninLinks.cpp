#include "Sorrelby/shell/SigninLinks.h"

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/sync/SyncStatus.h"
#include "core/cloud/SigninCode.h"

namespace sorrelby {

void openSigninLink(AppModel& model, std::string_view text) {
  const SigninCode::Reading reading = SigninCode::read(text);
  if (reading.readingCase() != SigninCode::Reading::Case::valid) return;
  model.setSettingsTab(AppModel::SettingsTab::backup);
  model.setSettingsRequested(true);
  if (model.syncStatus().phase() == SyncStatus::Phase::on) return;
  model.setBackupWizardPresented(true);
  model.setSigninCode(reading.code());
}

}  // namespace sorrelby
