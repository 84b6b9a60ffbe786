// Today and now, and the period the agenda shows: the screen, the agenda's mode
// and focus, the pile's tab.

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/model/AppModel.h"
#include "platform/time/Clock.h"

namespace sorrelby {

CalendarDate AppModel::today() const {
  if (todayOverride_) return *todayOverride_;
  return calendarDateOf(clock_.now(), Calendar::current());
}

LocalDateTime AppModel::now() const {
  return LocalDateTime(today(), wallTimeOf(clock_.now(), Calendar::current()).minutes);
}

void AppModel::setTodayOverride(std::optional<CalendarDate> day) {
  publish(todayOverride_, day, &AppModel::todayOverrideChanged);
  todayChanged();
}

void AppModel::todayChanged() {
  // The reload of the shown events joins here with its work, before the toast goes;
  // the pruning of the announced ids and the presumed-done announcement after it.
  setToast(std::nullopt);
  scheduleNotificationRefresh();
}

void AppModel::setScreen(Screen screen) {
  if (publish(screen_, screen, &AppModel::screenChanged)) setSearch({});
}

void AppModel::setAgendaMode(AgendaMode mode) {
  publish(agendaMode_, mode, &AppModel::agendaModeChanged);
  setSelection(std::nullopt);
  // The reload of the shown events joins here with its work.
}

void AppModel::setFocusDay(std::optional<CalendarDate> day) {
  publish(focusDay_, day, &AppModel::focusDayChanged);
  setSelection(std::nullopt);
  // The reload of the shown events joins here with its work.
}

void AppModel::setPanelView(PanelView view) { publish(panelView_, view, &AppModel::panelViewChanged); }

}  // namespace sorrelby
