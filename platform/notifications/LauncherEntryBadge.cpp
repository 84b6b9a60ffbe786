#include "platform/notifications/LauncherEntryBadge.h"

#include <QDBusMessage>
#include <QVariantMap>

#include <algorithm>
#include <utility>

namespace sorrelby {

LauncherEntryBadge::LauncherEntryBadge(QDBusConnection bus) : bus_(std::move(bus)) {}

void LauncherEntryBadge::setCount(std::int64_t count) {
  const std::int64_t shown = std::max<std::int64_t>(count, 0);
  if (sent_ == shown || !bus_.isConnected()) return;
  QDBusMessage update = QDBusMessage::createSignal(objectPath, interfaceName, "Update");
  QVariantMap properties;
  properties.insert("count", QVariant::fromValue(static_cast<qint64>(shown)));
  properties.insert("count-visible", shown > 0);
  update << QString(applicationURI) << properties;
  if (bus_.send(update)) sent_ = shown;
}

}  // namespace sorrelby
