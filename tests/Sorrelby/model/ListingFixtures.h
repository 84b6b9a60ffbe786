#pragma once
// States of things for the listing, the derived agenda record and the pile: things
// with their occurrences written straight into a GlobalState. Today in the model
// fixtures is Monday 2026-01-05.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "Sorrelby/model/AppModelTypes.h"

#include "core/engine/Tracker.h"
#include "core/state/GlobalState.h"
#include "core/state/TrackerRecords.h"
#include "core/values/CalendarDate.h"
#include "core/values/DateDuration.h"

namespace sorrelby::listing {

inline const CalendarDate monday = CalendarDate::fromYearMonthDay(2026, 1, 5);

// A thing of that schedule, started a year ago.
inline Tracker thing(std::string id, Schedule schedule = Schedule::interval(DateDuration(1, 0, 0, 0)),
                     std::string title = "Dentist") {
  Tracker tracker;
  tracker.id = std::move(id);
  tracker.title = std::move(title);
  tracker.category = "health";
  tracker.startDate = monday.adding(-365);
  tracker.rule.schedule = std::move(schedule);
  return tracker;
}

inline void add(GlobalState& state, const Tracker& tracker) {
  state.trackers.set(tracker.id, Stamped<Tracker>(tracker, "2026-01-02T10:00:00.000Z", "device-a"));
}

// An occurrence of the thing with an appointment on `day` (at `time` when given);
// `done` closes it as done on that day.
inline Occurrence appointment(std::string id, CalendarDate day, std::optional<std::string> time = std::nullopt,
                              bool done = false) {
  Occurrence occurrence;
  occurrence.id = std::move(id);
  occurrence.appointmentDate = day;
  occurrence.appointmentTime = std::move(time);
  occurrence.bookedOn = day.adding(-10);
  if (done) {
    occurrence.outcome = Outcome::done;
    occurrence.completedOn = day;
  }
  return occurrence;
}

inline void add(GlobalState& state, const std::string& trackerId, Occurrence occurrence,
                std::string stamp = "2026-01-02T10:00:00.000Z") {
  const std::string id = occurrence.id;
  state.occurrences.set(id, Stamped<OccurrenceRecord>(OccurrenceRecord{trackerId, std::move(occurrence)},
                                                      std::move(stamp), "device-a"));
}

// Two listings hold the same things, lists, display and next times.
inline void expectSameListing(const AppModelTypes::Listing& kept, const AppModelTypes::Listing& full,
                              const std::string& step = {}) {
  EXPECT_EQ(kept.entries, full.entries) << step;
  EXPECT_EQ(kept.byId, full.byId) << step;
  EXPECT_EQ(kept.lists, full.lists) << step;
  EXPECT_EQ(kept.display, full.display) << step;
  EXPECT_EQ(kept.nextTimes, full.nextTimes) << step;
  EXPECT_EQ(kept.failures, full.failures) << step;
}

}  // namespace sorrelby::listing
