#pragma once
// What the tests of the notification centre share: a private bus with a connection
// for the centre, a data folder, a fake clock in January 2026, requests, and the
// centre's answers waited for through Qt's event loop.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/FreedesktopNotificationCenter.h"
#include "platform/notifications/PendingRequestsFile.h"
#include "platform/time/QtMainExecutor.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/QtEvents.h"
#include "tests/support/TempFolder.h"

namespace sorrelby::notification_tests {

using Request = NotificationCenter::Request;
using Trigger = NotificationCenter::Trigger;
using Status = NotificationCenter::AuthorizationStatus;

// 2026-01-<day> <hour>:<minute> UTC.
inline Instant utc(int day, int hour, int minute = 0) {
  return Instant::fromSeconds(1'767'225'600.0 + (day - 1) * 86400.0 + hour * 3600.0 + minute * 60.0);
}

// A trigger in January 2026.
inline Trigger january(int day, int hour, int minute) { return Trigger{2026, 1, day, hour, minute}; }

inline Request request(std::string identifier, Trigger trigger, std::string title = "Dentist",
                       std::string body = "Time to book", JSONObject userInfo = {}) {
  Request made;
  made.identifier = identifier;
  made.title = std::move(title);
  made.body = std::move(body);
  made.threadIdentifier = "all";
  made.userInfo = userInfo.empty() ? JSONObject{{"fingerprint", JSONValue(identifier)}} : std::move(userInfo);
  made.trigger = trigger;
  return made;
}

inline std::vector<std::string> identifiersOf(const std::vector<Request>& requests) {
  std::vector<std::string> identifiers;
  for (const auto& r : requests) identifiers.push_back(r.identifier);
  return identifiers;
}

// The pending list; asked beside it, the lighter list of identifiers and fingerprints
// must read the same requests.
inline std::vector<Request> pendingOf(NotificationCenter& center) {
  std::optional<std::vector<Request>> answer;
  std::optional<std::vector<NotificationCenter::PendingText>> texts;
  center.pendingRequests([&](std::vector<Request> requests) { answer = std::move(requests); });
  center.pendingTexts("fingerprint", [&](std::vector<NotificationCenter::PendingText> read) { texts = std::move(read); });
  EXPECT_TRUE(processEventsUntil([&] { return answer.has_value() && texts.has_value(); }));
  std::vector<NotificationCenter::PendingText> expected;
  for (const Request& request : answer.value_or(std::vector<Request>{})) {
    expected.push_back(NotificationCenter::PendingText::of(request, "fingerprint"));
  }
  EXPECT_EQ(texts.value_or(std::vector<NotificationCenter::PendingText>{}), expected);
  return answer.value_or(std::vector<Request>{});
}

// The identifiers the centre keeps in the data folder: those waiting for their
// trigger and those reached but not yet taken by a server, which it no longer lists.
inline std::vector<std::string> storedIn(const std::filesystem::path& folder) {
  return identifiersOf(PendingRequestsFile::load(folder, Instant::fromSeconds(0)).requests);
}

inline bool addTo(NotificationCenter& center, Request made) {
  std::optional<bool> answer;
  center.add(std::move(made), [&](bool accepted) { answer = accepted; });
  EXPECT_TRUE(processEventsUntil([&] { return answer.has_value(); }));
  return answer.value_or(false);
}

inline Status statusOf(NotificationCenter& center) {
  std::optional<Status> answer;
  center.authorizationStatus([&](Status status) { answer = status; });
  EXPECT_TRUE(processEventsUntil([&] { return answer.has_value(); }));
  return answer.value_or(Status::notDetermined);
}

inline bool grantedBy(NotificationCenter& center) {
  std::optional<bool> answer;
  center.requestAuthorization([&](bool granted) { answer = granted; });
  EXPECT_TRUE(processEventsUntil([&] { return answer.has_value(); }));
  return answer.value_or(false);
}

// A bus, the centre's own connection to it, a data folder and a clock (2026-01-05
// 09:00 UTC); the centre is made by start().
class CenterOnPrivateBus : public ::testing::Test {
 protected:
  CenterOnPrivateBus() {
    coreApplication();
    static int count = 0;
    connectionName_ = QString("sorrelby-centre-%1").arg(++count);
    connection = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), connectionName_);
  }
  ~CenterOnPrivateBus() override {
    center.reset();
    QDBusConnection::disconnectFromBus(connectionName_);
  }

  void start(QDBusConnection on) {
    center = std::make_unique<FreedesktopNotificationCenter>(on, data.path(), clock, main);
  }
  void start() { start(connection); }

  // Waits until the server has handled everything the centre sent it before this
  // call: a server handles the messages of one connection in the order they were sent.
  void settle() {
    QDBusMessage question = QDBusMessage::createMethodCall(
        FreedesktopNotificationCenter::serviceName, FreedesktopNotificationCenter::objectPath,
        FreedesktopNotificationCenter::interfaceName, "GetServerInformation");
    // The answer comes through the event loop after the signals that came before it.
    QDBusPendingCallWatcher watcher(connection.asyncCall(question));
    bool answered = false;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&] { answered = true; });
    EXPECT_TRUE(processEventsUntil([&] { return answered; }));
  }

  PrivateSessionBus bus;
  TempFolder data;
  FakeClock clock{utc(5, 9), "UTC"};
  QtMainExecutor main;
  QDBusConnection connection{QString()};
  std::unique_ptr<FreedesktopNotificationCenter> center;

 private:
  QString connectionName_;
};

}  // namespace sorrelby::notification_tests
