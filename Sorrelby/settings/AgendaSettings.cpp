#include "Sorrelby/settings/AgendaSettings.h"

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/sync/SyncStatus.h"

namespace sorrelby {
namespace {

constexpr std::string_view calendarPrefix = "calendar:";

QVariantList hourList(const std::vector<std::int64_t>& hours) {
  QVariantList list;
  list.reserve(static_cast<qsizetype>(hours.size()));
  for (const std::int64_t hour : hours) {
    list.append(QVariant::fromValue(optionRow(QString::fromStdString(formatHourLabel(static_cast<int>(hour))),
                                              QString::number(hour))));
  }
  return list;
}

}  // namespace

AgendaSettings::AgendaSettings(CalendarService* calendars, const SyncStatus* syncStatus, QObject* parent)
    : QObject(parent), calendars_(calendars), syncStatus_(syncStatus) {}

void AgendaSettings::setModel(AppModel* model) {
  if (model_ == model) return;
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  model_ = model;
  if (model) {
    for (const auto signal : {&AppModel::agendaAccessChanged, &AppModel::mainAgendaChoiceChanged,
                              &AppModel::calendarsRevisionChanged, &AppModel::agendaChangeNoticeChanged,
                              &AppModel::maskedForCaptureChanged, &AppModel::stateChanged}) {
      connections_.push_back(QObject::connect(model, signal, this, &AgendaSettings::changed));
    }
    if (syncStatus_ != nullptr) {
      connections_.push_back(
          QObject::connect(syncStatus_, &SyncStatus::phaseChanged, this, &AgendaSettings::changed));
    }
  }
  emit modelChanged();
  emit changed();
}

std::string AgendaSettings::shownTitle(const std::string& title) const {
  AppModel* const model = model_.data();
  if (model && (model->maskAgendaTitles() || model->maskedForCapture())) {
    return localizedString("settings.hiddenName");
  }
  return title;
}

std::vector<PickerRow> AgendaSettings::options() const {
  AppModel* const model = model_.data();
  std::vector<PickerRow> rows;
  if (!model || !calendars_) return rows;
  CalendarService& calendars = *calendars_;
  if (const auto defaultId = calendars.defaultCalendarId()) {
    if (const auto info = calendars.calendarInfo(*defaultId)) {
      rows.push_back(PickerRow::option(localizedFormat("settings.mainAgendaDefaultIn", {shownTitle(info->title)}),
                                       choiceValue(MainAgendaChoice::systemDefault())));
    }
  }
  rows.push_back(
      PickerRow::option(localizedString("settings.mainAgendaSorrelby"), choiceValue(MainAgendaChoice::sorrelby())));
  for (const CalendarAccount& account : calendars.accounts()) {
    std::vector<PickerRow> writable;
    for (const auto& item : account.calendars) {
      if (item.isWritable) {
        writable.push_back(
            PickerRow::option(shownTitle(item.title), choiceValue(MainAgendaChoice::calendar(item.id))));
      }
    }
    if (writable.empty()) continue;
    rows.push_back(PickerRow::separator());
    rows.push_back(PickerRow::header(model->accountName(account.kind, account.title)));
    rows.insert(rows.end(), writable.begin(), writable.end());
  }
  return rows;
}

AgendaSettings::MainAgendaChoice AgendaSettings::shownChoice() const {
  AppModel* const model = model_.data();
  if (!model) return MainAgendaChoice::sorrelby();
  MainAgendaChoice choice = model->effectiveMainAgendaChoice();
  if (choice.kind() != MainAgendaChoice::Kind::systemDefault) return choice;
  // The system default shows only where its option stands: a default calendar that is
  // missing or cannot be found leaves the own agenda shown.
  if (!calendars_) return MainAgendaChoice::sorrelby();
  CalendarService& calendars = *calendars_;
  const auto defaultId = calendars.defaultCalendarId();
  if (!model->destinationCalendarId() || !defaultId || !calendars.calendarInfo(*defaultId)) {
    return MainAgendaChoice::sorrelby();
  }
  return choice;
}

void AgendaSettings::choose(const MainAgendaChoice& choice) {
  AppModel* const model = model_.data();
  if (model) model->setMainAgendaChoice(choice);
}

std::optional<std::string> AgendaSettings::defaultHelp() const {
  AppModel* const model = model_.data();
  if (!model || model->agendaAccess() != CalendarService::Access::granted) return std::nullopt;
  if (model->effectiveMainAgendaChoice().kind() != MainAgendaChoice::Kind::systemDefault) return std::nullopt;
  const auto destination = model->destinationCalendarId();
  if (!destination) return std::nullopt;
  const auto info = calendars_ ? calendars_->calendarInfo(*destination) : std::nullopt;
  if (!info) return std::nullopt;
  return localizedFormat("settings.mainAgendaDefaultHelp", {shownTitle(info->title)});
}

std::optional<std::string> AgendaSettings::footer() const {
  AppModel* const model = model_.data();
  if (!model || model->agendaAccess() != CalendarService::Access::granted) {
    return localizedString("settings.mainAgendaConnectHelp");
  }
  if (const auto destination = model->destinationCalendarId()) {
    if (const auto info = calendars_ ? calendars_->calendarInfo(*destination) : std::nullopt) {
      if (info->kind == AccountKind::thisMac) return std::nullopt;
      return localizedFormat("settings.mainAgendaHelp", {shownTitle(info->title)});
    }
  }
  const bool backedUp = syncStatus_ != nullptr && syncStatus_->phase() == SyncStatus::Phase::on;
  return localizedString("settings.mainAgendaAppHelp") + " " +
         localizedString(backedUp ? "settings.mainAgendaAppSaved" : "settings.mainAgendaAppLocal");
}

void AgendaSettings::connect() {
  if (AppModel* const model = model_.data()) model->requestCalendarAccess();
}

void AgendaSettings::closeAlert() {
  AppModel* const model = model_.data();
  if (model) model->setAgendaChangeNotice(std::nullopt);
}

std::vector<std::int64_t> AgendaSettings::startHours() const {
  AppModel* const model = model_.data();
  std::vector<std::int64_t> hours;
  if (!model) return hours;
  const WeekHours h = model->weekHours();
  for (std::int64_t hour = 0; hour < h.end; ++hour) hours.push_back(hour);
  return hours;
}

std::vector<std::int64_t> AgendaSettings::endHours() const {
  AppModel* const model = model_.data();
  std::vector<std::int64_t> hours;
  if (!model) return hours;
  const WeekHours h = model->weekHours();
  for (std::int64_t hour = h.start + 1; hour <= 23; ++hour) hours.push_back(hour);
  return hours;
}

void AgendaSettings::setStart(int hour) {
  AppModel* const model = model_.data();
  if (!model) return;
  const WeekHours h = model->weekHours();
  model->setWeekHours(hour, h.end);
}

void AgendaSettings::setEnd(int hour) {
  AppModel* const model = model_.data();
  if (!model) return;
  const WeekHours h = model->weekHours();
  model->setWeekHours(h.start, hour);
}

std::string AgendaSettings::choiceValue(const MainAgendaChoice& choice) {
  switch (choice.kind()) {
    case MainAgendaChoice::Kind::calendar:
      return std::string(calendarPrefix) + choice.calendarId();
    case MainAgendaChoice::Kind::systemDefault:
      return "systemDefault";
    case MainAgendaChoice::Kind::sorrelby:
      return "sorrelby";
  }
  return "sorrelby";
}

std::optional<AgendaSettings::MainAgendaChoice> AgendaSettings::choiceFromValue(std::string_view value) {
  if (value == "systemDefault") return MainAgendaChoice::systemDefault();
  if (value == "sorrelby") return MainAgendaChoice::sorrelby();
  if (value.starts_with(calendarPrefix) && value.size() > calendarPrefix.size()) {
    return MainAgendaChoice::calendar(std::string(value.substr(calendarPrefix.size())));
  }
  return std::nullopt;
}

AgendaSettings::Access AgendaSettings::access() const {
  static_assert(int(NotDetermined) == int(CalendarService::Access::notDetermined) &&
                int(Granted) == int(CalendarService::Access::granted) &&
                int(Denied) == int(CalendarService::Access::denied));
  AppModel* const model = model_.data();
  return model ? static_cast<Access>(model->agendaAccess()) : NotDetermined;
}

QVariantList AgendaSettings::optionList() const { return pickerRowList(options()); }

QString AgendaSettings::choiceText() const { return QString::fromStdString(choiceValue(shownChoice())); }

void AgendaSettings::chooseValue(const QString& value) {
  if (const auto choice = choiceFromValue(value.toStdString())) choose(*choice);
}

QString AgendaSettings::defaultHelpText() const { return QString::fromStdString(defaultHelp().value_or("")); }

QString AgendaSettings::placeSymbol() const {
  AppModel* const model = model_.data();
  return model ? QString::fromStdString(model->agendaPlace().symbol) : QString("calendar");
}

QString AgendaSettings::placeLabel() const {
  AppModel* const model = model_.data();
  return model ? QString::fromStdString(model->agendaPlace().label) : QString();
}

QString AgendaSettings::footerText() const { return QString::fromStdString(footer().value_or("")); }

bool AgendaSettings::alertShown() const {
  AppModel* const model = model_.data();
  return model != nullptr && model->agendaChangeNotice().has_value();
}

QString AgendaSettings::alertMessage() const {
  AppModel* const model = model_.data();
  if (!model || !model->agendaChangeNotice()) return {};
  const auto& notice = *model->agendaChangeNotice();
  return QString::fromStdString(model->agendaChangeNoticeText(notice.change, notice.calendar));
}

int AgendaSettings::startHour() const {
  AppModel* const model = model_.data();
  return model != nullptr ? static_cast<int>(model->weekHours().start) : 0;
}
int AgendaSettings::endHour() const {
  AppModel* const model = model_.data();
  return model != nullptr ? static_cast<int>(model->weekHours().end) : 0;
}
QVariantList AgendaSettings::startOptionList() const { return hourList(startHours()); }
QVariantList AgendaSettings::endOptionList() const { return hourList(endHours()); }

}  // namespace sorrelby
