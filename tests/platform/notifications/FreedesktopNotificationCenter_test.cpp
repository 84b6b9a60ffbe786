// The freedesktop notification centre against a notification server of the tests'
// own on a private bus, on a fake clock: when requests go out and with which
// arguments, replacements, markup, clicks and spoofed clicks, a missing server, and
// failed calls.

#include "platform/notifications/FreedesktopNotificationCenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/notifications/PendingRequestsFile.h"
#include "tests/platform/notifications/NotificationFixture.h"
#include "tests/support/TestNotificationServer.h"

namespace sorrelby::notification_tests {
namespace freedesktop_notification_center_test {

using ::testing::ElementsAre;
using Notification = TestNotificationServer::Notification;

class FreedesktopNotificationCenterTest : public CenterOnPrivateBus {
 protected:
  void startServer(std::vector<std::string> capabilities = {"actions", "body"}) {
    server = std::make_unique<TestNotificationServer>(bus.address(), std::move(capabilities));
    server->start();
  }

  bool waitForNotifications(std::size_t count) {
    return processEventsUntil([&] { return server->notifications().size() >= count; });
  }

  std::vector<std::string> summaries() const {
    std::vector<std::string> texts;
    for (const auto& n : server->notifications()) texts.push_back(n.summary);
    return texts;
  }

