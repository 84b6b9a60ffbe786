#include "tests/support/TestNotificationServer.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>

namespace sorrelby {

namespace {

constexpr const char* serviceName = "org.freedesktop.Notifications";
constexpr const char* objectPath = "/org/freedesktop/Notifications";
constexpr const char* interfaceName = "org.freedesktop.Notifications";

std::string hintText(QVariant value) {
  if (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  switch (value.metaType().id()) {
    case QMetaType::UChar:
      return "byte " + std::to_string(value.value<uchar>());
    case QMetaType::Bool:
      return std::string("boolean ") + (value.toBool() ? "true" : "false");
    case QMetaType::QString:
      return "string " + value.toString().toStdString();
    case QMetaType::Int:
      return "int32 " + std::to_string(value.toInt());
    default:
      return std::string("other ") + value.metaType().name();
  }
}

}  // namespace

// QtDBus calls handleMessage on the thread of the object: the main thread.
struct TestNotificationServer::State : QDBusVirtualObject {
  QString connectionName;
  QDBusConnection bus{QString()};
  std::vector<std::string> capabilities;
  std::vector<Notification> notifications;
  std::set<std::uint32_t> open;
  std::uint32_t nextId = 1;
  int capabilityQueries = 0;
  int failures = 0;
  std::string failureName;
  bool hold = false;

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != interfaceName) return false;
    const QString member = message.member();
    if (member == "GetCapabilities") {
      ++capabilityQueries;
      QStringList list;
      for (const auto& capability : capabilities) list << QString::fromStdString(capability);
      connection.send(message.createReply(QVariant(list)));
      return true;
    }
    if (member == "GetServerInformation") {
      connection.send(message.createReply(QVariantList{"test", "sorrelby-tests", "1", "1.2"}));
      return true;
    }
    if (member == "CloseNotification") {
      const auto id = message.arguments().value(0).toUInt();
      connection.send(message.createReply());
      closeNotification(id, 3);
      return true;
    }
    if (member != "Notify" || message.signature() != "susssasa{sv}i") return false;
    const QVariantList arguments = message.arguments();
    Notification notification;
    notification.sender = message.service().toStdString();
    notification.appName = arguments[0].toString().toStdString();
    notification.replacesId = arguments[1].toUInt();
    notification.appIcon = arguments[2].toString().toStdString();
    notification.summary = arguments[3].toString().toStdString();
    notification.body = arguments[4].toString().toStdString();
    for (const QString& action : arguments[5].toStringList()) notification.actions.push_back(action.toStdString());
    const QVariantMap hints = qdbus_cast<QVariantMap>(arguments[6].value<QDBusArgument>());
    for (auto it = hints.begin(); it != hints.end(); ++it) {
      notification.hints[it.key().toStdString()] = hintText(it.value());
    }
    notification.expireTimeout = arguments[7].toInt();
    if (hold) {
      notifications.push_back(notification);
      return true;  // no answer
    }
    if (failures > 0) {
      --failures;
      notifications.push_back(notification);
      connection.send(message.createErrorReply(QString::fromStdString(failureName), "refused by the test"));
      return true;
    }
    notification.id = open.count(notification.replacesId) > 0 ? notification.replacesId : nextId++;
    open.insert(notification.id);
    notifications.push_back(notification);
    connection.send(message.createReply(QVariant::fromValue(notification.id)));
    return true;
  }

  void closeNotification(std::uint32_t id, std::uint32_t reason) {
    const auto found = std::find_if(notifications.rbegin(), notifications.rend(),
                                    [id](const Notification& n) { return n.id == id; });
    if (open.erase(id) == 0 || found == notifications.rend()) return;
    QDBusMessage closed =
        QDBusMessage::createTargetedSignal(QString::fromStdString(found->sender), objectPath, interfaceName,
                                           "NotificationClosed");
    closed << id << reason;
    bus.send(closed);
  }
};

TestNotificationServer::TestNotificationServer(const std::string& busAddress, std::vector<std::string> capabilities)
    : state_(std::make_shared<State>()) {
  static std::atomic<int> counter{0};
  state_->connectionName = QString("sorrelby-test-notification-server-%1").arg(++counter);
  state_->bus = QDBusConnection::connectToBus(QString::fromStdString(busAddress), state_->connectionName);
  if (!state_->bus.isConnected()) throw std::runtime_error("TestNotificationServer: no bus at " + busAddress);
  state_->capabilities = std::move(capabilities);
  if (!state_->bus.registerVirtualObject(objectPath, state_.get(), QDBusConnection::SingleNode)) {
    throw std::runtime_error("TestNotificationServer: the object path is taken");
  }
}

TestNotificationServer::~TestNotificationServer() {
  state_->bus.unregisterObject(objectPath);
  QDBusConnection::disconnectFromBus(state_->connectionName);
}

void TestNotificationServer::start() {
  if (!state_->bus.registerService(serviceName)) throw std::runtime_error("TestNotificationServer: name refused");
}

void TestNotificationServer::stop() { state_->bus.unregisterService(serviceName); }

const std::vector<TestNotificationServer::Notification>& TestNotificationServer::notifications() const {
  return state_->notifications;
}

int TestNotificationServer::capabilityQueries() const { return state_->capabilityQueries; }

void TestNotificationServer::failNext(int count, const std::string& errorName) {
  state_->failures = count;
  state_->failureName = errorName;
}

void TestNotificationServer::holdAnswers(bool hold) { state_->hold = hold; }

void TestNotificationServer::invokeAction(std::uint32_t id, const std::string& key) {
  const auto& all = state_->notifications;
  const auto found =
      std::find_if(all.rbegin(), all.rend(), [id](const Notification& n) { return n.id == id; });
  const QString destination = found != all.rend() ? QString::fromStdString(found->sender) : QString();
  QDBusMessage action = destination.isEmpty()
                            ? QDBusMessage::createSignal(objectPath, interfaceName, "ActionInvoked")
                            : QDBusMessage::createTargetedSignal(destination, objectPath, interfaceName,
                                                                 "ActionInvoked");
  action << id << QString::fromStdString(key);
  state_->bus.send(action);
}

void TestNotificationServer::close(std::uint32_t id, std::uint32_t reason) { state_->closeNotification(id, reason); }

QDBusConnection TestNotificationServer::connection() const { return state_->bus; }

}  // namespace sorrelby
