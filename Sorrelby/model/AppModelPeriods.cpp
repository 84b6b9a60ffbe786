// Today and now, and the period the agenda shows: the screen, the agenda's mode
// and focus, the pile's tab.

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/ListingBuild.h"
#include "platform/time/Clock.h"

namespace sorrelby {

CalendarDate AppModel::today() const {
  if (todayOverride_) return *todayOverride_;
  return calendarDateOf(clock_.now(), Calendar::current());
}

LocalDateTime AppModel::now() const {
  return LocalDateTime(today(), wallTimeOf(clock_.now(), Calendar::current()).minutes);
}

ListingMoment AppModel::listingMomentAt(Instant instant, std::optional<CalendarDate> todayOverride) {
  const Calendar calendar = Calendar::current();
  const CalendarDate day = todayOverride.value_or(calendarDateOf(instant, calendar));
  return ListingMoment{.today = day, .now = LocalDateTime(day, wallTimeOf(instant, calendar).minutes)};
}

void AppModel::setTodayOverride(std::optional<CalendarDate> day) {
  publish(todayOverride_, day, &AppModel::todayOverrideChanged);
  todayChanged();
}

void AppModel::todayChanged() {
  reloadVisibleEvents();
  setToast(std::nullopt);
  pruneAnnouncedDone();
  announcePresumedDone();
  scheduleNotificationRefresh();
}

void AppModel::setScreen(Screen screen) {
  if (publish(screen_, screen, &AppModel::screenChanged)) setSearch({});
}

void AppModel::setAgendaMode(AgendaMode mode) {
  publish(agendaMode_, mode, &AppModel::agendaModeChanged);
  setSelection(std::nullopt);
  reloadVisibleEvents();
}

void AppModel::setFocusDay(std::optional<CalendarDate> day) {
  publish(focusDay_, day, &AppModel::focusDayChanged);
  setSelection(std::nullopt);
  reloadVisibleEvents();
}

void AppModel::setPanelView(PanelView view) { publish(panelView_, view, &AppModel::panelViewChanged); }

}  // namespace sorrelby
