#include "core/sync/ReminderTimes.h"

#include <gtest/gtest.h>

#include <limits>

namespace sorrelby::NotificationPlanner {
namespace reminder_times_test {

TEST(ReminderTimes, OfferedTimes) {
  const auto reminders = offeredTimes({480, 1200}, std::nullopt);
  ASSERT_EQ(reminders.size(), 25u);
  EXPECT_EQ(reminders.front(), "08:00");
  EXPECT_EQ(reminders[3], "09:30");
  EXPECT_EQ(reminders.back(), "20:00");

  // The last minute is offered only on the grid: 20:59 is not.
  const auto dayBefore = offeredTimes({480, 1259}, std::nullopt);
  ASSERT_EQ(dayBefore.size(), 26u);
  EXPECT_EQ(dayBefore.back(), "20:30");
  EXPECT_EQ(offeredTimes({480, 480}, std::nullopt), std::vector<std::string>{"08:00"});
  EXPECT_TRUE(offeredTimes({600, 599}, std::nullopt).empty());

  EXPECT_EQ(offeredTimes({480, 1200}, "09:30"), reminders);
  auto early = offeredTimes({480, 1200}, "07:15");
  ASSERT_EQ(early.size(), 26u);
  EXPECT_EQ(early.front(), "07:15");
  EXPECT_EQ(std::vector<std::string>(early.begin() + 1, early.end()), reminders);
  const auto between = offeredTimes({480, 600}, "08:45");
  EXPECT_EQ(between, (std::vector<std::string>{"08:00", "08:30", "08:45", "09:00", "09:30", "10:00"}));
  // Sorted as text: without its leading zero, 9:30 comes after 20:00.
  const auto unpadded = offeredTimes({480, 1200}, "9:30");
  ASSERT_EQ(unpadded.size(), 26u);
  EXPECT_EQ(unpadded.back(), "9:30");
  EXPECT_EQ(unpadded[24], "20:00");

  // A range at the end of the 64-bit numbers stops without overflowing.
  constexpr auto top = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(offeredTimes({top - 40, top}, std::nullopt).size(), 2u);
}

TEST(ReminderTimes, Constants) {
  EXPECT_EQ(reminderTimeStepMinutes, 30);
  EXPECT_TRUE(digestMonthdays.contains(1));
  EXPECT_TRUE(digestMonthdays.contains(28));
  EXPECT_FALSE(digestMonthdays.contains(0));
  EXPECT_FALSE(digestMonthdays.contains(29));
}

}  // namespace reminder_times_test
}  // namespace sorrelby::NotificationPlanner
