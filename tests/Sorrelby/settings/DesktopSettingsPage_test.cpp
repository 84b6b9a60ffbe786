// The desktop's notification settings page: the running desktop's own program first,
// else any installed one, else none (and the button is hidden).

#include "Sorrelby/settings/DesktopSettingsPage.h"

#include <gtest/gtest.h>

#include <set>

namespace sorrelby {
namespace desktop_settings_page_test {

using DesktopSettingsPage::Command;

TEST(DesktopSettingsPage, TheNotificationPageOfTheDesktopThatIsInstalled) {
  const Command gnome{"/usr/bin/gnome-control-center", {"notifications"}};
  const Command kde{"/usr/bin/systemsettings", {"kcm_notifications"}};
  struct Case {
    const char* desktop;
    std::set<std::string> installed;
    std::optional<Command> command;
  };
  const Case cases[] = {
      {"GNOME", {"gnome-control-center", "systemsettings"}, gnome},
      {"ubuntu:GNOME", {"gnome-control-center"}, gnome},
      {"KDE", {"gnome-control-center", "systemsettings"}, kde},
      {"kde", {"systemsettings"}, kde},
      {"KDE", {"gnome-control-center"}, gnome},  // the desktop's own is missing: another one
      {"", {"systemsettings"}, kde},
      {"XFCE", {}, std::nullopt},
      {"", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto find = [&c](std::string_view name) -> std::optional<std::string> {
      if (!c.installed.contains(std::string(name))) return std::nullopt;
      return "/usr/bin/" + std::string(name);
    };
    EXPECT_EQ(DesktopSettingsPage::notifications(c.desktop, find), c.command) << c.desktop;
  }
}

}  // namespace desktop_settings_page_test
}  // namespace sorrelby
