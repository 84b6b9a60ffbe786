#pragma once
// Tells the backup service, at most once per calendar day, that this installation of
// the program is in use. The report carries nothing of the user's: a random counter
// that names the installation for up to 13 months, the platform, the program's
// version and whether the counter is new; it goes out without the session token and
// needs no sign-in. The user switches it off in the general settings, which also
// forgets the counter at once. When to send, and with which counter, is the rule of
// Presence::decision.
//
// The daily check runs when the reporter starts (at launch), each time the program
// becomes active and each time `isEnabled` is set; a day that begins while the
// program stays active waits for the next of those. One report at most is on its
// way: it goes out on a worker and its result comes back to the main thread, where
// it is kept only when it went through, the reporter still exists and reporting is
// still on. A failure writes nothing and shows nothing; the next check tries again.
//
// User defaults:
// | key                | stored as | written |
// |--------------------|-----------|---------|
// | "presence.enabled" | Boolean   | each time `isEnabled` is set; absent reads as on |
// | "presence.counter" | text      | after a report with a new counter went through: a lower-case UUID |
// | "presence.since"   | day text  | with the counter: the day it was first reported |
// | "presence.sentDay" | day text  | after every report that went through |
// Days are CalendarDate texts ("2026-01-05"); one that does not read counts as absent.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <QObject>

#include "core/cloud/HttpTransport.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class AppActivity;
class Clock;
class MainExecutor;
class UserDefaults;
struct Domains;

class PresenceReporter final : public QObject {
  Q_OBJECT
  // Whether reports are sent; mirrors "presence.enabled".
  Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)

 public:
  static constexpr const char* enabledKey = "presence.enabled";
  static constexpr const char* counterKey = "presence.counter";
  static constexpr const char* sinceKey = "presence.since";
  static constexpr const char* sentDayKey = "presence.sentDay";
  // The platform the report names.
  static constexpr const char* platformName = "linux";

  // Sends nothing. `isEnabled` is the Boolean stored under "presence.enabled"; true
  // when nothing is stored there, false when a value of another kind is. Reports go
  // to the address of the `api` host of `domains`, through `session`; a host that
  // forms no such address is a fault of the build, which stops the program. Every
  // reference must outlive the reporter.
  PresenceReporter(UserDefaults& defaults, Clock& clock, MainExecutor& main, std::shared_ptr<HttpTransport> session,
                   const Domains& domains, QObject* parent = nullptr);
  // A report on its way is stopped and waited for; its result is dropped.
  ~PresenceReporter() override;
  PresenceReporter(const PresenceReporter&) = delete;
  PresenceReporter& operator=(const PresenceReporter&) = delete;

  bool isEnabled() const noexcept { return isEnabled_; }
  // Stores the value (telling a change), then in every case writes it under
  // "presence.enabled" and runs the daily check.
  void setEnabled(bool value);

  // Runs the daily check at each activation of the program from now on, and once now.
  void start(AppActivity& activity);
  // The daily check: forgets the counter when reporting is off; otherwise sends the
  // report when one is due, none is on its way and a service is set (the api host is
  // no placeholder).
  void check();
  // Whether a report is on its way.
  bool isSending() const noexcept { return sending_; }

  // The program's short version text, the project's version; the about page shows it too.
  static std::string appVersion();
  // Sends the next reports to the `api` host of `domains` (the user set another
  // backup service), then runs the daily check; a report on its way goes on to the
  // one it started for. A host that forms no address leaves the reporter as it was.
  void setService(const Domains& domains);

  // The address of `apiHost` (Domains::address) when that is an address of a host,
  // an optional port and an optional path, and nothing else (no user, query or
  // fragment); none otherwise.
  static std::optional<std::string> serviceAddress(std::string_view apiHost);

 signals:
  void isEnabledChanged();

 private:
  std::optional<CalendarDate> storedDay(const char* key) const;
  void finish(bool delivered, const std::string& counter, bool newCounter, CalendarDate day);

  bool isEnabled_ = true;
  UserDefaults& defaults_;
  Clock& clock_;
  MainExecutor& main_;
  std::shared_ptr<HttpTransport> session_;
  std::string baseURL_;
  bool hasService_ = false;
  bool sending_ = false;
  std::jthread worker_;  // the last report's; declared last, so stopped and joined first
};

}  // namespace sorrelby
