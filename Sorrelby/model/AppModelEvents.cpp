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
namespace {

// The Monday of the week holding the day: with days counted from 1970-01-01 (a
// Thursday), the day minus ((day + 3) mod 7), the remainder taken in 0...6.
CalendarDate mondayOf(CalendarDate day) {
  const std::int64_t remainder = ((day.dayNumber() + 3) % 7 + 7) % 7;
  return CalendarDate(day.dayNumber() - remainder);
}

std::vector<CalendarDate> daysFrom(CalendarDate first, CalendarDate last) {
  std::vector<CalendarDate> days;
  days.reserve(static_cast<std::size_t>(std::max<std::int64_t>(first.daysTo(last) + 1, 0)));
  for (std::int64_t n = first.dayNumber(); n <= last.dayNumber(); ++n) days.emplace_back(n);
  return days;
}

}  // namespace

// ---- Visible events ----

std::vector<CalendarDate> AppModel::shownDays() const {
  const CalendarDate focus = focusDay_.value_or(today());
  switch (agendaMode_) {
    case AgendaMode::day:
      return {focus};
    case AgendaMode::week: {
      const CalendarDate monday = mondayOf(focus);
      return daysFrom(monday, monday.adding(6));
    }
    case AgendaMode::month: {
      // Whole weeks from Monday around the month of the focus day.
      const CalendarDate first = CalendarDate::fromYearMonthDay(focus.year(), focus.month(), 1);
      const CalendarDate last = first.adding(CalendarDate::daysInMonth(focus.year(), focus.month()) - 1);
      return daysFrom(mondayOf(first), mondayOf(last).adding(6));
    }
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
      std::erase_if(events, [&hidden](const AgendaEvent& event) { return hidden.contains(event.calendarId); });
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
