#pragma once
// Records the D-Bus signals of one interface and name as QtDBus delivers them to a
// program, in order, while the recorder lives.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <vector>

namespace sorrelby {

class DBusSignalRecorder : public QObject {
  Q_OBJECT

 public:
  // Any sender and path when `service` and `path` are empty.
  DBusSignalRecorder(QDBusConnection bus, const QString& service, const QString& path, const QString& interface,
                     const QString& name);

  const std::vector<QDBusMessage>& received() const { return received_; }

 public Q_SLOTS:
  void record(const QDBusMessage& message);

 private:
  std::vector<QDBusMessage> received_;
};

}  // namespace sorrelby
