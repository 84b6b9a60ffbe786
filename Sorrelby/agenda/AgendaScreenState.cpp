#include "Sorrelby/agenda/AgendaScreenState.h"

#include <cmath>

#include "Sorrelby/common/QtText.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/WeekGrid.h"
#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/widgets/AgendaBands.h"
#include "Sorrelby/widgets/AgendaTexts.h"
#include "platform/calendars/VdirCalendarStore.h"

namespace sorrelby {
namespace {

CalendarDate firstOfMonth(CalendarDate day) { return CalendarDate::fromYearMonthDay(day.year(), day.month(), 1); }

std::optional<CalendarDate> dayOf(const QString& text) { return AgendaTexts::dayFromText(text.toStdString()); }

}  // namespace

AgendaScreenState::AgendaScreenState(AppModel* model, const CalendarService* calendars, const UserDefaults* defaults,
                                     QObject* parent)
    : QObject(parent), model_(model), calendars_(calendars), defaults_(defaults) {
  if (model == nullptr) return;
  for (auto signal : {&AppModel::agendaModeChanged, &AppModel::focusDayChanged, &AppModel::currentDayChanged,
                      &AppModel::agendaAccessChanged}) {
    connect(model, signal, this, &AgendaScreenState::changed);
  }
  for (auto signal : {&AppModel::agendaModeChanged, &AppModel::agendaAccessChanged,
                      &AppModel::calendarsRevisionChanged, &AppModel::stateChanged}) {
    connect(model, signal, this, &AgendaScreenState::notesChanged);
  }
}

namespace agenda_screen_state {

QString periodTitle(AppModel* model, FieldWidth width) {
  if (model == nullptr) return {};
  const CalendarDate focus = model->dayInFocus();
  switch (model->agendaMode()) {
    case AppModelTypes::AgendaMode::day:
      return qt(AgendaTexts::capitalized(width == FieldWidth::wide ? weekdayLongText(focus)
                                                                   : weekdayShortText(focus)));
    case AppModelTypes::AgendaMode::week: {
      const std::vector<CalendarDate> days = model->weekDays();
      return qt(formatMonthRange(days.front(), days.back(), width));
    }
    case AppModelTypes::AgendaMode::month:
      return qt(formatMonthRange(focus, focus, width));
    case AppModelTypes::AgendaMode::year: {
      const CalendarDate first = firstOfMonth(focus);
      return qt(formatMonthRange(first, first.addingMonths(11), width));
    }
  }
  return {};
}

}  // namespace agenda_screen_state

QString AgendaScreenState::title() const { return agenda_screen_state::periodTitle(model_.data(), FieldWidth::wide); }

QString AgendaScreenState::shortTitle() const {
  return agenda_screen_state::periodTitle(model_.data(), FieldWidth::abbreviated);
}

QVariantList AgendaScreenState::modes() const {
  QVariantList list;
  using Modes = AppModelTypes::AgendaMode;
  for (const Modes each : {Modes::day, Modes::week, Modes::month, Modes::year}) {
    list.push_back(QVariant::fromValue(AgendaModeRow{.mode = qt(std::string(rawText(each))),
                                                     .kind = static_cast<UiState::AgendaMode>(each),
                                                     .title = qt(AppModel::title(each))}));
  }
  return list;
}

bool AgendaScreenState::showsToday() const {
  const AppModel* model = model_.data();
  return model != nullptr && model->showsToday();
}

bool AgendaScreenState::needsAccess() const {
  const AppModel* model = model_.data();
  return model != nullptr && model->agendaAccess() == CalendarService::Access::notDetermined;
}

QString AgendaScreenState::agendaNote() const {
  AppModel* model = model_.data();
  if (model == nullptr) return {};
  if (model->agendaAccess() == CalendarService::Access::granted && calendars_ != nullptr && defaults_ != nullptr &&
      calendars_->accounts().empty()) {
    return qt(localizedFormat("agenda.noCalendars", {VdirCalendarStore::rootFolder(*defaults_).string()}));
  }
  if (model->hasTimeGrid() && model->showsDemoAgenda()) return qt(localizedString("agenda.demoNote"));
  return {};
}

QStringList AgendaScreenState::monthDays() const {
  QStringList days;
  const AppModel* model = model_.data();
  if (model == nullptr) return days;
  for (const CalendarDate day : model->monthGridDays()) days << qt(day.description());
  return days;
}

int AgendaScreenState::month() const {
  const AppModel* model = model_.data();
  return model != nullptr ? static_cast<int>(model->dayInFocus().month()) : 1;
}

QString AgendaScreenState::today() const {
  const AppModel* model = model_.data();
  return model != nullptr ? qt(model->today().description()) : QString();
}

QString AgendaScreenState::yearStart() const {
  const AppModel* model = model_.data();
  return model != nullptr ? qt(firstOfMonth(model->dayInFocus()).description()) : QString();
}

double AgendaScreenState::pileWidth() const {
  AppModel* model = model_.data();
  return model != nullptr ? model->slotRules().pile.width : 0;
}

double AgendaScreenState::pileHeightShare() const {
  AppModel* model = model_.data();
  return model != nullptr ? model->slotRules().pile.heightShare : 0;
}

bool AgendaScreenState::pileBeside(double width) const {
  return std::isfinite(width) && width - pileWidth() >= minimumAgendaWidth;
}

void AgendaScreenState::previous() {
  if (AppModel* model = model_.data()) model->stepFocus(-1);
}

void AgendaScreenState::next() {
  if (AppModel* model = model_.data()) model->stepFocus(1);
}

void AgendaScreenState::showToday() {
  if (AppModel* model = model_.data()) model->setFocusDay(std::nullopt);
}

QVariantList AgendaScreenState::bandsForSpan(const QString& first, const QString& last, const QString& origin) const {
  AppModel* model = model_.data();
  if (model == nullptr) return {};
  return AgendaBands::rows(AgendaBands::bandsForSpan(*model, dayOf(first), dayOf(last), dayOf(origin)));
}

}  // namespace sorrelby
