#pragma once
// The notification planner: from the things, the notify modes, the reminder settings
// and the caps, the complete dated plan of local notifications from now through the
// horizon. Pure: the same input gives the same plan; it reads no clock, locale or file,
// and any number of calls may run at once on any threads.
//
// Keys identify requests to the notification service, which makes the pending system
// notifications equal to the plan key by key:
//   "r:<profile>:<day>"  reminder of one profile's things   "g:<day>"  overall reminder of a full day
//   "n:<thing>:<day>"    waiting for an answer              "w:<thing>:<appointment day>"  week before
//   "a:<thing>:<appointment day>"  day before               "p:<thing>:<day>"  presumed done
//   "d:<day>"            digest                             "s:<day>"  sentinel where the plan was cut

#include <cstdint>
#include <span>
#include <vector>

#include "core/notifications/PlannerValues.h"

namespace sorrelby::NotificationPlanner {

// The plan of the input. Never fails. A negative limit counts as 0, and the horizon ends
// on 9999-12-31 at the latest.
Plan plan(const Input& input);

// The reminder steps from `start` through `end`, toned against the due day `due`: the
// first step is on `start`, then every 14 days while more than 14 days before the due
// day (gentle), every 7 days from then until 27 days after it (soon through the due day,
// overdue after), every 14 days until 90 days after it and every 30 days beyond.
// Empty when `end` is before `start`.
std::vector<Step> steps(CalendarDate start, CalendarDate due, CalendarDate end);

// The week-before request (with weekBefore, at `reminderMinutes` seven days before) and
// the day-before request (with a readable dayBefore, at that time the day before) of a
// thing's appointment on `appointmentDay`, in that order, whether plannable or not.
std::vector<Request> appointmentRequests(const Thing& thing, CalendarDate appointmentDay, const Settings& settings,
                                         std::int64_t reminderMinutes);

// The message of a one-thing reminder: "notif.do.<tone>" for a task, "notif.book.<tone>"
// for an appointment thing, with "title", and for an overdue one "date" (its momentEnd).
Message reminderMessage(const Thing& thing, Tone tone);

// Cuts the ordered requests to at most `maxPending` (the sentinel alone when that is 0):
// the earliest appointment requests, up to `reservedAppointments` and never more than
// maxPending - 1, keep their place; the earliest others fill what is left but one place,
// which goes to a sentinel at the fire time of the first request dropped. A list that
// fits comes back whole with truncated false. Negative counts count as 0.
Plan capPending(std::vector<Request> ordered, std::int64_t maxPending, std::int64_t reservedAppointments);

}  // namespace sorrelby::NotificationPlanner