  std::unique_ptr<TestNotificationServer> server;
};

TEST_F(FreedesktopNotificationCenterTest, PostsOnceAtTheTriggerMinuteWithTheServersArgumentsThenForgetsIt) {
  startServer();
  start();
  ASSERT_TRUE(addTo(*center, request("r:me:2026-01-05", january(5, 9, 5), "Dentist", "Book it")));

  clock.advance(4 * 60 + 59);  // 09:04:59
  settle();
  EXPECT_TRUE(server->notifications().empty());
  EXPECT_EQ(server->capabilityQueries(), 0);

  clock.advance(1);  // 09:05:00
  ASSERT_TRUE(waitForNotifications(1));
  const Notification& sent = server->notifications()[0];
  EXPECT_EQ(sent.appName, "Sorrelby");
  EXPECT_EQ(sent.replacesId, 0u);
  EXPECT_EQ(sent.appIcon, "sorrelby");
  EXPECT_EQ(sent.summary, "Dentist");
  EXPECT_EQ(sent.body, "Book it");
  EXPECT_THAT(sent.actions, ElementsAre("default", ""));
  EXPECT_EQ(sent.hints, (std::map<std::string, std::string>{{"desktop-entry", "string sorrelby"},
                                                            {"urgency", "byte 1"}}));
  EXPECT_EQ(sent.expireTimeout, -1);

  ASSERT_TRUE(processEventsUntil([&] { return storedIn(data.path()).empty(); }));
  clock.advance(10 * 60);
  settle();
  EXPECT_EQ(server->notifications().size(), 1u);
  // The file agrees: a centre started on the folder has nothing to post.
  center.reset();
  EXPECT_TRUE(storedIn(data.path()).empty());
  start();
  // Without a title, the text's first line is the summary the server shows.
  ASSERT_TRUE(addTo(*center, request("r:me:2026-01-05b", january(5, 9, 5), "", "Time to book\nthe boiler")));
  ASSERT_TRUE(waitForNotifications(2));
  EXPECT_EQ(server->notifications()[1].summary, "Time to book");
  EXPECT_EQ(server->notifications()[1].body, "the boiler");
}

TEST(FreedesktopNotificationTexts, TheSummaryIsTheTitleElseTheTextsFirstLine) {
  using Shown = FreedesktopNotificationCenter::Shown;
  struct Case {
    const char* title;
    const char* body;
    Shown shown;
  };
  const Case cases[] = {
      {"Alex", "Time to book the boiler", {"Alex", "Time to book the boiler"}},
      {"", "Time to book the boiler", {"Time to book the boiler", ""}},
      {"", "3 things to plan\nBoiler, dentist, car", {"3 things to plan", "Boiler, dentist, car"}},
      {" ", "\n  \r\nBoiler\r\nsecond\nthird", {"Boiler", "second\nthird"}},
      {"", "", {"", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FreedesktopNotificationCenter::shown(request("r", january(5, 9, 0), c.title, c.body)), c.shown)
        << c.body;
  }
}

TEST_F(FreedesktopNotificationCenterTest, ATriggerIsTheWallClockOfTheZoneWhenItComes) {
  startServer();
  clock.setNow(utc(5, 7));
  start();
  ASSERT_TRUE(addTo(*center, request("paris", january(5, 9, 5))));
  ASSERT_TRUE(addTo(*center, request("tokyo", january(5, 17, 30))));

  clock.setZone("Europe/Paris");  // 07:00 UTC is 08:00 in Paris
  clock.advance(64 * 60 + 59);    // 09:04:59 in Paris
  settle();
  EXPECT_TRUE(server->notifications().empty());
  clock.advance(1);
  ASSERT_TRUE(waitForNotifications(1));
  EXPECT_EQ(server->notifications()[0].body, "Time to book");

  // 08:05 UTC is 17:05 in Tokyo: the next trigger is 25 minutes away, not 9 hours.
  clock.setZone("Asia/Tokyo");
  clock.advance(24 * 60 + 59);
  settle();
  EXPECT_EQ(server->notifications().size(), 1u);
  clock.advance(1);
  ASSERT_TRUE(waitForNotifications(2));
}

TEST_F(FreedesktopNotificationCenterTest, AJumpOverSeveralTriggersPostsThemInTriggerOrder) {
  startServer();
  start();
  ASSERT_TRUE(addTo(*center, request("late", january(5, 9, 20), "third")));
  ASSERT_TRUE(addTo(*center, request("early", january(5, 9, 5), "first")));
  ASSERT_TRUE(addTo(*center, request("same minute", january(5, 9, 5), "second")));
  ASSERT_TRUE(addTo(*center, request("tomorrow", january(6, 9, 5), "not yet")));

  clock.setNow(utc(5, 9, 30));
  ASSERT_TRUE(waitForNotifications(3));
  settle();
  EXPECT_THAT(summaries(), ElementsAre("first", "second", "third"));
  EXPECT_THAT(storedIn(data.path()), ElementsAre("tomorrow"));
}

TEST_F(FreedesktopNotificationCenterTest, AtStartPostsWhatWasMissedWithinADayAndDropsWhatIsOlder) {
  ASSERT_FALSE(PendingRequestsFile::save(data.path(), {request("3 days ago", january(2, 9, 0), "old"),
                                                        request("2 hours ago", january(5, 7, 0), "recent"),
                                                        request("23:59 ago", january(4, 9, 1), "just in time"),
                                                        request("24:00 ago", january(4, 9, 0), "just too late"),
                                                        request("later", january(5, 18, 0), "later")}));
  startServer();
  start();
  ASSERT_TRUE(waitForNotifications(2));
  settle();
  EXPECT_THAT(summaries(), ElementsAre("just in time", "recent"));
  EXPECT_THAT(storedIn(data.path()), ElementsAre("later"));
}

TEST_F(FreedesktopNotificationCenterTest, AnIdentifierStillShownIsReplacedByItsServerIdUntilTheServerClosesIt) {
  startServer();
  start();
  ASSERT_TRUE(addTo(*center, request("other", january(5, 9, 0), "other")));
  ASSERT_TRUE(addTo(*center, request("x", january(5, 9, 0), "first")));
  ASSERT_TRUE(waitForNotifications(2));
  const std::uint32_t shown = server->notifications()[1].id;

  ASSERT_TRUE(addTo(*center, request("x", january(5, 9, 1), "second")));
  clock.advance(60);
  ASSERT_TRUE(waitForNotifications(3));
  EXPECT_EQ(server->notifications()[2].replacesId, shown);
  EXPECT_EQ(server->notifications()[2].id, shown);

  server->close(shown);
  settle();  // the closing signal reaches the center before the next request
  ASSERT_TRUE(addTo(*center, request("x", january(5, 9, 2), "third")));
  clock.advance(60);
  ASSERT_TRUE(waitForNotifications(4));
  EXPECT_EQ(server->notifications()[3].replacesId, 0u);
}

TEST_F(FreedesktopNotificationCenterTest, EscapesTheBodyForAServerThatReadsMarkupAskingEachServerOnce) {
  struct Case {
    std::vector<std::string> capabilities;
    const char* body;
  };
  const Case cases[] = {
      {{"actions", "body", "body-markup"}, "a &lt; b &amp; c &gt; &lt;i&gt;d&lt;/i&gt;"},
      {{"actions", "body"}, "a < b & c > <i>d</i>"},
  };
  start();
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    if (server) server->stop();
    startServer(c.capabilities);
    settle();  // the centre has seen the new owner of the name
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(addTo(*center, request("n" + std::to_string(round++), january(5, 9, 0), "<b>Title</b> & co",
                                         "a < b & c > <i>d</i>")));
      ASSERT_TRUE(waitForNotifications(static_cast<std::size_t>(i + 1)));
    }
    for (const auto& sent : server->notifications()) {
      EXPECT_EQ(sent.body, c.body);
      EXPECT_EQ(sent.summary, "<b>Title</b> & co");  // the summary is never markup
    }
    EXPECT_EQ(server->capabilityQueries(), 1);
  }
}

TEST_F(FreedesktopNotificationCenterTest, AClickOnANotificationOfThisRunBringsItsIdentifierAndUserInfo) {
  startServer();
  start();
  std::vector<NotificationCenter::Response> clicks;
  center->setResponseHandler([&](const NotificationCenter::Response& response, std::function<void()> completion) {
    clicks.push_back(response);
    completion();
  });
  // Kinds as they were stored, wrong ones included.
  const JSONObject info{{"fingerprint", JSONValue("2026-01-05T09:00|Dentist|Book|t1")},
                        {"trackerIds", JSONValue("not a list")},
                        {"kind", JSONValue(3)}};
  ASSERT_TRUE(addTo(*center, request("clicked", january(5, 9, 0), "Dentist", "Book", info)));
  ASSERT_TRUE(addTo(*center, request("closed", january(5, 9, 0))));
  ASSERT_TRUE(waitForNotifications(2));
  const std::uint32_t clicked = server->notifications()[0].id;
  const std::uint32_t closed = server->notifications()[1].id;
  server->close(closed);

  // Passed over: an id this run did not post, another action, a closed notification,
  // and the same signal from a connection that does not own the server's name.
  server->invokeAction(999);
  server->invokeAction(clicked, "snooze");
  server->invokeAction(closed);
  const QString spooferName("sorrelby-spoofer");
  {
    QDBusConnection spoofer = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), spooferName);
    QDBusMessage spoof = QDBusMessage::createTargetedSignal(connection.baseService(),
                                                            FreedesktopNotificationCenter::objectPath,
                                                            FreedesktopNotificationCenter::interfaceName,
                                                            "ActionInvoked");
    spoof << clicked << QString("default");
    ASSERT_TRUE(spoofer.send(spoof));
    QDBusMessage broadcast = QDBusMessage::createSignal(FreedesktopNotificationCenter::objectPath,
                                                        FreedesktopNotificationCenter::interfaceName, "ActionInvoked");
    broadcast << clicked << QString("default");
    ASSERT_TRUE(spoofer.send(broadcast));
    // Both signals have reached the bus before the server's own below.
    spoofer.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "GetId"));
  }
  QDBusConnection::disconnectFromBus(spooferName);

  server->invokeAction(clicked);
  ASSERT_TRUE(processEventsUntil([&] { return !clicks.empty(); }));
  settle();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].identifier, "clicked");
  EXPECT_EQ(clicks[0].userInfo, info);
}

