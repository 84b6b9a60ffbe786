#pragma once
// Named constants of the engine and of the layout and reminder computations that
// read them. Minute values count from midnight.

#include <cstdint>
#include <string_view>

namespace sorrelby::EngineConfig {

// Presumed-done telling.
inline constexpr std::int64_t presumedTellDays = 14;
// Projected windows of the agenda.
inline constexpr std::int64_t minProjectedDays = 60;
// Block text fitting of the agenda.
inline constexpr std::int64_t blockTitleMaxLines = 2;
// The largest derived lead time.
inline constexpr std::int64_t leadTimeMaxDays = 365;
// The largest margin added to the usual wait in a derived lead time.
inline constexpr std::int64_t bookingMarginDays = 14;
// The last day ahead that counts as urgency month, and as urgency quarter.
inline constexpr std::int64_t homeMonthDays = 30;
inline constexpr std::int64_t homeQuarterDays = 91;
// The done list of the agenda.
inline constexpr std::int64_t doneListMonths = 12;
// Event placement of the agenda.
inline constexpr std::int64_t eventPressStepMinutes = 30;
// Lanes of the agenda.
inline constexpr std::int64_t laneChipLines = 2;
inline constexpr double laneChipMaxWidth = 200.0;
inline constexpr std::int64_t laneMinRows = 2;
// Year events of the agenda.
inline constexpr std::int64_t yearEventMinDays = 2;
inline constexpr std::int64_t yearEventMinMinutes = 1440;

// Reminder planner.
struct ReminderGaps {
  std::int64_t early;
  std::int64_t near;
  std::int64_t late;
  std::int64_t longLate;
};
inline constexpr ReminderGaps reminderGaps{.early = 14, .near = 7, .late = 14, .longLate = 30};

struct ReminderEdges {
  std::int64_t near;
  std::int64_t late;
  std::int64_t longLate;
};
inline constexpr ReminderEdges reminderEdges{.near = -14, .late = 27, .longLate = 90};

inline constexpr std::int64_t needsInputRepeatMonths = 1;
inline constexpr std::int64_t maxNotificationsPerDay = 2;
inline constexpr std::int64_t maxPendingNotifications = 60;
inline constexpr std::int64_t reservedAppointmentNotifications = 20;
inline constexpr std::int64_t notificationHorizonDays = 60;

// Reminder settings: quiet from 21:00 to 08:00.
struct QuietHours {
  std::int64_t start;
  std::int64_t end;
};
inline constexpr QuietHours quietHours{.start = 1260, .end = 480};

// Reminder times allowed, 08:00 to 20:00 inclusive.
struct MinuteRange {
  std::int64_t lowerBound;
  std::int64_t upperBound;
  constexpr bool contains(std::int64_t minutes) const noexcept { return minutes >= lowerBound && minutes <= upperBound; }
};
inline constexpr MinuteRange reminderTimeRange{.lowerBound = 480, .upperBound = 1200};

inline constexpr std::string_view defaultReminderTime = "09:30";
inline constexpr std::string_view defaultAppointmentDayBefore = "18:00";

}  // namespace sorrelby::EngineConfig
