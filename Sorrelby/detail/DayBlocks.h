#pragma once
// The timed blocks of one day that take hours away from a thing being placed, as the
// choose-a-day form draws them: the week agenda's blocks of the day (its timed calendar
// and own events, timed planned or booked things, timed done items) with the thing and
// category of each block that stands for a thing.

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

// The week agenda's blocks of the day (AppModel::weekBlocks), in its order.
std::vector<DayBlock> dayBlocks(AppModel& model, CalendarDate day);

}  // namespace sorrelby