TEST_F(FreedesktopNotificationCenterTest, WithoutAServerItIsDeniedAndRequestsWaitUntilOneComes) {
  start();
  EXPECT_EQ(statusOf(*center), Status::denied);
  EXPECT_FALSE(grantedBy(*center));
  ASSERT_TRUE(addTo(*center, request("waiting", january(5, 9, 5))));
  ASSERT_TRUE(addTo(*center, request("later", january(5, 18, 0))));
  clock.advance(30 * 60);
  // Reached, it waits for a server, no longer for its trigger: it is not listed, and a
  // plan made since, which no longer holds it, cannot withdraw it.
  EXPECT_THAT(identifiersOf(pendingOf(*center)), ElementsAre("later"));
  center->removePending({"waiting", "later"});
  EXPECT_THAT(storedIn(data.path()), ElementsAre("waiting"));

  startServer();  // told by the bus: no need to wait for the next minute
  ASSERT_TRUE(waitForNotifications(1));
  EXPECT_EQ(statusOf(*center), Status::authorized);
  EXPECT_TRUE(grantedBy(*center));
  ASSERT_TRUE(processEventsUntil([&] { return storedIn(data.path()).empty(); }));
}

TEST_F(FreedesktopNotificationCenterTest, WithoutASessionBusItIsDeniedAndKeepsItsRequests) {
  const QString name("sorrelby-no-bus");
  QDBusConnection none = QDBusConnection::connectToBus("unix:path=" + QString::fromStdString(
                                                                          (data.path() / "no-bus").string()),
                                                       name);
  ASSERT_FALSE(none.isConnected());
  start(none);
  EXPECT_EQ(statusOf(*center), Status::denied);
  EXPECT_FALSE(grantedBy(*center));
  ASSERT_TRUE(addTo(*center, request("kept", january(5, 9, 5))));
  clock.advance(3600);
  EXPECT_THAT(storedIn(data.path()), ElementsAre("kept"));
  center.reset();
  QDBusConnection::disconnectFromBus(name);
}

