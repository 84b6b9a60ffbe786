#pragma once
// The choices of the reminder-time pickers of the settings, and the bounds of a
// monthly digest's day: members of the notification planner's namespace that live
// with the synced settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/EngineConfig.h"

namespace sorrelby::NotificationPlanner {

// Minutes between two offered times.
inline constexpr std::int64_t reminderTimeStepMinutes = 30;

// The days of the month on which a monthly digest may fall: 1 through 28, so that
// every month has the day.
struct MonthdayRange {
  std::int64_t lowerBound;
  std::int64_t upperBound;
  constexpr bool contains(std::int64_t day) const noexcept { return day >= lowerBound && day <= upperBound; }
};
inline constexpr MonthdayRange digestMonthdays{.lowerBound = 1, .upperBound = 28};

// The "HH:MM" texts of minutes.lowerBound, then every reminderTimeStepMinutes up to
// minutes.upperBound (included only when it falls on that step), in time order.
// A `current` text not among them is added, and then the whole list sorted as text:
// "07:15" comes first, "9:30" after "20:00". No times for an empty range; never fails.
// The settings' pickers know it as the week hours' time choices (timeChoices).
std::vector<std::string> offeredTimes(EngineConfig::MinuteRange minutes, std::optional<std::string_view> current);

}  // namespace sorrelby::NotificationPlanner
