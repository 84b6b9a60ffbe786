// The planner's thing of a tracker with its cycle.

#include <algorithm>

#include "core/engine/Engine.h"
#include "core/notifications/PlannerThing.h"

namespace sorrelby::NotificationPlanner {

Thing Thing::forTracker(const Tracker& tracker, const Cycle& cycle, std::span<const Occurrence> occurrences,
                        const std::set<std::string>& told) {
  std::vector<const Occurrence*> pointers;
  pointers.reserve(occurrences.size());
  for (const Occurrence& o : occurrences) pointers.push_back(&o);
  return forTracker(tracker, cycle, std::span<const Occurrence* const>(pointers), told);
}

void refill(Thing& thing, const Tracker& tracker, const Cycle& cycle, std::span<const Occurrence* const> occurrences,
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
  // Assigned, not rebuilt: a text that fits the buffer it replaces is copied into it.
  thing.id = tracker.id;
  thing.title = tracker.title;
  // The profile of Profiles::recipient(tracker).
  if (tracker.contactId) {
    thing.profileId = *tracker.contactId;
  } else if (tracker.groupId) {
    thing.profileId = *tracker.groupId;
  } else {
    thing.profileId = selfProfileId;
  }
  thing.mode = tracker.rule.mode;
  thing.status = cycle.status;
  thing.bookFrom = cycle.bookFrom;
  thing.momentEnd = cycle.momentEnd;
  thing.seasonal = tracker.rule.schedule.kind() == Schedule::Kind::seasonal;
  thing.snoozedUntil = cycle.snoozed ? cycle.snoozedUntil : std::nullopt;
  thing.appointmentDate = booked ? cycle.appointmentDate : std::nullopt;
  if (booked && cycle.appointmentTime) {
    thing.appointmentTime = *cycle.appointmentTime;
  } else {
    thing.appointmentTime.reset();
  }
  thing.presumedDoneOn = cycle.presumedDone ? cycle.presumedDoneOn : std::nullopt;
  thing.told = appointment != counting.end() && told.contains((*appointment)->id);
  thing.needsInputSince = std::nullopt;
  if (cycle.status == Status::needsInput) {
    thing.needsInputSince = lastDone && *lastDone > tracker.startDate ? *lastDone : tracker.startDate;
  }
}

Thing Thing::forTracker(const Tracker& tracker, const Cycle& cycle, std::span<const Occurrence* const> occurrences,
                        const std::set<std::string>& told) {
  Thing thing;
  refill(thing, tracker, cycle, occurrences, told);
  return thing;
}

Thing Thing::forInput(const EngineInput& input, const std::set<std::string>& told) {
  return forTracker(input.tracker, Engine::computeCycle(input), input.occurrences, told);
}

}  // namespace sorrelby::NotificationPlanner
