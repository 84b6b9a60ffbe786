// The launcher-entry badge as a program on the bus sees it through QtDBus.

#include "platform/notifications/LauncherEntryBadge.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QVariantMap>

#include "tests/support/DBusSignalRecorder.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/QtEvents.h"

namespace sorrelby {
namespace launcher_entry_badge_test {

TEST(LauncherEntryBadge, SendsEachNewCountAsAnUpdateOfTheDesktopEntry) {
  coreApplication();
  PrivateSessionBus bus;
  const QString address = QString::fromStdString(bus.address());
  QDBusConnection program = QDBusConnection::connectToBus(address, "badge-program");
  QDBusConnection dock = QDBusConnection::connectToBus(address, "badge-dock");
  {
    DBusSignalRecorder watcher(dock, QString(), QString(), LauncherEntryBadge::interfaceName, "Update");
    LauncherEntryBadge badge(program);
    badge.setCount(3);
    badge.setCount(3);
    badge.setCount(0);
    badge.setCount(-2);  // cleared already
    badge.setCount(1234);
    ASSERT_TRUE(processEventsUntil([&] { return watcher.received().size() >= 3; }));

    struct Expected {
      qint64 count;
      bool visible;
    };
    const Expected expected[] = {{3, true}, {0, false}, {1234, true}};
    ASSERT_EQ(watcher.received().size(), 3u);  // the last one came after any repeat would have
    for (std::size_t i = 0; i < 3; ++i) {
      const QDBusMessage& update = watcher.received()[i];
      EXPECT_EQ(update.path(), LauncherEntryBadge::objectPath);
      EXPECT_EQ(update.service(), program.baseService());
      ASSERT_EQ(update.signature(), "sa{sv}");
      EXPECT_EQ(update.arguments()[0].toString(), "application://sorrelby.desktop");
      const QVariantMap properties = qdbus_cast<QVariantMap>(update.arguments()[1].value<QDBusArgument>());
      EXPECT_EQ(properties.size(), 2);
      EXPECT_EQ(properties.value("count").metaType(), QMetaType::fromType<qlonglong>());  // int64 on the bus
      EXPECT_EQ(properties.value("count").toLongLong(), expected[i].count);
      EXPECT_EQ(properties.value("count-visible"), QVariant(expected[i].visible));
    }
  }
  QDBusConnection::disconnectFromBus("badge-program");
  QDBusConnection::disconnectFromBus("badge-dock");
}

TEST(LauncherEntryBadge, WithoutABusSendsNothingAndDoesNotFail) {
  coreApplication();
  QDBusConnection none = QDBusConnection::connectToBus("unix:path=/nonexistent/sorrelby-bus", "badge-nobus");
  LauncherEntryBadge badge(none);
  badge.setCount(2);
  badge.setCount(0);
  QDBusConnection::disconnectFromBus("badge-nobus");
}

}  // namespace launcher_entry_badge_test
}  // namespace sorrelby
