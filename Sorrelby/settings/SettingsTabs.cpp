#include "Sorrelby/settings/SettingsTabs.h"

#include <algorithm>

#include "Sorrelby/formatting/Localized.h"

namespace sorrelby {

using Tab = AppModelTypes::SettingsTab;

const std::array<SettingsTabInfo, 6>& settingsTabs() {
  static const std::array<SettingsTabInfo, 6> tabs = {{
      {Tab::general, "settings.tabGeneral", "gearshape", 540},
      {Tab::agenda, "settings.tabAgenda", "calendar", 560},
      {Tab::calendars, "settings.readCalendars", "calendar.badge.checkmark", 560},
      {Tab::reminders, "settings.tabReminders", "bell", 600},
      {Tab::profile, "settings.tabProfile", "person.crop.circle", 540},
      {Tab::backup, "settings.tabBackup", "lock.shield", std::nullopt},
  }};
  return tabs;
}

std::optional<SettingsTabInfo> settingsTabInfo(Tab tab) {
  for (const auto& info : settingsTabs()) {
    if (info.tab == tab) return info;
  }
  return std::nullopt;
}

std::string settingsTabTitle(Tab tab) {
  const auto info = settingsTabInfo(tab);
  return info ? localizedString(info->titleKey) : std::string(rawText(tab));
}

double settingsHeightLimit(const std::vector<double>& visibleHeights) {
  if (visibleHeights.empty()) return std::numeric_limits<double>::max();
  return *std::min_element(visibleHeights.begin(), visibleHeights.end()) - settingsScreenMargin;
}

double settingsTabHeight(double preferredHeight, double limit) { return std::min(preferredHeight, limit); }

}  // namespace sorrelby
