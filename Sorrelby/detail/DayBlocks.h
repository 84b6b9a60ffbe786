#pragma once
// The timed blocks of one day that take hours away from a thing being placed: the
// day's timed calendar and own events, the timed planned or booked things and the
// timed done items, each with its start and end minute.
//
// Least form until the week agenda's WeekGrid::Block and AppModel::weekBlocks land:
// the lead swaps DayBlock for WeekGrid::Block and dayBlocks for weekBlocks. The
// fields keep the names the week agenda gives them.

#include <optional>
#include <string>
#include <vector>

#include "core/values/CalendarDate.h"
#include "core/values/WallTime.h"

namespace sorrelby {

class AppModel;

struct DayBlock {
  enum class Kind { appointment, done, agenda };

  std::string id;
  std::string title;
  WallTime start;
  WallTime end;
  Kind kind = Kind::agenda;
  // appointment and done: the thing and its category.
  std::optional<std::string> trackerId;
  std::string category;

  friend bool operator==(const DayBlock&, const DayBlock&) = default;
};

// In this order: the timed calendar and own events of the day (gridEvents), each timed
// slot (from its start for the slot rules' length, or over its booked calendar event),
// each done item with a time (from its time for the slot rules' length).
std::vector<DayBlock> dayBlocks(AppModel& model, CalendarDate day);

}  // namespace sorrelby
