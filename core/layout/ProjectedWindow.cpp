#include "core/layout/ProjectedWindow.h"

#include <algorithm>
#include <cstdint>

#include "core/engine/Engine.h"
#include "core/engine/Guarded.h"
#include "core/values/Checked.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const ProjectedWindow& window) {
  JSONObject o;
  put(o, "from", window.from);
  put(o, "due", window.due);
  put(o, "end", window.end);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ProjectedWindow& out) {
  const JSONObject& o = json.asObject();
  out = ProjectedWindow{required<CalendarDate>(o, "from"), required<CalendarDate>(o, "due"),
                        required<CalendarDate>(o, "end")};
}

namespace Engine {
namespace {

CalendarDate minusDays(CalendarDate day, std::int64_t days) { return CalendarDate(checkedSub(day.dayNumber(), days)); }

// Collects windows up to the last day of interest and the bound on their number.
class Windows {
 public:
  Windows(const Rule& rule, CalendarDate until) : rule_(rule), until_(until) {}

  // Adds the window from `from` to its due day; false once the projection is over.
  bool add(CalendarDate from, CalendarDate due) {
    if (from > until_ || list_.size() >= maxProjectedWindows) return false;
    // A task is done by its due day; an appointment is booked a wait before it.
    const CalendarDate end = rule_.mode == Mode::task ? due : std::max(from, minusDays(due, rule_.typicalWaitDays));
    if (!isComputable(from) || !isComputable(due) || !isComputable(end)) {
      throw EngineError::invalidState("a projected day lies beyond the years 1 to 9999");
    }
    list_.push_back({from, due, end});
    return list_.size() < maxProjectedWindows;
  }

  std::vector<ProjectedWindow> take() { return std::move(list_); }

 private:
  const Rule& rule_;
  CalendarDate until_;
  std::vector<ProjectedWindow> list_;
};

std::vector<ProjectedWindow> intervalWindows(const Tracker& tracker, const Cycle& cycle, const DateDuration& every,
                                             CalendarDate until) {
  std::optional<CalendarDate> base = cycle.appointmentDate ? cycle.appointmentDate : cycle.dueDate;
  if (!base) return {};
  const std::int64_t lead = cycle.leadTimeDays ? *cycle.leadTimeDays : leadTimeDays(tracker);
  const std::int64_t monthStep = every.totalMonths();
  const std::int64_t dayStep = every.totalDays();
  Windows windows(tracker.rule, until);
  for (;;) {
    // Each window starts from the previous due day, so a cut day of the month carries on.
    const CalendarDate due = base->addingMonths(monthStep).adding(dayStep);
    if (!windows.add(std::max(*base, minusDays(due, lead)), due)) break;
    base = due;
  }
  return windows.take();
}

std::vector<ProjectedWindow> seasonalWindows(const Tracker& tracker, const Cycle& cycle, CalendarDate until) {
  if (!cycle.seasonStart || !cycle.dueDate) return {};
  const std::int64_t wait = tracker.rule.typicalWaitDays;
  Windows windows(tracker.rule, until);
  CalendarDate previousDue = *cycle.dueDate;
  for (std::int64_t k = 1;; ++k) {
    // The due day moves a year at a time (a cut day stays cut); the season's start is
    // taken again each year from the day of the cycle's own.
    const CalendarDate due = previousDue.addingMonths(12);
    const CalendarDate seasonStart = cycle.seasonStart->addingMonths(checkedMul(k, 12));
    if (!windows.add(std::max(previousDue, minusDays(seasonStart, wait)), due)) break;
    previousDue = due;
  }
  return windows.take();
}

}  // namespace

std::vector<ProjectedWindow> projectedWindows(const EngineInput& input, CalendarDate until) {
  return projectedWindows(input, computeCycle(input), until);
}

std::vector<ProjectedWindow> projectedWindows(const EngineInput& input, const Cycle& cycle, CalendarDate until) {
  return projectedWindows(input.tracker, cycle, until);
}

std::vector<ProjectedWindow> projectedWindows(const Tracker& tracker, const Cycle& cycle, CalendarDate until) {
  switch (cycle.status) {
    case Status::dismissed:
    case Status::ended:
    case Status::needsInput:
    case Status::paused: return {};
    default: break;
  }
  return guarded([&]() -> std::vector<ProjectedWindow> {
    const Schedule& schedule = tracker.rule.schedule;
    if (const auto* interval = schedule.ifInterval()) return intervalWindows(tracker, cycle, interval->every, until);
    if (schedule.ifSeasonal()) return seasonalWindows(tracker, cycle, until);
    return {};
  });
}

}  // namespace Engine
}  // namespace sorrelby
