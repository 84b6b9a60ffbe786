#pragma once
// A desktop settings portal of the tests' own, in this process, on a private bus: it
// owns "org.freedesktop.portal.Desktop" while started, answers ReadAll for the
// namespaces asked from the settings the test gives (each value sent with the D-Bus
// type of its QVariant: uint for "u", bool for "b"...), and sends SettingChanged to
// every listener when the test changes one.

#include <QDBusConnection>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>

namespace sorrelby {

class TestSettingsPortal {
 public:
  // Connects to the bus; the name is taken by start().
  explicit TestSettingsPortal(const std::string& busAddress);
  ~TestSettingsPortal();
  TestSettingsPortal(const TestSettingsPortal&) = delete;
  TestSettingsPortal& operator=(const TestSettingsPortal&) = delete;

  // Takes and gives up the portal's name (blocking calls to the bus, test side only).
  void start();
  void stop();

  // Sets a value for the next ReadAll, without a signal.
  void put(const QString& nameSpace, const QString& key, const QVariant& value);
  // Sets a value and sends SettingChanged for it.
  void change(const QString& nameSpace, const QString& key, const QVariant& value);
  int readAllCalls() const;
  QDBusConnection connection() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace sorrelby