TEST_F(FreedesktopNotificationCenterTest, ARefusedRequestWaitsForTheNextMinuteAndNoAnswerEndsTheRound) {
  startServer();
  start();
  ASSERT_TRUE(addTo(*center, request("refused", january(5, 9, 5), "refused")));
  ASSERT_TRUE(addTo(*center, request("taken", january(5, 9, 5), "taken")));
  server->failNext(1, "org.freedesktop.DBus.Error.Failed");  // the server's word on one request
  clock.advance(5 * 60);
  ASSERT_TRUE(waitForNotifications(2));
  settle();
  EXPECT_THAT(storedIn(data.path()), ElementsAre("refused"));

  clock.advance(60);
  ASSERT_TRUE(waitForNotifications(3));
  EXPECT_EQ(server->notifications()[2].summary, "refused");
  ASSERT_TRUE(processEventsUntil([&] { return storedIn(data.path()).empty(); }));

  // No answer: the round stops at once, and everything goes out at the next minute.
  ASSERT_TRUE(addTo(*center, request("a", january(5, 9, 7), "a")));
  ASSERT_TRUE(addTo(*center, request("b", january(5, 9, 7), "b")));
  server->failNext(1, "org.freedesktop.DBus.Error.NoReply");
  clock.advance(60);
  ASSERT_TRUE(waitForNotifications(4));
  settle();
  EXPECT_EQ(server->notifications().size(), 4u);
  EXPECT_THAT(storedIn(data.path()), ElementsAre("a", "b"));
  clock.advance(60);
  ASSERT_TRUE(waitForNotifications(6));
  EXPECT_THAT(summaries(), ElementsAre("refused", "taken", "refused", "a", "a", "b"));
}

}  // namespace freedesktop_notification_center_test
}  // namespace sorrelby::notification_tests
