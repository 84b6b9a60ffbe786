#pragma once
// Things and cycles written by hand for the pile's cards, over a string table that
// echoes keys and arguments, with today pinned to Wednesday 2025-03-05 in UTC and the
// formatting locale en_GB.

#include <optional>
#include <string>

#include "Sorrelby/theme/TextRuns.h"
#include "Sorrelby/model/AppModelTypes.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"

namespace sorrelby::pile {

inline const CalendarDate today = CalendarDate::fromYearMonthDay(2025, 3, 5);

inline Rule yearly(Mode mode = Mode::appointment, std::int64_t waitDays = 14) {
  Rule rule;
  rule.schedule = Schedule::interval(DateDuration(1, 0, 0, 0));
  rule.mode = mode;
  rule.typicalWaitDays = waitDays;
  return rule;
}

inline Rule once(Mode mode = Mode::task) {
  Rule rule;
  rule.schedule = Schedule::once();
  rule.mode = mode;
  return rule;
}

// A thing of that rule with its cycle: due `due` days from today, its moment ending
// `end` days from today (none when not given).
inline AppModelTypes::Entry entry(Rule rule, Status status, std::optional<int> due = std::nullopt,
                                  std::optional<int> end = std::nullopt) {
  AppModelTypes::Entry entry;
  entry.tracker.id = "t1";
  entry.tracker.title = "Dentist";
  entry.tracker.category = "health";
  entry.tracker.rule = std::move(rule);
  entry.cycle = Cycle("t1", status);
  if (due) entry.cycle.dueDate = today.adding(*due);
  if (end) entry.cycle.momentEnd = today.adding(*end);
  return entry;
}

// The words of the runs, a symbol written as "<name>".
inline std::string shown(const TextRuns& runs) {
  std::string out;
  for (const TextRun& run : runs) out += run.symbol.empty() ? run.words : "<" + run.symbol + ">";
  return out;
}
inline std::string shown(const std::optional<TextRuns>& runs) { return runs ? shown(*runs) : "-"; }

// The echo table, UTC and en_GB for one test.
struct EchoScope {
  MainBundleScope strings{echoBundle()};
  CalendarScope calendar{"UTC"};
  LocaleScope locale{"en_GB"};
};

}  // namespace sorrelby::pile
