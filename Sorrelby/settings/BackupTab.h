#pragma once
// What the backup tab of the settings window decides: its height, its sections and
// their texts, the account's devices, the held mass deletion with its answer, the
// status line that moves on every 30 seconds while shown, and the confirmations of
// removing a device, turning backup off and erasing this computer's book, with what
// each button does. The tab reads the sync driver it is handed and asks it for
// everything; it never talks to the service. Its own state (the open confirmation,
// the device awaiting removal, the last refusal, a failed erase) lives as long as it.
// Main thread.

#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>

#include "Sorrelby/settings/BackupTexts.h"
#include "Sorrelby/settings/DeviceListModel.h"
#include "Sorrelby/services/WebPages.h"
#include "core/cloud/AccountBodies.h"
#include "core/values/CloudError.h"
#include "core/values/Instant.h"
#include "platform/Cancellable.h"

namespace sorrelby {

class AppModel;
class Clock;
class CloudSync;
class SettingsNavigation;
class UserDefaults;

class BackupTab : public QObject {
  Q_OBJECT
  Q_PROPERTY(sorrelby::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
  // The greatest height the settings window gives a tab (noHeightLimit: none).
  Q_PROPERTY(double heightLimit READ heightLimit WRITE setHeightLimit NOTIFY changed)
  // Whether the program updates itself (its update command can be used).
  Q_PROPERTY(bool updaterAvailable READ updaterAvailable WRITE setUpdaterAvailable NOTIFY changed)
  // The tab is on screen: the devices are read and the status line moves on.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
  Q_PROPERTY(sorrelby::DeviceListModel* devices READ devices CONSTANT)

  Q_PROPERTY(bool isOn READ isOn NOTIFY changed)
  // ---- The service ----
  // Whether a backup service is set; without one the tab asks for its address first.
  Q_PROPERTY(bool hasService READ hasService NOTIFY changed)
  // The address in use, in its canonical form; empty for none.
  Q_PROPERTY(QString serviceAddress READ serviceAddress NOTIFY changed)
  // Whether the address can be changed now: backup is off and the program names no
  // service of its own (the end-to-end tests' service).
  Q_PROPERTY(bool canChangeServiceAddress READ canChangeServiceAddress NOTIFY changed)
  // Why the last typed address was refused; empty for none.
  Q_PROPERTY(QString serviceAddressError READ serviceAddressError NOTIFY changed)
  Q_PROPERTY(double preferredHeight READ preferredHeight NOTIFY changed)
  // The smaller of the preferred height and the limit.
  Q_PROPERTY(double tabHeight READ tabHeight NOTIFY changed)
  // ---- Backup off ----
  // Why backup stopped; empty for no stop.
  Q_PROPERTY(QString stopText READ stopText NOTIFY changed)
  Q_PROPERTY(QString turnOnTitle READ turnOnTitle NOTIFY changed)
  // The erase that failed to wipe the book ("backup.erase.failed"); empty for none.
  Q_PROPERTY(QString eraseFailedText READ eraseFailedText NOTIFY changed)
  // ---- Status ----
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY changed)
  Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
  Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY changed)
  // The theme colour of the symbol.
  Q_PROPERTY(sorrelby::BackupTab::StatusColor statusColor READ statusColor NOTIFY changed)
  Q_PROPERTY(QString statusDetail READ statusDetail NOTIFY changed)
  // Each empty when it does not show.
  Q_PROPERTY(QString updateWarning READ updateWarning NOTIFY changed)
  Q_PROPERTY(QString lastErrorText READ lastErrorText NOTIFY changed)
  Q_PROPERTY(QString tokenWarning READ tokenWarning NOTIFY changed)
  // What the passes left out or could not do, one sentence a line.
  Q_PROPERTY(QString passNotes READ passNotes NOTIFY changed)
  Q_PROPERTY(QString scheduledDeletion READ scheduledDeletion NOTIFY changed)
  // ---- The held mass deletion ----
  Q_PROPERTY(bool holdsMassDeletion READ holdsMassDeletion NOTIFY changed)
  Q_PROPERTY(QString massDeletionMessage READ massDeletionMessage NOTIFY changed)
  Q_PROPERTY(bool isAnswering READ isAnswering NOTIFY changed)
  // ---- Account and devices ----
  Q_PROPERTY(QString email READ email NOTIFY changed)
  Q_PROPERTY(bool devicesUnreachable READ devicesUnreachable NOTIFY changed)
  // The last refused removal; empty for none.
  Q_PROPERTY(QString refusalText READ refusalText NOTIFY changed)
  // ---- Confirmations ----
  // The open one: "" (none), "disable", "safeErase", "erase" or "removeDevice".
  Q_PROPERTY(QString confirmation READ confirmationText NOTIFY changed)
  Q_PROPERTY(QString removalTitle READ removalTitle NOTIFY changed)

 public:
  enum class Confirmation { none, disable, safeErase, erase, removeDevice };
  // The theme colours of the status symbol.
  enum class StatusColor { Petrol, CoralText };
  Q_ENUM(StatusColor)
  // How often the status line moves on while shown, in seconds.
  static constexpr double tickSeconds = 30;

