#pragma once
// The toast that tells what an action did to a thing: its text key, its arguments,
// the masked text while calendar names are hidden, and the question of what comes
// next appended where the action calls for it. One pure function of the action and
// the values the model gathers for it.

#include <optional>
#include <string>
#include <vector>

#include "core/engine/Action.h"
#include "core/engine/Tracker.h"
#include "core/layout/Lines.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

// What the toast needs beyond the action, gathered by the model.
struct ActionToastFacts {
  // The thing's title, mode and rule before the change.
  std::string title;
  Rule rule;
  // complete: when the thing comes back after the change, none when unknown.
  std::optional<ComingBack> comingBack{};
  // book: the name of the calendar the booking goes to, none without one.
  std::optional<std::string> calendarName{};
  // snooze: the day the snooze ends (today when none is set).
  CalendarDate snoozeDay;
  // notDone: the day of the occurrence taken back, none when unknown.
  std::optional<CalendarDate> notDoneDay{};
};

struct ActionToast {
  std::string key;
  std::vector<std::string> arguments;
  // The arguments of the masked text: the calendar name hidden; none without one.
  std::optional<std::vector<std::string>> maskedArguments{};
  // The final texts, the drop question appended where it belongs.
  std::string message{};
  std::optional<std::string> masked{};
};

// `hiddenName` stands for the calendar name in the masked text.
ActionToast actionToast(const Action& action, const ActionToastFacts& facts,
                        const std::optional<std::string>& dropQuestion, const std::string& hiddenName);

// The question after a toast's text: a single space after a text ending in ".",
// else ". ".
std::string appendingQuestion(const std::string& text, const std::string& question);

}  // namespace sorrelby
