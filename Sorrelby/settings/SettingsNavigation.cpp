#include "Sorrelby/settings/SettingsNavigation.h"

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/Publication.h"

namespace sorrelby {

static_assert(SettingsNavigation::General == int(AppModelTypes::SettingsTab::general) &&
              SettingsNavigation::Agenda == int(AppModelTypes::SettingsTab::agenda) &&
              SettingsNavigation::Calendars == int(AppModelTypes::SettingsTab::calendars) &&
              SettingsNavigation::Profile == int(AppModelTypes::SettingsTab::profile) &&
              SettingsNavigation::Reminders == int(AppModelTypes::SettingsTab::reminders) &&
              SettingsNavigation::Backup == int(AppModelTypes::SettingsTab::backup) &&
              SettingsNavigation::About == int(AppModelTypes::SettingsTab::about));

template <class T, class U>
void SettingsNavigation::publish(T& field, U&& value, void (SettingsNavigation::*changed)()) {
  if (Publication::store(field, std::forward<U>(value))) emit (this->*changed)();
}

SettingsNavigation::SettingsNavigation(AppModel& model, QObject* parent) : QObject(parent) {
  connect(&model, &AppModel::settingsOpened, this, [this](std::optional<SettingsTab> tab) { open(tab); });
  connect(&model, &AppModel::backupWizardOpened, this,
          [this](std::optional<std::string> code) { presentBackupWizard(std::move(code)); });
}

void SettingsNavigation::setTab(SettingsTab tab) { publish(tab_, tab, &SettingsNavigation::tabChanged); }

void SettingsNavigation::setRequested(bool requested) {
  publish(isRequested_, requested, &SettingsNavigation::isRequestedChanged);
}

void SettingsNavigation::setShown(bool shown) { publish(isShown_, shown, &SettingsNavigation::isShownChanged); }

void SettingsNavigation::setBackupWizardPresented(bool presented) {
  publish(isBackupWizardPresented_, presented, &SettingsNavigation::isBackupWizardPresentedChanged);
  if (!isBackupWizardPresented_) setSigninCode(std::nullopt);
}

void SettingsNavigation::setSigninCode(std::optional<std::string> code) {
  publish(signinCode_, std::move(code), &SettingsNavigation::signinCodeChanged);
}

void SettingsNavigation::open(std::optional<SettingsTab> tab) {
  if (tab) setTab(*tab);  // told only when it changes
  setRequested(true);
}

void SettingsNavigation::presentBackupWizard(std::optional<std::string> signinCode) {
  setBackupWizardPresented(true);
  if (signinCode) setSigninCode(std::move(signinCode));
}

std::optional<SettingsNavigation::SettingsTab> SettingsNavigation::settingsTab(Tab kind) noexcept {
  for (const SettingsTab tab : AppModelTypes::allSettingsTabs) {
    if (SettingsNavigation::kind(tab) == kind) return tab;
  }
  return std::nullopt;
}

void SettingsNavigation::setTabKind(Tab kind) {
  if (const auto tab = settingsTab(kind)) setTab(*tab);
}

QString SettingsNavigation::signinCodeText() const {
  return signinCode_ ? QString::fromStdString(*signinCode_) : QString();
}

}  // namespace sorrelby
