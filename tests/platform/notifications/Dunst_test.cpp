// The freedesktop notification centre against a real notification server, dunst, on a
// private bus and display, with dbus-monitor telling what crossed the bus.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/notifications/FreedesktopNotificationCenter.h"
#include "tests/platform/notifications/NotificationFixture.h"
#include "tests/support/BusMonitor.h"
#include "tests/support/DunstOnPrivateBus.h"

namespace sorrelby::notification_tests {
namespace dunst_test {

using ::testing::ElementsAre;

// Notifications stay on screen until acted on, so that one can be replaced while shown.
constexpr const char* markupConfiguration =
    "[global]\n"
    "markup = full\n"
    "[urgency_normal]\n"
    "timeout = 0\n";

// What the server calls and answers, and its signals.
constexpr const char* notificationsRule = "interface='org.freedesktop.Notifications'";
constexpr const char* answersRule = "type='method_return',sender='org.freedesktop.Notifications'";

// The argument lines of the `nth` message (from 0) whose header holds `header`.
std::string argumentsOf(const std::string& output, const std::string& header, std::size_t nth) {
  std::size_t at = output.find(header);
  for (std::size_t i = 0; i < nth && at != std::string::npos; ++i) at = output.find(header, at + 1);
  if (at == std::string::npos) return {};
  std::size_t begin = output.find('\n', at);
  if (begin == std::string::npos) return {};
  ++begin;
  std::size_t end = begin;
  while (end < output.size() && output[end] == ' ') {
    const std::size_t next = output.find('\n', end);
    end = next == std::string::npos ? output.size() : next + 1;
  }
  return output.substr(begin, end - begin);
}

std::string notifyArguments(std::uint32_t replacesId, const std::string& body) {
  return "   string \"Sorrelby\"\n"
         "   uint32 " +
         std::to_string(replacesId) +
         "\n"
         "   string \"sorrelby\"\n"
         "   string \"Dentist\"\n"
         "   string \"" +
         body +
         "\"\n"
         "   array [\n"
         "      string \"default\"\n"
         "      string \"\"\n"
         "   ]\n"
         "   array [\n"
         "      dict entry(\n"
         "         string \"desktop-entry\"\n"
         "         variant             string \"sorrelby\"\n"
         "      )\n"
         "      dict entry(\n"
         "         string \"urgency\"\n"
         "         variant             byte 1\n"
         "      )\n"
         "   ]\n"
         "   int32 -1\n";
}

class DunstTest : public CenterOnPrivateBus {
 protected:
  CommandResult onBus(std::vector<std::string> argv) {
    return runCommand(argv, {}, environmentWith(bus.variables()));
  }
};

TEST_F(DunstTest, PostsReplacesEscapesAndBringsBackTheClickOfTheServersOwnerOnly) {
  DunstOnPrivateBus dunst(bus, markupConfiguration);
  BusMonitor monitor(bus.address(), {notificationsRule, answersRule});
  start();
  std::vector<NotificationCenter::Response> clicks;
  int completions = 0;
  center->setResponseHandler([&](const NotificationCenter::Response& response, std::function<void()> completion) {
    clicks.push_back(response);
    completion();
    ++completions;
  });
  const JSONObject info{{"fingerprint", JSONValue("2026-01-05T09:05|Dentist|a < b & c|t1")},
                        {"trackerIds", JSONValue(JSONValue::Array{JSONValue("t1")})},
                        {"kind", JSONValue("reminder")}};
  ASSERT_TRUE(addTo(*center, request("r:me:2026-01-05", january(5, 9, 5), "Dentist", "a < b & c", info)));

  clock.advance(5 * 60);
  ASSERT_TRUE(monitor.waitFor("member=Notify"));
  ASSERT_TRUE(monitor.waitFor("   int32 -1\n"));
  EXPECT_EQ(argumentsOf(monitor.output(), "member=Notify", 0), notifyArguments(0, "a &lt; b &amp; c"));

  // The server's second answer is the one to Notify (GetCapabilities came first).
  const auto answer = [&] { return argumentsOf(monitor.output(), "method return", 1); };
  ASSERT_TRUE(processEventsUntil([&] { return answer().rfind("   uint32 ", 0) == 0 && answer().back() == '\n'; }))
      << monitor.output();
  const auto shownId = static_cast<std::uint32_t>(std::stoul(answer().substr(10)));
  ASSERT_TRUE(processEventsUntil([&] { return storedIn(data.path()).empty(); }));

  // The same identifier again while it is shown replaces it.
  ASSERT_TRUE(addTo(*center, request("r:me:2026-01-05", january(5, 9, 6), "Dentist", "a < b & c", info)));
  clock.advance(60);
  ASSERT_TRUE(monitor.waitFor("member=Notify", 2));
  ASSERT_TRUE(monitor.waitFor("   int32 -1\n", 2));
  EXPECT_EQ(argumentsOf(monitor.output(), "member=Notify", 1), notifyArguments(shownId, "a &lt; b &amp; c"));

  // Another connection's ActionInvoked, broadcast and addressed to us, changes nothing.
  const std::string id = "uint32 " + std::to_string(shownId);
  for (const std::vector<std::string>& spoof :
       {std::vector<std::string>{"gdbus", "emit", "--session", "--object-path", "/org/freedesktop/Notifications",
                                 "--signal", "org.freedesktop.Notifications.ActionInvoked", id, "default"},
        std::vector<std::string>{"gdbus", "emit", "--session", "--dest", connection.baseService().toStdString(),
                                 "--object-path", "/org/freedesktop/Notifications", "--signal",
                                 "org.freedesktop.Notifications.ActionInvoked", id, "default"}}) {
    ASSERT_EQ(onBus(spoof).exitCode, 0);
  }
  // What `dunstctl action 0` asks: the default action of the notification on top.
  ASSERT_EQ(onBus({"gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications", "--object-path",
                   "/org/freedesktop/Notifications", "--method", "org.dunstproject.cmd0.NotificationAction", "0"})
                .exitCode,
            0);
  ASSERT_TRUE(processEventsUntil([&] { return !clicks.empty(); }));
  ASSERT_TRUE(monitor.waitFor("member=ActionInvoked", 3));
  ASSERT_EQ(clicks.size(), 1u);  // the two spoofs came before dunst's own
  EXPECT_EQ(clicks[0].identifier, "r:me:2026-01-05");
  EXPECT_EQ(clicks[0].userInfo, info);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(monitor.count("member=Notify"), 2u);
}

TEST_F(DunstTest, WithoutAServerRequestsWaitAndGoOutOnceDunstIsStarted) {
  BusMonitor monitor(bus.address(), {notificationsRule});
  start();
  EXPECT_EQ(statusOf(*center), Status::denied);
  ASSERT_TRUE(addTo(*center, request("r:me:2026-01-05", january(5, 9, 5), "Dentist", "a < b")));
  clock.advance(10 * 60);
  EXPECT_THAT(storedIn(data.path()), ElementsAre("r:me:2026-01-05"));

  DunstOnPrivateBus dunst(bus, "[urgency_normal]\ntimeout = 0\n");  // no markup: the body goes as it is
  ASSERT_TRUE(monitor.waitFor("member=Notify"));
  ASSERT_TRUE(monitor.waitFor("   int32 -1\n"));
  EXPECT_EQ(argumentsOf(monitor.output(), "member=Notify", 0), notifyArguments(0, "a < b"));
  ASSERT_TRUE(processEventsUntil([&] { return storedIn(data.path()).empty(); }));
  EXPECT_EQ(statusOf(*center), Status::authorized);
}

}  // namespace dunst_test
}  // namespace sorrelby::notification_tests
