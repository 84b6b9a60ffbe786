#include "Sorrelby/settings/RemindersSettings.h"

#include <unicode/dtfmtsym.h>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/store/StateStore.h"
#include "Sorrelby/sync/CloudSync.h"
#include "Sorrelby/sync/SyncStatus.h"
#include "core/sync/ReminderTimes.h"
#include "core/text/Text.h"

namespace sorrelby {
namespace {

using Frequency = NotificationPlanner::Digest::Frequency;

std::vector<PickerRow> timeRows(const std::vector<std::string>& times) {
  std::vector<PickerRow> rows;
  rows.reserve(times.size());
  for (const auto& time : times) rows.push_back(PickerRow::option(formatTimeText(time), time));
  return rows;
}

}  // namespace

RemindersSettings::RemindersSettings(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

void RemindersSettings::setModel(AppModel* model) {
  if (model_ == model) return;
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  model_ = model;
  if (model) {
    connections_.push_back(connect(model, &AppModel::stateChanged, this, &RemindersSettings::changed));
    connections_.push_back(connect(model, &AppModel::notificationsEnabledChanged, this, &RemindersSettings::changed));
    if (const SyncStatus* status = services_.syncStatus) {
      connections_.push_back(connect(status, &SyncStatus::phaseChanged, this, &RemindersSettings::changed));
      connections_.push_back(connect(status, &SyncStatus::devicesChanged, this, &RemindersSettings::changed));
    }
    if (services_.activity != nullptr) {
      connections_.push_back(
          connect(services_.activity, &AppActivity::activated, this, &RemindersSettings::activated));
    }
  }
  emit modelChanged();
  emit changed();
  if (shown_) {
    readAuthorization();
    loadDevices();
  }
}

void RemindersSettings::setShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  emit shownChanged();
  if (shown_) {
    readAuthorization();
    loadDevices();
  }
}

void RemindersSettings::activated() {
  if (shown_) readAuthorization();
}

bool RemindersSettings::severalDevices() const {
  AppModel* const model = model_.data();
  return model != nullptr && services_.syncStatus != nullptr && model->hasSeveralDevices() &&
         services_.syncStatus->devices().has_value();
}

std::vector<PickerRow> RemindersSettings::devices() const {
  std::vector<PickerRow> rows;
  AppModel* const model = model_.data();
  if (model == nullptr || !severalDevices()) return rows;
  const std::optional<std::vector<AccountDevice>> saved = services_.syncStatus->devices();
  for (const AccountDevice& device : *saved) {
    rows.push_back(PickerRow::option(
        device.current ? localizedFormat("reminders.deviceThisDevice", {device.name}) : device.name, device.id));
  }
  return rows;
}

QString RemindersSettings::reminderDevice() const {
  AppModel* const model = model_.data();
  return model != nullptr ? QString::fromStdString(model->reminderDeviceId()) : QString();
}

void RemindersSettings::chooseDevice(const QString& deviceId) {
  AppModel* const model = model_.data();
  if (model != nullptr && !deviceId.isEmpty()) model->setReminderDevice(deviceId.toStdString());
}

bool RemindersSettings::notificationsEnabled() const {
  AppModel* const model = model_.data();
  return model != nullptr && model->notificationsEnabled();
}

void RemindersSettings::setNotificationsEnabled(bool enabled) {
  AppModel* const model = model_.data();
  if (model != nullptr) model->setNotificationsEnabled(enabled);
}

QString RemindersSettings::deviceFooter() const {
  return QString::fromStdString(
      localizedString(severalDevices() ? "reminders.deviceHelp" : "reminders.thisDeviceHelp"));
}

bool RemindersSettings::notifiesHere() const {
  AppModel* const model = model_.data();
  if (model == nullptr) return false;
  if (model->hasSeveralDevices()) return model->reminderDeviceId() == services_.deviceId;
  return model->notificationsEnabled();
}

bool RemindersSettings::showsDenied() const { return notifiesHere() && authorization_ == Authorization::denied; }

void RemindersSettings::openNotificationSettings() const {
  if (notificationSettings_) DesktopSettingsPage::open(*notificationSettings_);
}

void RemindersSettings::setNotificationSettings(std::optional<DesktopSettingsPage::Command> command) {
  notificationSettings_ = std::move(command);
  emit changed();
}

void RemindersSettings::readAuthorization() {
  AppModel* const model = model_.data();
  if (model == nullptr || services_.notifications == nullptr) return;
  QPointer<RemindersSettings> self(this);
  services_.notifications->refreshAuthorization([self](Authorization authorization) {
    if (self) self->setAuthorization(authorization);
  });
}

void RemindersSettings::loadDevices() {
  AppModel* const model = model_.data();
  if (model == nullptr || services_.cloud == nullptr) return;
  // A failure leaves the devices last saved: nothing to tell.
  services_.cloud->loadDevices([](const std::optional<CloudError>&) {});
}

void RemindersSettings::setAuthorization(Authorization authorization) {
  if (authorization_ == authorization) return;
  authorization_ = authorization;
  emit changed();
}

RemindersSettings::Settings RemindersSettings::settings() const {
  AppModel* const model = model_.data();
  return model != nullptr ? model->notificationSettings() : Settings::defaults();
}

std::vector<PickerRow> RemindersSettings::timeOptions() const {
  return timeRows(NotificationPlanner::offeredTimes(reminderTimes, settings().reminderTime));
}

std::vector<PickerRow> RemindersSettings::dayBeforeOptions() const {
  const auto current = settings().appointmentReminders.dayBefore;
  return timeRows(NotificationPlanner::offeredTimes(
      dayBeforeTimes, current ? std::optional<std::string_view>(*current) : std::nullopt));
}

NotificationPlanner::Digest RemindersSettings::digestFor(Frequency frequency,
                                                         const NotificationPlanner::Digest& current) {
  NotificationPlanner::Digest digest;
  digest.frequency = frequency;
  digest.weekday = std::nullopt;
  digest.monthday = std::nullopt;
  switch (frequency) {
    case Frequency::weekly:
      digest.weekday = current.weekday.value_or(NotificationPlanner::Digest::defaults().weekday.value_or(1));
      break;
    case Frequency::monthly:
      digest.monthday = current.monthday.value_or(1);
      break;
    case Frequency::off:
      break;
  }
  return digest;
}

std::string RemindersSettings::weekdayName(std::int64_t weekday) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = formattingLocale();
  icu::DateFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return std::to_string(weekday);
  std::int32_t count = 0;
  const icu::UnicodeString* names =
      symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
  // ICU's list starts with an empty entry, then Sunday (UCAL_SUNDAY, 1): Monday is 2.
  const std::int32_t index = static_cast<std::int32_t>(((weekday % 7) + 7) % 7) + 1;
  if (names == nullptr || index >= count) return std::to_string(weekday);
  std::string text;
  names[index].toUTF8String(text);
  const auto characters = Text::characters(text);
  if (characters.empty()) return text;
  const std::string_view first = characters.front();
  return Text::uppercased(first, locale.getName()) + text.substr(first.size());
}

