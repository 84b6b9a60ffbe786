#pragma once
// What the reminders settings tab decides: which device delivers the reminders (a
// switch for this computer, or with several devices of the backup account a picker
// of them), the notice when this computer should remind but may not, the things'
// reminder time and digest, and the appointments' reminders the day and the week
// before. It keeps only the notification permission as last read; every other value
// is read from the model at each change it follows, and every change goes through
// one model operation: a changed reminder record reads the model's settings afresh,
// changes one part and stores the whole record. Main thread only.
//
// While the tab is on screen (`shown`) the permission is read again at each
// activation of the program (the AppActivity it is handed), and the account's devices are
// loaded when it comes on screen (a failure is ignored: the picker keeps the devices
// last saved).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/services/NotificationService.h"
#include "Sorrelby/settings/DesktopSettingsPage.h"
#include "Sorrelby/settings/PickerRow.h"
#include "platform/activity/AppActivity.h"
#include "core/notifications/PlannerValues.h"

namespace sorrelby {

class RemindersSettings : public QObject {
  Q_OBJECT
  Q_PROPERTY(sorrelby::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
  // The tab is on screen.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

  // The device section: the picker of the account's devices, or the switch.
  Q_PROPERTY(bool severalDevices READ severalDevices NOTIFY changed)
  Q_PROPERTY(QVariantList devices READ deviceList NOTIFY changed)
  Q_PROPERTY(QString reminderDevice READ reminderDevice NOTIFY changed)
  Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled WRITE setNotificationsEnabled NOTIFY changed)
  Q_PROPERTY(QString deviceFooter READ deviceFooter NOTIFY changed)
  // "notDetermined", "denied" or "granted", as last read.
  Q_PROPERTY(QString authorization READ authorizationText NOTIFY changed)
  // This computer should remind, and may not.
  Q_PROPERTY(bool showsDenied READ showsDenied NOTIFY changed)
  // The desktop has a notification settings page to open (DesktopSettingsPage).
  Q_PROPERTY(bool canOpenNotificationSettings READ canOpenNotificationSettings NOTIFY changed)

  // Things.
  Q_PROPERTY(QVariantList timeOptions READ timeOptionList NOTIFY changed)
  Q_PROPERTY(QString reminderTime READ reminderTime NOTIFY changed)
  Q_PROPERTY(QVariantList digestOptions READ digestOptionList NOTIFY changed)
  // The digest's frequency as the picker's value ("weekly", "monthly" or "off"), and
  // as a case, which tells which of the day pickers shows.
  Q_PROPERTY(QString digest READ digestText NOTIFY changed)
  Q_PROPERTY(DigestFrequency digestFrequency READ digestFrequency NOTIFY changed)
  Q_PROPERTY(QVariantList weekdayOptions READ weekdayOptionList NOTIFY changed)
  Q_PROPERTY(int weekday READ weekday NOTIFY changed)
  Q_PROPERTY(QVariantList monthdayOptions READ monthdayOptionList NOTIFY changed)
  Q_PROPERTY(int monthday READ monthday NOTIFY changed)

  // Appointments.
  Q_PROPERTY(bool dayBefore READ dayBefore NOTIFY changed)
  Q_PROPERTY(QVariantList dayBeforeOptions READ dayBeforeOptionList NOTIFY changed)
  Q_PROPERTY(QString dayBeforeTime READ dayBeforeTime NOTIFY changed)
  Q_PROPERTY(bool weekBefore READ weekBefore NOTIFY changed)

 public:
  enum DigestFrequency { Weekly, Monthly, Off };
  Q_ENUM(DigestFrequency)

  using Settings = NotificationPlanner::Settings;
  using Authorization = NotificationService::Authorization;

  // What the tab reads besides the model; the services outlive the settings.
  struct Services {
    // The notification permission; none: it stays undetermined.
    NotificationService* notifications = nullptr;
    // The backup account's devices; none: they are not read.
    CloudSync* cloud = nullptr;
    // This computer's device id in the book.
    std::string deviceId;
    // What the sync driver tells of backup and the account's devices; none: off.
    const SyncStatus* syncStatus = nullptr;
    // The program's activations, after which the permission is read again; none: never.
    AppActivity* activity = nullptr;
  };

