// The settings window's strip and the height every tab takes under the screens' limit.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Sorrelby/settings/SettingsTabs.h"

namespace sorrelby {
namespace settings_tabs_test {

using Tab = AppModelTypes::SettingsTab;

TEST(SettingsTabs, StripOrderWithRemindersBeforeProfile) {
  std::vector<Tab> order;
  for (const auto& info : settingsTabs()) order.push_back(info.tab);
  EXPECT_EQ(order, (std::vector<Tab>{Tab::general, Tab::agenda, Tab::calendars, Tab::reminders, Tab::profile,
                                     Tab::backup}));
  EXPECT_EQ(settingsTabInfo(Tab::calendars)->titleKey, "settings.readCalendars");
  EXPECT_EQ(settingsTabInfo(Tab::about), std::nullopt);
}

TEST(SettingsTabs, HeightUnderTheSmallestScreen) {
  struct Case {
    std::vector<double> screens;
    double limit;
    // The heights of the first five tabs of the strip.
    std::vector<double> tabs;
  };
  const double none = std::numeric_limits<double>::max();
  const Case cases[] = {
      {{1000, 700}, 610, {540, 560, 560, 600, 540}},
      {{700, 1000}, 610, {540, 560, 560, 600, 540}},
      {{1000, 600}, 510, {510, 510, 510, 510, 510}},
      {{}, none, {540, 560, 560, 600, 540}},
  };
  for (const Case& c : cases) {
    const double limit = settingsHeightLimit(c.screens);
    EXPECT_EQ(limit, c.limit);
    std::vector<double> heights;
    for (const auto& info : settingsTabs()) {
      if (info.preferredHeight) heights.push_back(settingsTabHeight(*info.preferredHeight, limit));
    }
    EXPECT_EQ(heights, c.tabs) << c.limit;
  }
}

}  // namespace settings_tabs_test
}  // namespace sorrelby
