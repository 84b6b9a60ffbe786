#pragma once
// Small states for the reminders' tests: things, contacts and settings stamped as
// local edits. The model of ModelWorld has today on Monday 2026-01-05.

#include <string>
#include <vector>

#include "core/state/GlobalState.h"

namespace sorrelby {

inline constexpr const char* reminderStamp = "2026-01-01T00:00:00.000Z";

// A single task that was due long ago: overdue, and so actionable.
inline Tracker overdueThing(std::string id, std::string title) {
  return Tracker{.id = std::move(id),
                 .title = std::move(title),
                 .category = "health",
                 .startDate = CalendarDate::fromYearMonthDay(2023, 1, 1),
                 .rule = Rule{Schedule::once(), Mode::task, 0}};
}

// A single task due on Tuesday 2026-01-06, its window open since 2025-12-30.
inline Tracker dueTomorrow(std::string id, std::string title) {
  return Tracker{.id = std::move(id),
                 .title = std::move(title),
                 .category = "health",
                 .startDate = CalendarDate::fromYearMonthDay(2025, 12, 30),
                 .rule = Rule{Schedule::once(), Mode::task, 0},
                 .leadTimeDays = 7};
}

inline GlobalState stateOfThings(const std::vector<Tracker>& trackers, const std::vector<Contact>& contacts = {},
                             const std::vector<std::pair<std::string, std::string>>& settings = {}) {
  GlobalState state;
  for (const Tracker& tracker : trackers) state.trackers.set(tracker.id, Stamped<Tracker>(tracker, reminderStamp, "mac-1"));
  for (const Contact& contact : contacts) state.contacts.set(contact.id, Stamped<Contact>(contact, reminderStamp, "mac-1"));
  for (const auto& [key, value] : settings) state.settings.set(key, Stamped<std::string>(value, reminderStamp, "mac-1"));
  return state;
}

}  // namespace sorrelby
