// The network monitor on Qt's network information: the system's backend gives a
// value after start; with no backend to load (in a child process whose plugin
// folder is empty) the network counts as up.

#include "platform/network/QtNetworkMonitor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>
#include <vector>

#include "tests/support/QtEvents.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace qt_network_monitor_test {

TEST(QtNetworkMonitor, TellsTheValueOnTheNextTurn) {
  coreApplication();
  QtNetworkMonitor monitor;
  std::vector<bool> values;
  monitor.start([&](bool satisfied) { values.push_back(satisfied); });
  EXPECT_TRUE(values.empty());  // never inside start
  ASSERT_TRUE(processEventsUntil([&] { return !values.empty(); }));
  EXPECT_TRUE(monitor.backendName().has_value()) << "this machine has network information plugins";
}

TEST(QtNetworkMonitor, DISABLED_CountsTheNetworkUpWithoutABackend) {
  ASSERT_EQ(childRole(), "no backend");
  TempFolder plugins;
  QCoreApplication::setLibraryPaths({QString::fromStdString(plugins.path().string())});
  coreApplication();
  QtNetworkMonitor monitor;
  std::optional<bool> value;
  monitor.start([&](bool satisfied) { value = satisfied; });
  ASSERT_TRUE(processEventsUntil([&] { return value.has_value(); }));
  EXPECT_EQ(value, true);
  EXPECT_EQ(monitor.backendName(), std::nullopt);
}

TEST(QtNetworkMonitor, WithoutABackendTheNetworkCountsAsUp) {
  EXPECT_EQ(runTestInChild("QtNetworkMonitor.DISABLED_CountsTheNetworkUpWithoutABackend", "no backend",
                           {{"QT_PLUGIN_PATH", std::nullopt}}),
            0);
}

}  // namespace qt_network_monitor_test
}  // namespace sorrelby
