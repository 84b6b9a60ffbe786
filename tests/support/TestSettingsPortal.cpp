#include "tests/support/TestSettingsPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMap>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <stdexcept>

namespace sorrelby {

namespace {

constexpr const char* serviceName = "org.freedesktop.portal.Desktop";
constexpr const char* objectPath = "/org/freedesktop/portal/desktop";
constexpr const char* interfaceName = "org.freedesktop.portal.Settings";

}  // namespace

// QtDBus calls handleMessage on the thread of the object: the main thread.
struct TestSettingsPortal::State : QDBusVirtualObject {
  QString connectionName;
  QDBusConnection bus{QString()};
  QMap<QString, QVariantMap> settings;
  int readAllCalls = 0;

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != interfaceName || message.member() != "ReadAll" || message.signature() != "as") {
      return false;
    }
    ++readAllCalls;
    const QStringList asked = message.arguments().value(0).toStringList();
    QDBusArgument all;
    all.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QVariantMap>());
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
      if (!asked.isEmpty() && !asked.contains(it.key())) continue;
      all.beginMapEntry();
      all << it.key() << it.value();
      all.endMapEntry();
    }
    all.endMap();
    connection.send(message.createReply(QVariant::fromValue(all)));
    return true;
  }
};

TestSettingsPortal::TestSettingsPortal(const std::string& busAddress) : state_(std::make_shared<State>()) {
  static std::atomic<int> counter{0};
  state_->connectionName = QString("sorrelby-test-settings-portal-%1").arg(++counter);
  state_->bus = QDBusConnection::connectToBus(QString::fromStdString(busAddress), state_->connectionName);
  if (!state_->bus.isConnected()) throw std::runtime_error("TestSettingsPortal: no bus at " + busAddress);
  if (!state_->bus.registerVirtualObject(objectPath, state_.get(), QDBusConnection::SingleNode)) {
    throw std::runtime_error("TestSettingsPortal: the object path is taken");
  }
}

TestSettingsPortal::~TestSettingsPortal() {
  state_->bus.unregisterObject(objectPath);
  QDBusConnection::disconnectFromBus(state_->connectionName);
}

void TestSettingsPortal::start() {
  if (!state_->bus.registerService(serviceName)) throw std::runtime_error("TestSettingsPortal: name refused");
}

void TestSettingsPortal::stop() { state_->bus.unregisterService(serviceName); }

void TestSettingsPortal::put(const QString& nameSpace, const QString& key, const QVariant& value) {
  state_->settings[nameSpace][key] = value;
}

void TestSettingsPortal::change(const QString& nameSpace, const QString& key, const QVariant& value) {
  put(nameSpace, key, value);
  QDBusMessage changed = QDBusMessage::createSignal(objectPath, interfaceName, "SettingChanged");
  changed << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
  state_->bus.send(changed);
}

int TestSettingsPortal::readAllCalls() const { return state_->readAllCalls; }

QDBusConnection TestSettingsPortal::connection() const { return state_->bus; }

}  // namespace sorrelby
