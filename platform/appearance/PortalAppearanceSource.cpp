#include "platform/appearance/PortalAppearanceSource.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace sorrelby {
namespace {

// The value inside a D-Bus variant, however many times it was wrapped.
QVariant unwrapped(QVariant value) {
  while (value.metaType() == QMetaType::fromType<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  return value;
}

std::optional<std::uint32_t> uint32Of(const QVariant& value) {
  if (value.metaType() != QMetaType::fromType<uint>()) return std::nullopt;
  return value.toUInt();
}

std::optional<bool> boolOf(const QVariant& value) {
  if (value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
  return value.toBool();
}

std::optional<double> doubleOf(const QVariant& value) {
  if (value.metaType() != QMetaType::fromType<double>()) return std::nullopt;
  return value.toDouble();
}

}  // namespace

PortalAppearanceSource::PortalAppearanceSource(QDBusConnection bus, QObject* parent)
    : PortalAppearanceSource(std::move(bus), Options{}, parent) {}

PortalAppearanceSource::PortalAppearanceSource(QDBusConnection bus, Options options, QObject* parent)
    : AppearanceSource(parent), bus_(std::move(bus)), options_(options) {
  if (!bus_.isConnected()) return;
  // Connected by the portal's name, QtDBus takes the signal from its current owner only.
  // QtDBus finds the slot's argument types by name: the variant's must be known by then.
  qRegisterMetaType<QDBusVariant>();
  bus_.connect(serviceName, objectPath, interfaceName, "SettingChanged", this,
               SLOT(settingChanged(QString, QString, QDBusVariant)));
  ownerWatcher_ = new QDBusServiceWatcher(serviceName, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(ownerWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString&, const QString&, const QString& newOwner) {
            if (!newOwner.isEmpty()) readAll();
          });
  readAll();
}

PortalAppearanceSource::~PortalAppearanceSource() {
  if (bus_.isConnected()) {
    bus_.disconnect(serviceName, objectPath, interfaceName, "SettingChanged", this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)));
  }
}

void PortalAppearanceSource::readAll() {
  QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, "ReadAll");
  call << QStringList{appearanceNamespace, interfaceNamespace};
  auto* watcher = new QDBusPendingCallWatcher(
      bus_.asyncCall(call, static_cast<int>(options_.callTimeout.count())), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, &PortalAppearanceSource::readReply);
}

void PortalAppearanceSource::readReply(QDBusPendingCallWatcher* call) {
  call->deleteLater();
  const QDBusMessage reply = call->reply();
  if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != "a{sa{sv}}") return;
  const auto all = reply.arguments().value(0).value<QDBusArgument>();
  all.beginMap();
  while (!all.atEnd()) {
    QString nameSpace;
    QVariantMap values;
    all.beginMapEntry();
    all >> nameSpace >> values;
    all.endMapEntry();
    for (auto it = values.cbegin(); it != values.cend(); ++it) take(nameSpace, it.key(), it.value());
  }
  all.endMap();
}

void PortalAppearanceSource::settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value) {
  take(nameSpace, key, value.variant());
}

void PortalAppearanceSource::take(const QString& nameSpace, const QString& key, const QVariant& wrapped) {
  const QVariant value = unwrapped(wrapped);
  if (nameSpace == appearanceNamespace) {
    if (key == "color-scheme") {
      const auto scheme = uint32Of(value);
      setColorScheme(scheme && *scheme <= 2 ? std::optional(static_cast<ColorScheme>(*scheme)) : std::nullopt);
    } else if (key == "reduced-motion") {
      setReducedMotionSetting(uint32Of(value));
    }
  } else if (nameSpace == interfaceNamespace) {
    if (key == "enable-animations") {
      setAnimationsEnabled(boolOf(value));
    } else if (key == "text-scaling-factor") {
      setTextScalingFactor(doubleOf(value));
    }
  }
}

}  // namespace sorrelby
