#include "Sorrelby/settings/ReadCalendarsSettings.h"

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/theme/AccountSymbol.h"
#include "platform/calendars/VdirCalendarStore.h"

namespace sorrelby {
namespace {

// "#aarrggbb", the colour text QML reads.
QString colorText(DisplayColor color) {
  return QString::asprintf("#%02x%02x%02x%02x", color.alpha, color.red, color.green, color.blue);
}

}  // namespace

ReadCalendarsSettings::ReadCalendarsSettings(CalendarService* calendars, const UserDefaults* defaults,
                                             QObject* parent)
    : QObject(parent), calendars_(calendars), defaults_(defaults) {}

void ReadCalendarsSettings::setModel(AppModel* model) {
  if (model_ == model) return;
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  model_ = model;
  if (model) {
    for (const auto signal : {&AppModel::agendaAccessChanged, &AppModel::hiddenSourcesChanged,
                              &AppModel::hiddenCalendarsChanged, &AppModel::maskedForCaptureChanged,
                              &AppModel::mainAgendaChoiceChanged, &AppModel::calendarsRevisionChanged}) {
      connections_.push_back(connect(model, signal, this, &ReadCalendarsSettings::changed));
    }
  }
  emit modelChanged();
  emit changed();
}

std::vector<ReadCalendarsSettings::Row> ReadCalendarsSettings::accounts() const {
  AppModel* const model = model_.data();
  std::vector<Row> rows;
  if (!model || !calendars_ || model->agendaAccess() != CalendarService::Access::granted) return rows;
  const bool masked = model->maskAgendaTitles() || model->maskedForCapture();
  const auto main = model->destinationCalendarId();
  for (const CalendarAccount& account : calendars_->accounts()) {
    Row row;
    row.id = account.id;
    row.symbol = accountSymbol(account.kind);
    row.name = model->accountName(account.kind, account.title);
    row.help = AppModel::accountHelp(account.kind);
    row.shown = !model->hiddenSources().contains(account.id);
    for (const auto& item : account.calendars) {
      Box box;
      box.id = item.id;
      box.color = item.color;
      box.isMain = main == item.id;
      const std::string title = masked ? localizedString("settings.hiddenName") : item.title;
      box.title = box.isMain ? localizedFormat("settings.mainAgendaMark", {title}) : title;
      box.checked = box.isMain || !model->hiddenCalendars().contains(item.id);
      // The main calendar's box is never switchable; the others follow their account's switch.
      box.enabled = !box.isMain && row.shown;
      box.greyed = !box.isMain && !row.shown;
      if (box.isMain) box.tooltip = localizedString("settings.readCalendarsMainHint");
      row.calendars.push_back(std::move(box));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void ReadCalendarsSettings::setAccountShown(const QString& accountId, bool shown) {
  AppModel* const model = model_.data();
  if (model) model->setSourceShown(shown, accountId);
}

void ReadCalendarsSettings::setCalendarShown(const QString& calendarId, bool shown) {
  AppModel* const model = model_.data();
  if (model) model->setCalendarShown(shown, calendarId);
}

ReadCalendarsSettings::Access ReadCalendarsSettings::access() const {
  static_assert(int(NotDetermined) == int(CalendarService::Access::notDetermined) &&
                int(Granted) == int(CalendarService::Access::granted) &&
                int(Denied) == int(CalendarService::Access::denied));
  AppModel* const model = model_.data();
  return model ? static_cast<Access>(model->agendaAccess()) : NotDetermined;
}

QString ReadCalendarsSettings::noCalendarsText() const {
  AppModel* const model = model_.data();
  if (model == nullptr || defaults_ == nullptr) return {};
  const bool granted = model->agendaAccess() == CalendarService::Access::granted;
  if (granted && calendars_ && !calendars_->accounts().empty()) return {};
  return QString::fromStdString(localizedFormat(granted ? "settings.noCalendars" : "settings.calendarsWhere",
                                                {VdirCalendarStore::rootFolder(*defaults_).string()}));
}

QVariantList ReadCalendarsSettings::accountList() const {
  QVariantList list;
  for (const Row& row : accounts()) {
    ReadCalendarsAccountRow account;
    account.id = QString::fromStdString(row.id);
    account.symbol = QString::fromStdString(row.symbol);
    account.name = QString::fromStdString(row.name);
    account.help = QString::fromStdString(row.help);
    account.shown = row.shown;
    for (const Box& box : row.calendars) {
      ReadCalendarsBoxRow shown;
      shown.id = QString::fromStdString(box.id);
      shown.color = colorText(box.color);
      shown.title = QString::fromStdString(box.title);
      shown.isMain = box.isMain;
      shown.checked = box.checked;
      shown.enabled = box.enabled;
      shown.greyed = box.greyed;
      shown.tooltip = QString::fromStdString(box.tooltip);
      account.calendars.append(QVariant::fromValue(shown));
    }
    list.append(QVariant::fromValue(account));
  }
  return list;
}

}  // namespace sorrelby