  // What the tab reads and drives besides the model; each outlives the tab.
  struct Services {
    // The sync driver; none: backup shows as off.
    CloudSync* cloud = nullptr;
    // The moment of the status line and the rows; none: the tab's moment stays put.
    Clock* clock = nullptr;
    // Where a typed service address is kept; none: it is not kept.
    UserDefaults* defaults = nullptr;
    // The settings window, whose wizard "turn on" brings up; none: it does nothing.
    SettingsNavigation* navigation = nullptr;
  };

  explicit BackupTab(Services services, QObject* parent = nullptr);
  ~BackupTab() override;

  AppModel* model() const { return model_; }
  void setModel(AppModel* model);
  double heightLimit() const noexcept { return heightLimit_; }
  void setHeightLimit(double limit);
  bool updaterAvailable() const noexcept { return updaterAvailable_; }
  void setUpdaterAvailable(bool available);
  bool shown() const noexcept { return shown_; }
  void setShown(bool shown);
  DeviceListModel* devices() { return &devices_; }
  // Where "manage account" opens its page; the program's browser by default.
  void setOpener(WebPageOpener opener) { opener_ = std::move(opener); }
  // The moment the status line and the device rows are worded at.
  Instant now() const noexcept { return now_; }

  bool isOn() const;
  bool hasService() const;
  QString serviceAddress() const;
  bool canChangeServiceAddress() const;
  QString serviceAddressError() const { return serviceAddressError_; }
  double preferredHeight() const;
  double tabHeight() const;
  QString stopText() const;
  QString turnOnTitle() const;
  QString eraseFailedText() const;
  bool isPaused() const;
  QString statusTitle() const;
  QString statusSymbol() const;
  StatusColor statusColor() const;
  QString statusDetail() const;
  QString updateWarning() const;
  QString lastErrorText() const;
  QString passNotes() const;
  QString tokenWarning() const;
  QString scheduledDeletion() const;
  bool holdsMassDeletion() const;
  QString massDeletionMessage() const;
  bool isAnswering() const noexcept { return isAnswering_; }
  QString email() const;
  bool devicesUnreachable() const;
  const std::optional<CloudError>& accountRefusal() const noexcept { return accountRefusal_; }
  QString refusalText() const;
  Confirmation confirmation() const noexcept { return confirmation_; }
  QString confirmationText() const;
  const std::optional<AccountDevice>& removingDevice() const noexcept { return removingDevice_; }
  QString removalTitle() const;

  // ---- Actions ----
  // The address field's text, when the user is done with it: a valid address (or an
  // empty text, for none) is stored and the driver pointed at it; anything else is
  // refused with its reason in serviceAddressError and changes nothing. False when refused.
  Q_INVOKABLE bool setServiceAddress(const QString& text);
  // The turn-on (or reconnect) button: presents the wizard, once a service is set.
  Q_INVOKABLE void turnOn();
  // Opens the account site's root page in the browser; nothing when it makes no address.
  Q_INVOKABLE void manageAccount();
  // The mass-deletion question: one answer at a time.
  Q_INVOKABLE void answer(bool send);
  // A device row's remove button: asks for the confirmation.
  Q_INVOKABLE void askRemoval(const QString& deviceId);
  // "backup.disable": asks for the turn-off confirmation.
  Q_INVOKABLE void askDisable();
  // The buttons of the open confirmation; each closes it first.
  Q_INVOKABLE void cancel();
  Q_INVOKABLE void confirmRemoval();
  Q_INVOKABLE void confirmDisable();
  Q_INVOKABLE void checkBeforeErasing();
  Q_INVOKABLE void eraseAfterCheck();
  Q_INVOKABLE void erase();

 signals:
  void modelChanged();
  void changed();

 private:
  CloudSync* cloud() const;
  void connectDriver();
  void driverChanged();
  void tick();
  void armTick();
  void loadDevicesIfShown();
  void setConfirmation(Confirmation confirmation);
  void setAnswering(bool answering);
  void setRefusal(std::optional<CloudError> refusal);
  void setEraseFailed(bool failed);
  // Turns backup off forgetting the e-mail, then erases the book.
  void disableAndErase();

  // The model lives for the whole run; a view may outlive it in tests.
  AppModel* model_ = nullptr;
  CloudSync* cloud_ = nullptr;
  Clock* clock_ = nullptr;
  UserDefaults* defaults_ = nullptr;
  QPointer<SettingsNavigation> navigation_;
  QList<QMetaObject::Connection> connections_;
  double heightLimit_ = noHeightLimit;
  bool updaterAvailable_ = false;
  bool shown_ = false;
  bool wasOn_ = false;
  Instant now_;
  Cancellable ticking_;
  DeviceListModel devices_;
  WebPageOpener opener_ = openWebPage;

  QString serviceAddressError_;
  bool isAnswering_ = false;
  bool eraseFailed_ = false;
  Confirmation confirmation_ = Confirmation::none;
  std::optional<AccountDevice> removingDevice_;
  std::optional<CloudError> accountRefusal_;
};

}  // namespace sorrelby