  explicit RemindersSettings(Services services, QObject* parent = nullptr);

  AppModel* model() const { return model_; }
  void setModel(AppModel* model);
  bool shown() const noexcept { return shown_; }
  // Coming on screen reads the permission and loads the account's devices.
  void setShown(bool shown);
  // The program became active: the permission is read again while the tab shows.
  void activated();

  // With several devices: the saved devices in the account's order, the current one
  // named as this device.
  bool severalDevices() const;
  std::vector<PickerRow> devices() const;
  QString reminderDevice() const;
  Q_INVOKABLE void chooseDevice(const QString& deviceId);
  bool notificationsEnabled() const;
  void setNotificationsEnabled(bool enabled);
  QString deviceFooter() const;

  // Whether this computer delivers the reminders: with several devices, when it is
  // the reminder device; otherwise when its switch is on.
  bool notifiesHere() const;
  Authorization authorization() const noexcept { return authorization_; }
  bool showsDenied() const;
  // Asks the notification service for the permission; the answer comes later.
  Q_INVOKABLE void readAuthorization();
  bool canOpenNotificationSettings() const { return notificationSettings_.has_value(); }
  // Opens the desktop's notification settings; nothing where it has none.
  Q_INVOKABLE void openNotificationSettings() const;
  // The page found when the object was made; tests give their own.
  void setNotificationSettings(std::optional<DesktopSettingsPage::Command> command);
  // Loads the account's devices through the sync driver; a failure is ignored.
  Q_INVOKABLE void loadDevices();

  // The first and last minutes of the two time pickers.
  static constexpr EngineConfig::MinuteRange reminderTimes{480, 1200};
  static constexpr EngineConfig::MinuteRange dayBeforeTimes{480, 1259};

  // The reminder settings as the model gives them now.
  Settings settings() const;
  std::vector<PickerRow> timeOptions() const;
  std::vector<PickerRow> dayBeforeOptions() const;
  // The digest after a change of frequency: the weekday kept (else 1) for weekly,
  // the month day kept (else 1) for monthly, neither for off.
  static NotificationPlanner::Digest digestFor(NotificationPlanner::Digest::Frequency frequency,
                                              const NotificationPlanner::Digest& current);
  // ICU's stand-alone wide name of the weekday (1 Monday ... 7 Sunday) in the
  // formatting locale, its first character upper-cased.
  static std::string weekdayName(std::int64_t weekday);

  Q_INVOKABLE void setReminderTime(const QString& time);
  Q_INVOKABLE void setDigest(const QString& frequency);
  Q_INVOKABLE void setWeekday(int weekday);
  Q_INVOKABLE void setMonthday(int monthday);
  // On sets the engine's default day-before time, whatever was chosen before; off removes it.
  Q_INVOKABLE void setDayBefore(bool on);
  Q_INVOKABLE void setDayBeforeTime(const QString& time);
  Q_INVOKABLE void setWeekBefore(bool on);

  QVariantList deviceList() const;
  QString authorizationText() const;
  QVariantList timeOptionList() const;
  QString reminderTime() const;
  QVariantList digestOptionList() const;
  QString digestText() const;
  DigestFrequency digestFrequency() const;
  QVariantList weekdayOptionList() const;
  int weekday() const;
  QVariantList monthdayOptionList() const;
  int monthday() const;
  bool dayBefore() const;
  QVariantList dayBeforeOptionList() const;
  QString dayBeforeTime() const;
  bool weekBefore() const;

 signals:
  void modelChanged();
  void shownChanged();
  void changed();

 private:
  // Reads the settings afresh, changes them and stores the whole record.
  template <class Change>
  void change(Change&& edit);
  void setAuthorization(Authorization authorization);

  QPointer<AppModel> model_;
  Services services_;
  bool shown_ = false;
  Authorization authorization_ = Authorization::notDetermined;
  std::optional<DesktopSettingsPage::Command> notificationSettings_ = DesktopSettingsPage::notifications();
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace sorrelby
