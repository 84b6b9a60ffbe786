#include "core/sync/ReminderTimes.h"

#include <algorithm>

#include "core/text/Text.h"
#include "core/values/LocalDateTime.h"

namespace sorrelby::NotificationPlanner {

std::vector<std::string> offeredTimes(EngineConfig::MinuteRange minutes, std::optional<std::string_view> current) {
  std::vector<std::string> times;
  for (std::int64_t minute = minutes.lowerBound; minute <= minutes.upperBound; minute += reminderTimeStepMinutes) {
    times.push_back(LocalDateTime::time(minute));
    // The next step would pass the end (or leave the 64-bit range); minute <= upperBound,
    // so the unsigned difference is exact.
    const auto left = static_cast<std::uint64_t>(minutes.upperBound) - static_cast<std::uint64_t>(minute);
    if (left < static_cast<std::uint64_t>(reminderTimeStepMinutes)) break;
  }
  if (!current) return times;
  const auto same = [&](const std::string& time) { return Text::compareCanonical(time, *current) == 0; };
  if (std::ranges::any_of(times, same)) return times;
  times.emplace_back(*current);
  std::ranges::stable_sort(times, [](const std::string& a, const std::string& b) {
    return Text::compareCanonical(a, b) < 0;
  });
  return times;
}

}  // namespace sorrelby::NotificationPlanner
