#pragma once
// The desktop's appearance settings as the freedesktop settings portal gives them
// ("org.freedesktop.portal.Settings" of "org.freedesktop.portal.Desktop" on the
// session bus):
// - "org.freedesktop.appearance" "color-scheme" (uint32: 0 no preference, 1 dark,
//   2 light) and "reduced-motion" (uint32: 0 no preference, 1 reduce);
// - "org.gnome.desktop.interface" "enable-animations" (boolean) and
//   "text-scaling-factor" (double), which GNOME's portal passes on.
// One asynchronous ReadAll of the two namespaces at construction, and again each time
// the portal's name gets a new owner; SettingChanged from the portal's owner is
// followed from then on. A value of another D-Bus type than the one above, or a
// number outside its range, counts as no answer; a failed call changes nothing. No
// call blocks. Create it on the main thread, once a QCoreApplication exists.

#include <QDBusConnection>
#include <QDBusVariant>
#include <QString>

#include <chrono>

#include "platform/appearance/AppearanceSource.h"

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;
class QVariant;

namespace sorrelby {

class PortalAppearanceSource final : public AppearanceSource {
  Q_OBJECT

 public:
  static constexpr const char* serviceName = "org.freedesktop.portal.Desktop";
  static constexpr const char* objectPath = "/org/freedesktop/portal/desktop";
  static constexpr const char* interfaceName = "org.freedesktop.portal.Settings";
  static constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
  static constexpr const char* interfaceNamespace = "org.gnome.desktop.interface";

  struct Options {
    // How long the portal may take to answer a read.
    std::chrono::milliseconds callTimeout{5'000};
  };

  explicit PortalAppearanceSource(QDBusConnection bus, QObject* parent = nullptr);
  PortalAppearanceSource(QDBusConnection bus, Options options, QObject* parent = nullptr);
  ~PortalAppearanceSource() override;

 private Q_SLOTS:
  void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

 private:
  void readAll();
  void readReply(QDBusPendingCallWatcher* call);
  void take(const QString& nameSpace, const QString& key, const QVariant& value);

  QDBusConnection bus_;
  Options options_;
  QDBusServiceWatcher* ownerWatcher_ = nullptr;
};

}  // namespace sorrelby
