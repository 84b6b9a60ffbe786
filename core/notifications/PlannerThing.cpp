// The planner's thing of a tracker with its cycle.

#include <algorithm>

#include "core/engine/Engine.h"
#include "core/notifications/PlannerValues.h"

namespace sorrelby::NotificationPlanner {

Thing Thing::forTracker(const Tracker& tracker, const Cycle& cycle, std::span<const Occurrence> occurrences,
                        const std::set<std::string>& told) {
  std::vector<const Occurrence*> pointers;
  pointers.reserve(occurrences.size());
  for (const Occurrence& o : occurrences) pointers.push_back(&o);
  return forTracker(tracker, cycle, std::span<const Occurrence* const>(pointers), told);
}

Thing Thing::forTracker(const Tracker& tracker, const Cycle& cycle, std::span<const Occurrence* const> occurrences,
                        const std::set<std::string>& told) {
  const std::vector<const Occurrence*> counting = Engine::counting(occurrences);
  // The open appointment the cycle is about: while presumed done, the one on the presumed day.
  const auto appointment = std::find_if(counting.begin(), counting.end(), [&](const Occurrence* o) {
    if (!o->isOpen() || !o->appointmentDate) return false;
    return !cycle.presumedDone || o->appointmentDate == cycle.presumedDoneOn;
  });
  std::optional<CalendarDate> lastDone;
  for (const Occurrence* o : counting) {
    if (o->isDone() && o->completedOn && (!lastDone || *o->completedOn > *lastDone)) lastDone = o->completedOn;
  }

  const bool booked = cycle.status == Status::booked;
  Thing thing;
  thing.id = tracker.id;
  thing.title = tracker.title;
  // The profile of Profiles::recipient(tracker), its id copied once.
  if (tracker.contactId) {
    thing.profileId = *tracker.contactId;
  } else if (tracker.groupId) {
    thing.profileId = *tracker.groupId;
  }
  thing.mode = tracker.rule.mode;
  thing.status = cycle.status;
  thing.bookFrom = cycle.bookFrom;
  thing.momentEnd = cycle.momentEnd;
  thing.seasonal = tracker.rule.schedule.kind() == Schedule::Kind::seasonal;
  if (cycle.snoozed) thing.snoozedUntil = cycle.snoozedUntil;
  if (booked) {
    thing.appointmentDate = cycle.appointmentDate;
    thing.appointmentTime = cycle.appointmentTime;
  }
  if (cycle.presumedDone) thing.presumedDoneOn = cycle.presumedDoneOn;
  thing.told = appointment != counting.end() && told.contains((*appointment)->id);
  if (cycle.status == Status::needsInput) {
    thing.needsInputSince = lastDone && *lastDone > tracker.startDate ? *lastDone : tracker.startDate;
  }
  return thing;
}

Thing Thing::forInput(const EngineInput& input, const std::set<std::string>& told) {
  return forTracker(input.tracker, Engine::computeCycle(input), input.occurrences, told);
}

}  // namespace sorrelby::NotificationPlanner
