#pragma once
// The desktop's own settings pages that the settings tabs send the user to, where the
// desktop has them: the notification settings of GNOME ("gnome-control-center
// notifications") or of KDE Plasma ("systemsettings kcm_notifications"). The program
// is looked for on PATH; the desktop named by XDG_CURRENT_DESKTOP comes first. None
// where neither is installed: the button to the page is then hidden.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby::DesktopSettingsPage {

// A program and its arguments.
struct Command {
  std::string program;
  std::vector<std::string> arguments;
  friend bool operator==(const Command&, const Command&) = default;
};

// The full path of an executable on PATH, or nothing.
using FindExecutable = std::function<std::optional<std::string>(std::string_view name)>;

// The command that opens the notification settings. `currentDesktop` is
// XDG_CURRENT_DESKTOP ("GNOME", "ubuntu:GNOME", "KDE"...), possibly empty.
std::optional<Command> notifications(std::string_view currentDesktop, const FindExecutable& find);
// The same over this process's environment and PATH.
std::optional<Command> notifications();
// Starts the command, detached from the program; false when it could not start.
bool open(const Command& command);

}  // namespace sorrelby::DesktopSettingsPage
