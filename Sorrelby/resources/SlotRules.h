#pragma once
// The fixed numbers of the agenda's time slots and side panels, read from the
// required resource "slots.json": the hours the week grid shows by default, the
// length and start of a timed item that has none, the step to which times snap, and
// the room of the floating lane and the pile panel.

#include <cstdint>

#include "core/values/WeekHours.h"
#include "core/values/WallTime.h"

namespace sorrelby {

class JSONValue;
class ResourceBundle;

struct SlotRules {
  struct FloatingLane {
    // The share of the week grid's visible height the lane may fill.
    double heightShare = 0;
    // Points: the height of one row.
    double rowHeight = 0;
  };

  struct Pile {
    // Points: the panel's width beside the week.
    double width = 0;
    // The share of the agenda area's height the panel takes below the week.
    double heightShare = 0;
  };

  // The hours the week grid shows unless the user chose others.
  WeekHours weekHours;
  // The length of a timed block or new event that nothing else gives one.
  std::int64_t durationMinutes = 0;
  // The start used where an item needs one and none is given.
  WallTime defaultStart;
  // The step times snap to on the week grid, and the shortest timed event.
  std::int64_t stepMinutes = 0;
  FloatingLane floatingLane;
  Pile pile;

  // Reads "slots.json" of the bundle: every key required, other keys ignored, the
  // four real numbers with or without a fraction. Refuses week hours that are not
  // valid (0 <= start < end <= 23), a "defaultStart" that is not a time of day (as
  // "9:00" or "09:00"), and a "stepMinutes" or "durationMinutes" below 1, which the
  // grid's arithmetic cannot use. Throws ResourceFault.
  static SlotRules load(const ResourceBundle& bundle);
  // The one value of the process, from the main bundle; a fault stops the program.
  static const SlotRules& shared();
};

void fromJSON(const JSONValue& json, SlotRules::FloatingLane& out);
void fromJSON(const JSONValue& json, SlotRules::Pile& out);

}  // namespace sorrelby
