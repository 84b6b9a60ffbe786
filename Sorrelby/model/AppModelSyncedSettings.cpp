// The settings that travel with the user's data: the reminder time, the digest, the
// appointment reminders, the device that posts reminders, the week grid's hours and
// the reader profile. Each edit is one commit (one stamp) inside an undoable edit,
// so it syncs to every device of the account and can be undone like any other.
//
// A value equal to its default is not stored: its record is removed, leaving a
// tombstone, and readers fall back to the default. The stored texts are what the
// other devices compare, so they are written in one form only: canonical JSON
// (sorted keys, no blanks, absent optional members left out).

#include "Sorrelby/model/AppModel.h"
#include "core/merge/StateEdits.h"
#include "core/state/ReaderProfile.h"
#include "core/sync/ReminderDevice.h"
#include "core/values/WeekHours.h"
#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

namespace {

// The canonical text of a value, or none when it cannot be encoded.
template <class T>
std::optional<std::string> canonicalText(const T& value) {
  try {
    return toJSON(value).canonical();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> AppModel::reminderTimeText(const std::string& time, const std::string& defaultTime) {
  if (time == defaultTime) return std::nullopt;
  return JSONValue(time).canonical();
}

std::optional<std::string> AppModel::digestText(const NotificationPlanner::Digest& digest,
                                                const NotificationPlanner::Digest& defaultDigest) {
  if (digest == defaultDigest) return std::nullopt;
  return canonicalText(digest);
}

std::optional<std::string> AppModel::appointmentRemindersText(
    const NotificationPlanner::AppointmentReminders& reminders,
    const NotificationPlanner::AppointmentReminders& defaults) {
  if (reminders == defaults) return std::nullopt;
  return canonicalText(reminders);
}

void AppModel::setNotificationSettings(const NotificationPlanner::Settings& settings) {
  NotificationPlanner::Settings next;
  try {
    next = NotificationPlanner::Settings::validate(settings);
  } catch (const CoreError&) {
    return;  // the reminders tab keeps its own hint; nothing is stored
  }
  const NotificationPlanner::Settings current = notificationSettings();
  const NotificationPlanner::Settings& defaults = NotificationPlanner::Settings::defaults();
  performUndoableEdit([&] { saveNotificationSettings(next, current, defaults); });
}

void AppModel::saveNotificationSettings(const NotificationPlanner::Settings& next,
                                        const NotificationPlanner::Settings& current,
                                        const NotificationPlanner::Settings& defaults) {
  commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
    if (next.reminderTime != current.reminderTime) {
      setSetting(state, reminderTimeSettingKey, reminderTimeText(next.reminderTime, defaults.reminderTime), stamp,
                 device);
    }
    if (next.digest != current.digest) {
      setSetting(state, digestSettingKey, digestText(next.digest, defaults.digest), stamp, device);
    }
    if (next.appointmentReminders != current.appointmentReminders) {
      setSetting(state, appointmentRemindersSettingKey,
                 appointmentRemindersText(next.appointmentReminders, defaults.appointmentReminders), stamp, device);
    }
  });
}

void AppModel::setWeekHours(std::int64_t start, std::int64_t end) {
  const WeekHours hours{.start = start, .end = end};
  if (!hours.isValid()) return;
  const std::optional<std::string> text =
      hours == slotRules().weekHours ? std::nullopt : canonicalText(hours);
  saveWeekHoursWithUndo(text);
}

void AppModel::saveWeekHours(const std::optional<std::string>& text) { saveSetting(weekHoursSettingKey, text); }

void AppModel::saveWeekHoursWithUndo(const std::optional<std::string>& text) {
  performUndoableEdit([&] { saveWeekHours(text); });
}

void AppModel::setReminderDevice(const std::string& deviceId) {
  performUndoableEdit([&] { saveSetting(ReminderDevice::settingKey, deviceId); });
}

void AppModel::updateReaderProfile(const ReaderProfile& profile) {
  performUndoableEdit([&] { saveReaderProfile(profile); });
}

}  // namespace sorrelby
