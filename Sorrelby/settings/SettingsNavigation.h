#pragma once
// Where the settings window stands: the tab it shows, a request to bring it up, whether
// it is up, and the backup wizard over its backup tab with a sign-in code held for it.
// Made with the model by the program (and by tests), it follows the model's requests
// (AppModel::settingsOpened, AppModel::backupWizardOpened); nothing here is stored.
// Every setter follows the model's rule (Publication.h): an equal value is stored
// without a signal. Main thread.

#include <optional>
#include <string>

#include <QObject>
#include <QString>

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class AppModel;

class SettingsNavigation : public QObject {
  Q_OBJECT
  // The tab shown; a value out of Tab is ignored.
  Q_PROPERTY(sorrelby::SettingsNavigation::Tab tab READ tabKind WRITE setTabKind NOTIFY tabChanged)
  // A request to open the settings window.
  Q_PROPERTY(bool isRequested READ isRequested WRITE setRequested NOTIFY isRequestedChanged)
  // The settings window is open.
  Q_PROPERTY(bool isShown READ isShown WRITE setShown NOTIFY isShownChanged)
  // The backup wizard is open.
  Q_PROPERTY(bool isBackupWizardPresented READ isBackupWizardPresented WRITE setBackupWizardPresented NOTIFY
                 isBackupWizardPresentedChanged)
  // A sign-in code waiting for the backup wizard; empty for none.
  Q_PROPERTY(QString signinCode READ signinCodeText NOTIFY signinCodeChanged)

 public:
  using SettingsTab = AppModelTypes::SettingsTab;
  // The tabs as the views compare them, case for case SettingsTab.
  enum Tab { General, Agenda, Calendars, Profile, Reminders, Backup, About };
  Q_ENUM(Tab)

  // Follows the model's requests for as long as both live.
  explicit SettingsNavigation(AppModel& model, QObject* parent = nullptr);

  SettingsTab tab() const noexcept { return tab_; }
  void setTab(SettingsTab tab);
  bool isRequested() const noexcept { return isRequested_; }
  void setRequested(bool requested);
  bool isShown() const noexcept { return isShown_; }
  void setShown(bool shown);
  bool isBackupWizardPresented() const noexcept { return isBackupWizardPresented_; }
  // Closing the wizard drops a held sign-in code.
  void setBackupWizardPresented(bool presented);
  const std::optional<std::string>& signinCode() const noexcept { return signinCode_; }
  void setSigninCode(std::optional<std::string> code);

  // Brings up the window, at `tab` when one is given.
  void open(std::optional<SettingsTab> tab = std::nullopt);
  // The backup tab's wizard; a code is held for it, none keeps the one held.
  void presentBackupWizard(std::optional<std::string> signinCode = std::nullopt);

  static Tab kind(SettingsTab tab) noexcept { return static_cast<Tab>(tab); }
  // None for a value out of Tab.
  static std::optional<SettingsTab> settingsTab(Tab kind) noexcept;
  Tab tabKind() const noexcept { return kind(tab_); }
  void setTabKind(Tab kind);
  QString signinCodeText() const;

 signals:
  void tabChanged();
  void isRequestedChanged();
  void isShownChanged();
  void isBackupWizardPresentedChanged();
  void signinCodeChanged();

 private:
  template <class T, class U>
  void publish(T& field, U&& value, void (SettingsNavigation::*changed)());

  SettingsTab tab_ = SettingsTab::agenda;
  bool isRequested_ = false;
  bool isShown_ = false;
  bool isBackupWizardPresented_ = false;
  std::optional<std::string> signinCode_;
};

}  // namespace sorrelby
