// The calendar events the agenda shows, and the main agenda: which calendar receives
// the program's own events, how a changed choice is told when booked appointments
// move with it, and the copies of own events still to be written there.
//
// The destination calendar is never hidden: hiding the account that holds it hides
// its other calendars only, so that the user always sees what the program writes.

#include <algorithm>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/StateLists.h"

namespace sorrelby {

// ---- Visible events ----

std::vector<CalendarDate> AppModel::shownDays() const {
  switch (agendaMode_) {
    case AgendaMode::day:
      return {dayInFocus()};
    case AgendaMode::week:
      return weekDays();
    case AgendaMode::month:
      return monthGridDays();
    case AgendaMode::year:
      return {};
  }
  return {};
}

void AppModel::reloadVisibleEvents() {
  VisibleEvents byDay = calendar_.agendaEventsByDay(shownDays());
  const std::set<std::string> hidden = hiddenCalendarIds();
  if (!hidden.empty()) {
    for (auto& [day, events] : byDay) {
      std::erase_if(events, [&hidden](const AgendaEvent& event) { return hidden.contains(event.calendarId()); });
    }
  }
  fetchVisibleEvents(byDay);
  setVisibleEvents(std::move(byDay));
  loadYearEvents();
}

bool AppModel::hasTimeGrid() const noexcept {
  return agendaMode_ == AgendaMode::day || agendaMode_ == AgendaMode::week;
}

std::set<std::string> AppModel::hiddenCalendarIds() const {
  std::set<std::string> ids = hiddenCalendars_;
  if (!hiddenSources_.empty()) {
    for (const CalendarAccount& account : calendar_.accounts()) {
      if (!hiddenSources_.contains(account.id)) continue;
      for (const auto& item : account.calendars) ids.insert(item.id);
    }
  }
  if (!ids.empty()) {
    if (const auto destination = destinationCalendarId()) ids.erase(*destination);
  }
  return ids;
}

// ---- The main agenda ----

std::optional<std::string> AppModel::destinationCalendarId() const {
  if (agendaAccess_ != CalendarService::Access::granted) return std::nullopt;
  switch (mainAgendaChoice_.kind()) {
    case MainAgendaChoice::Kind::sorrelby:
      return std::nullopt;
    case MainAgendaChoice::Kind::calendar:
      // Gone, or no longer writable: the default calendar takes its place, without
      // the stored choice being rewritten.
      if (calendar_.isWritable(mainAgendaChoice_.calendarId())) return mainAgendaChoice_.calendarId();
      return calendar_.defaultCalendarId();
    case MainAgendaChoice::Kind::systemDefault:
      return calendar_.defaultCalendarId();
  }
  return std::nullopt;
}

AppModel::MainAgendaChoice AppModel::effectiveMainAgendaChoice() const {
  if (mainAgendaChoice_.kind() != MainAgendaChoice::Kind::calendar) return mainAgendaChoice_;
  if (destinationCalendarId() == mainAgendaChoice_.calendarId()) return mainAgendaChoice_;
  return MainAgendaChoice::systemDefault();
}

void AppModel::noteAgendaChange(const std::optional<std::string>& before) {
  const std::optional<std::string> after = destinationCalendarId();
  const auto change =
      BookingEvents::agendaChange(before, after, occurrencesOf(state_), eventsOf(state_), today());
  if (!change) return;  // the notice keeps its value
  const std::optional<std::string>& concerned = *change == BookingEvents::AgendaChange::toSystem ? after : before;
  std::string title;
  if (concerned) {
    if (const auto info = calendar_.calendarInfo(*concerned)) title = info->title;
  }
  setAgendaChangeNotice(AgendaChangeNotice{*change, std::move(title)});
}

std::string AppModel::agendaChangeNoticeText(BookingEvents::AgendaChange change,
                                             std::string_view calendarTitle) const {
  const std::string name = maskAgendaTitles_ || maskedForCapture_ ? localizedString("settings.hiddenName")
                                                                  : std::string(calendarTitle);
  const char* key = change == BookingEvents::AgendaChange::toSystem ? "settings.mainAgendaChangedToSystem"
                                                                     : "settings.mainAgendaChangedToApp";
  return localizedFormat(key, {name});
}

// ---- Copies of own events ----

void AppModel::notePendingCopies(const std::vector<std::string>& eventIds) {
  const auto destination = destinationCalendarId();
  if (!destination) return;
  for (const auto& id : eventIds) pendingCopies_[id] = *destination;
}

}  // namespace sorrelby
