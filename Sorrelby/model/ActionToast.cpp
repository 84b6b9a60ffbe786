#include "Sorrelby/model/ActionToast.h"

#include <span>
#include <string_view>

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"

namespace sorrelby {

namespace {

std::string formatted(const std::string& key, const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return localizedFormat(key, std::span<const std::string_view>(views));
}

}  // namespace

std::string appendingQuestion(const std::string& text, const std::string& question) {
  return text + (text.ends_with('.') ? " " : ". ") + question;
}

ActionToast actionToast(const Action& action, const ActionToastFacts& facts,
                        const std::optional<std::string>& dropQuestion, const std::string& hiddenName) {
  ActionToast toast;
  const bool task = facts.rule.mode == Mode::task;
  const std::string& title = facts.title;
  bool appends = false;
  std::optional<std::size_t> calendarArgument;

  switch (action.kind()) {
    case Action::Kind::complete:
      appends = facts.rule.happensOnce();
      if (!facts.comingBack) {
        toast = {"toast.done", {title}};
      } else if (facts.comingBack->toTheDay) {
        toast = {"toast.doneNextDay", {title, dayMonthLongText(facts.comingBack->date)}};
      } else {
        toast = {"toast.doneNext", {title, monthYearText(facts.comingBack->date)}};
      }
      break;
    case Action::Kind::book: {
      appends = true;
      const auto& book = std::get<Action::Book>(action.value);
      const std::string day = weekdayShortText(book.appointmentDate);
      const std::optional<std::string> time =
          book.appointmentTime ? std::optional(formatTimeText(*book.appointmentTime)) : std::nullopt;
      if (facts.calendarName) {
        const char* key = task ? (time ? "toast.plannedInAgenda" : "toast.plannedDayInAgenda")
                               : (time ? "toast.bookedInAgenda" : "toast.bookedDayInAgenda");
        toast = {key, time ? std::vector{title, day, *time} : std::vector{title, day}};
        calendarArgument = toast.arguments.size();
        toast.arguments.push_back(*facts.calendarName);
      } else {
        const char* key = task ? (time ? "toast.planned" : "toast.plannedDay") : (time ? "toast.booked" : "toast.bookedDay");
        toast = {key, time ? std::vector{title, day, *time} : std::vector{title, day}};
      }
      break;
    }
    case Action::Kind::reschedule: {
      appends = true;
      const auto& reschedule = std::get<Action::Reschedule>(action.value);
      const std::string day = weekdayShortText(reschedule.appointmentDate);
      const std::optional<WallTime> time = wallTimeFromText(reschedule.appointmentTime);
      if (time) {
        toast = {task ? "toast.planned" : "toast.rescheduled", {title, day, formatTimeText(wallTimeText(*time))}};
      } else {
        toast = {task ? "toast.plannedDay" : "toast.rescheduledDay", {title, day}};
      }
      break;
    }
    case Action::Kind::snooze:
      toast = {"toast.snoozed", {title, dayMonthShortText(facts.snoozeDay)}};
      break;
    case Action::Kind::notDone:
      toast = facts.notDoneDay ? ActionToast{"toast.notDoneOn", {title, weekdayShortText(*facts.notDoneDay)}}
                               : ActionToast{"toast.notDone", {title}};
      break;
    case Action::Kind::editCompletion: {
      appends = true;
      const auto& edit = std::get<Action::EditCompletion>(action.value);
      const std::string day = weekdayShortText(edit.completedOn);
      toast = edit.time ? ActionToast{"toast.doneOnAt", {title, day, formatTimeText(*edit.time)}}
                        : ActionToast{"toast.doneOn", {title, day}};
      break;
    }
    case Action::Kind::cancelAppointment:
      toast = {task ? "toast.unplanned" : "toast.cancelled", {title}};
      break;
    default:
      toast = {"toast.done", {title}};
      break;
  }

  toast.message = formatted(toast.key, toast.arguments);
  if (calendarArgument) {
    toast.maskedArguments = toast.arguments;
    (*toast.maskedArguments)[*calendarArgument] = hiddenName;
    toast.masked = formatted(toast.key, *toast.maskedArguments);
  }
  if (appends && dropQuestion) {
    toast.message = appendingQuestion(toast.message, *dropQuestion);
    if (toast.masked) toast.masked = appendingQuestion(*toast.masked, *dropQuestion);
  }
  return toast;
}

}  // namespace sorrelby
