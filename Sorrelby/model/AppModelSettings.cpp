// The model's settings of this computer: read once at construction from the user
// defaults, each written back by its setter at every write, changed or not.
//
// | key                         | stored as                    | missing or another kind |
// |-----------------------------|------------------------------|-------------------------|
// | "agenda.floatingLaneFolded" | Boolean                      | false                   |
// | "agenda.hiddenSources"      | list of texts, sorted        | empty                   |
// | "agenda.hiddenCalendars"    | list of texts, sorted        | empty                   |
// | "agenda.main"               | calendar id, or "sorrelby"   | the system's default    |
// | "agenda.announcedDone"      | list of texts, sorted        | empty                   |
// | "maskAgenda"                | Boolean, never written       | false                   |
// | "notifications.enabled"     | Boolean                      | true                    |
//
// The old "destinationCalendarId" is moved once into "agenda.main" (when that holds
// nothing) and removed.

#include "Sorrelby/model/AppModel.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {
namespace {

std::set<std::string> idSet(const UserDefaults& defaults, const char* key) {
  const auto ids = defaults.stringArray(key);
  if (!ids) return {};
  return std::set<std::string>(ids->begin(), ids->end());
}

}  // namespace

void AppModel::readSavedSettings() {
  isFloatingLaneFolded_ = defaults_.boolValue(floatingLaneFoldedKey).value_or(false);
  hiddenSources_ = idSet(defaults_, hiddenSourcesKey);
  hiddenCalendars_ = idSet(defaults_, hiddenCalendarsKey);
  mainAgendaChoice_ = readMainAgendaChoice(defaults_);
  announcedDone_ = idSet(defaults_, announcedDoneKey);
  maskAgendaTitles_ = defaults_.boolValue(maskAgendaKey).value_or(false);
  bookingLinks_ = loadBookingLinks();
  copyLinks_ = loadCopyLinks();
  notificationsEnabled_ = defaults_.boolValue(notificationsEnabledKey).value_or(true);
}

AppModel::MainAgendaChoice AppModel::readMainAgendaChoice(UserDefaults& defaults) {
  // The old key is moved from what is stored, never from a launch argument.
  if (const auto old = defaults.persistentValue(destinationCalendarKey)) {
    if (const std::string* id = old->get<std::string>()) {
      if (!defaults.persistentValue(mainAgendaKey)) defaults.set(mainAgendaKey, *id);
      defaults.remove(destinationCalendarKey);
    }
  }
  const auto text = defaults.string(mainAgendaKey);
  if (!text) return MainAgendaChoice::systemDefault();
  if (*text == ownAgendaText) return MainAgendaChoice::sorrelby();
  return MainAgendaChoice::calendar(*text);
}

void AppModel::writeMainAgendaChoice() {
  switch (mainAgendaChoice_.kind()) {
    case MainAgendaChoice::Kind::systemDefault:
      defaults_.remove(mainAgendaKey);
      break;
    case MainAgendaChoice::Kind::sorrelby:
      defaults_.set(mainAgendaKey, ownAgendaText);
      break;
    case MainAgendaChoice::Kind::calendar:
      defaults_.set(mainAgendaKey, mainAgendaChoice_.calendarId());
      break;
  }
}

void AppModel::writeIdSet(const char* key, const std::set<std::string>& ids) {
  DefaultsValue::List list;
  list.reserve(ids.size());
  for (const auto& id : ids) list.emplace_back(id);  // a set walks in ascending order
  defaults_.set(key, std::move(list));
}

void AppModel::setFloatingLaneFolded(bool folded) {
  publish(isFloatingLaneFolded_, folded, &AppModel::isFloatingLaneFoldedChanged);
  defaults_.set(floatingLaneFoldedKey, isFloatingLaneFolded_);
}

void AppModel::setHiddenSources(std::set<std::string> ids) {
  publish(hiddenSources_, std::move(ids), &AppModel::hiddenSourcesChanged);
  writeIdSet(hiddenSourcesKey, hiddenSources_);
  reloadVisibleEvents();
}

void AppModel::setHiddenCalendars(std::set<std::string> ids) {
  publish(hiddenCalendars_, std::move(ids), &AppModel::hiddenCalendarsChanged);
  writeIdSet(hiddenCalendarsKey, hiddenCalendars_);
  reloadVisibleEvents();
}

void AppModel::setMainAgendaChoice(MainAgendaChoice choice) {
  const std::optional<std::string> before = destinationCalendarId();
  publish(mainAgendaChoice_, std::move(choice), &AppModel::mainAgendaChoiceChanged);
  writeMainAgendaChoice();
  noteAgendaChange(before);
  // The calendar that receives the program's events is shown even in a hidden
  // account: the events on screen change with it.
  if (destinationCalendarId() != before) reloadVisibleEvents();
}

void AppModel::setNotificationsEnabled(bool enabled) {
  publish(notificationsEnabled_, enabled, &AppModel::notificationsEnabledChanged);
  defaults_.set(notificationsEnabledKey, notificationsEnabled_);
  scheduleNotificationRefresh();
}

}  // namespace sorrelby