template <class Change>
void RemindersSettings::change(Change&& edit) {
  AppModel* const model = model_.data();
  if (model == nullptr) return;
  Settings next = model->notificationSettings();
  edit(next);
  model->setNotificationSettings(next);
}

void RemindersSettings::setReminderTime(const QString& time) {
  change([&time](Settings& s) { s.reminderTime = time.toStdString(); });
}

void RemindersSettings::setDigest(const QString& frequency) {
  const auto chosen = NotificationPlanner::frequencyFromRawText(frequency.toStdString());
  if (!chosen) return;
  change([chosen](Settings& s) { s.digest = digestFor(*chosen, s.digest); });
}

void RemindersSettings::setWeekday(int weekday) {
  change([weekday](Settings& s) { s.digest.weekday = weekday; });
}

void RemindersSettings::setMonthday(int monthday) {
  change([monthday](Settings& s) { s.digest.monthday = monthday; });
}

void RemindersSettings::setDayBefore(bool on) {
  change([on](Settings& s) {
    s.appointmentReminders.dayBefore =
        on ? std::optional<std::string>(EngineConfig::defaultAppointmentDayBefore) : std::nullopt;
  });
}

void RemindersSettings::setDayBeforeTime(const QString& time) {
  change([&time](Settings& s) { s.appointmentReminders.dayBefore = time.toStdString(); });
}

void RemindersSettings::setWeekBefore(bool on) {
  change([on](Settings& s) { s.appointmentReminders.weekBefore = on; });
}

QVariantList RemindersSettings::deviceList() const { return pickerRowList(devices()); }

QString RemindersSettings::authorizationText() const { return QString::fromUtf8(rawText(authorization_)); }

QVariantList RemindersSettings::timeOptionList() const { return pickerRowList(timeOptions()); }

QString RemindersSettings::reminderTime() const { return QString::fromStdString(settings().reminderTime); }

QVariantList RemindersSettings::digestOptionList() const {
  return pickerRowList({
      PickerRow::option(localizedString("reminders.digestWeekly"), "weekly"),
      PickerRow::option(localizedString("reminders.digestMonthly"), "monthly"),
      PickerRow::option(localizedString("reminders.digestOff"), "off"),
  });
}

QString RemindersSettings::digestText() const {
  return QString::fromUtf8(NotificationPlanner::rawText(settings().digest.frequency));
}

RemindersSettings::DigestFrequency RemindersSettings::digestFrequency() const {
  static_assert(int(Weekly) == int(Frequency::weekly) && int(Monthly) == int(Frequency::monthly) &&
                int(Off) == int(Frequency::off));
  return static_cast<DigestFrequency>(settings().digest.frequency);
}

QVariantList RemindersSettings::weekdayOptionList() const {
  std::vector<PickerRow> rows;
  for (int day = 1; day <= 7; ++day) rows.push_back(PickerRow::option(weekdayName(day), std::to_string(day)));
  return pickerRowList(rows);
}

int RemindersSettings::weekday() const { return static_cast<int>(settings().digest.weekday.value_or(1)); }

QVariantList RemindersSettings::monthdayOptionList() const {
  std::vector<PickerRow> rows;
  for (std::int64_t day = NotificationPlanner::digestMonthdays.lowerBound;
       day <= NotificationPlanner::digestMonthdays.upperBound; ++day) {
    rows.push_back(PickerRow::option(std::to_string(day), std::to_string(day)));
  }
  return pickerRowList(rows);
}

int RemindersSettings::monthday() const { return static_cast<int>(settings().digest.monthday.value_or(1)); }

bool RemindersSettings::dayBefore() const { return settings().appointmentReminders.dayBefore.has_value(); }

QVariantList RemindersSettings::dayBeforeOptionList() const { return pickerRowList(dayBeforeOptions()); }

QString RemindersSettings::dayBeforeTime() const {
  return QString::fromStdString(settings().appointmentReminders.dayBefore.value_or(""));
}

bool RemindersSettings::weekBefore() const { return settings().appointmentReminders.weekBefore; }

}  // namespace sorrelby
