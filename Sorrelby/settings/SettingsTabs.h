#pragma once
// The settings window's tabs as its strip shows them, and the size rule every tab
// follows: 520 points wide, and as high as the smaller of its own preferred height
// and the height limit of the screens attached (settingsHeightLimit).

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

struct SettingsTabInfo {
  AppModelTypes::SettingsTab tab;
  // The key of its title in the string tables.
  std::string_view titleKey;
  // The icon beside the title.
  std::string_view symbol;
  // Its preferred height in points; none for a tab that chooses its own (the backup tab).
  std::optional<double> preferredHeight;
};

// The strip, in its order (Reminders before Profile, unlike the enumeration). The
// enumeration's `about` has no tab.
const std::array<SettingsTabInfo, 6>& settingsTabs();
// The tab's row of the strip; none for `about`.
std::optional<SettingsTabInfo> settingsTabInfo(AppModelTypes::SettingsTab tab);
// The tab's title in the program's language (the key itself for a tab without one).
std::string settingsTabTitle(AppModelTypes::SettingsTab tab);

// The width of every tab, in points.
inline constexpr double settingsTabWidth = 520;
// What the screens' visible frames keep free below a tab.
inline constexpr double settingsScreenMargin = 90;

// The tallest a tab may be: the smallest of the screens' visible heights less 90
// points; with no screen at all, the largest finite double (no limit).
double settingsHeightLimit(const std::vector<double>& visibleHeights);
// The height of a tab of that preferred height under the limit.
double settingsTabHeight(double preferredHeight, double limit);

}  // namespace sorrelby
