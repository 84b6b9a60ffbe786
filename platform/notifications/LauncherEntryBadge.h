#pragma once
// The dock badge on a Linux desktop: the launcher-entry signal that docks and
// launchers read (dash-to-dock, Plank, KDE's task manager...), sent on the session bus
// when the count changes: com.canonical.Unity.LauncherEntry.Update(
// "application://sorrelby.desktop", {"count": int64, "count-visible": bool}) from a
// fixed object path. The first count is always sent. Without a session bus it does
// nothing. Main thread only.

#include <QDBusConnection>

#include <cstdint>
#include <optional>

#include "platform/notifications/DockBadge.h"

namespace sorrelby {

class LauncherEntryBadge final : public DockBadge {
 public:
  // The desktop file the program installs.
  static constexpr const char* applicationURI = "application://sorrelby.desktop";
  static constexpr const char* objectPath = "/com/bramwick/sorrelby/LauncherEntry";
  static constexpr const char* interfaceName = "com.canonical.Unity.LauncherEntry";

  explicit LauncherEntryBadge(QDBusConnection bus);

  // Sends count n, visible, for n of 1 or more; count 0, not visible, below that.
  void setCount(std::int64_t count) override;

 private:
  QDBusConnection bus_;
  std::optional<std::int64_t> sent_;  // the count last sent, 0 for a cleared badge
};

}  // namespace sorrelby
