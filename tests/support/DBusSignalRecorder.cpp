#include "tests/support/DBusSignalRecorder.h"

namespace sorrelby {

DBusSignalRecorder::DBusSignalRecorder(QDBusConnection bus, const QString& service, const QString& path,
                                       const QString& interface, const QString& name) {
  bus.connect(service, path, interface, name, this, SLOT(record(QDBusMessage)));
}

void DBusSignalRecorder::record(const QDBusMessage& message) { received_.push_back(message); }

}  // namespace sorrelby
