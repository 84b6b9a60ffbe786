#pragma once
// A notification server of the tests' own, in this process, on a private bus: it owns
// "org.freedesktop.Notifications" while started, records every Notify with its
// arguments, answers with ids counted from 1 (the replaced id for a replacement of a
// notification still open), and sends the server's signals when the test says so,
// addressed to the client that posted the notification, as real servers do.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDBusConnection>

namespace sorrelby {

class TestNotificationServer {
 public:
  struct Notification {
    std::string sender{};  // the unique name of the client
    std::string appName{};
    std::uint32_t replacesId = 0;
    std::string appIcon{};
    std::string summary{};
    std::string body{};
    std::vector<std::string> actions{};
    // Each hint as "<D-Bus type> <value>": "byte 1", "string sorrelby", "boolean true".
    std::map<std::string, std::string> hints{};
    std::int32_t expireTimeout = 0;
    std::uint32_t id = 0;  // the id answered; 0 when refused or not answered
  };

  // Connects to the bus; the name is taken by start().
  explicit TestNotificationServer(const std::string& busAddress,
                                  std::vector<std::string> capabilities = {"actions", "body"});
  ~TestNotificationServer();
  TestNotificationServer(const TestNotificationServer&) = delete;
  TestNotificationServer& operator=(const TestNotificationServer&) = delete;

  // Takes and gives up the server's name (a blocking call to the bus, test side only).
  void start();
  void stop();

  const std::vector<Notification>& notifications() const;
  int capabilityQueries() const;
  // The next `count` Notify calls are answered with this D-Bus error.
  void failNext(int count, const std::string& errorName);
  // While held, Notify calls get no answer: the caller's timeout ends them.
  void holdAnswers(bool hold);

  // The user clicks the notification (ActionInvoked), or it closes (NotificationClosed).
  void invokeAction(std::uint32_t id, const std::string& key = "default");
  void close(std::uint32_t id, std::uint32_t reason = 2);

  QDBusConnection connection() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace sorrelby
