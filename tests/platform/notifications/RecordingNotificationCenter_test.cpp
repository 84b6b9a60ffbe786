// The recording notification centre that the services' tests drive: what it records,
// how it answers, held answers and clicks.

#include "tests/support/RecordingNotificationCenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/FakeClock.h"

namespace sorrelby {
namespace recording_notification_center_test {

using ::testing::ElementsAre;
using Request = NotificationCenter::Request;
using Status = NotificationCenter::AuthorizationStatus;

Request named(std::string identifier, std::string title = "t") {
  Request request;
  request.identifier = std::move(identifier);
  request.title = std::move(title);
  return request;
}

TEST(RecordingNotificationCenter, RecordsCallsKeepsThePendingListAndAnswersAfterTheCall) {
  FakeMainExecutor main;
  RecordingNotificationCenter center(main);
  std::vector<std::string> answers;
  center.authorizationStatus([&](Status status) { answers.push_back(std::string(rawText(status))); });
  center.requestAuthorization([&](bool granted) { answers.push_back(granted ? "granted" : "refused"); });
  center.authorizationStatus([&](Status status) { answers.push_back(std::string(rawText(status))); });
  center.add(named("a"), [&](bool ok) { answers.push_back(ok ? "a accepted" : "a refused"); });
  center.add(named("b"), [&](bool ok) { answers.push_back(ok ? "b accepted" : "b refused"); });
  center.refuseNextAdd();
  center.add(named("c"), [&](bool ok) { answers.push_back(ok ? "c accepted" : "c refused"); });
  center.add(named("a", "again"), [&](bool ok) { answers.push_back(ok ? "a accepted" : "a refused"); });
  center.removePending({"b", "x"});
  center.pendingRequests([&](std::vector<Request> pending) {
    for (const auto& r : pending) answers.push_back("pending " + r.identifier + " " + r.title);
  });
  center.removeAllPending();
  EXPECT_TRUE(answers.empty());  // nothing from inside a call

  main.runPosted();
  EXPECT_THAT(answers, ElementsAre("notDetermined", "granted", "authorized", "a accepted", "b accepted", "c refused",
                                   "a accepted", "pending a again"));
  EXPECT_THAT(center.callTexts(),
              ElementsAre("authorizationStatus", "requestAuthorization", "authorizationStatus", "add a", "add b",
                          "add c", "add a", "removePending b,x", "pendingRequests", "removeAllPending"));
  EXPECT_EQ(center.calls()[6].request, named("a", "again"));
  EXPECT_TRUE(center.pending().empty());
}

TEST(RecordingNotificationCenter, HoldsAnswersUntilReleasedAndCountsTheCompletionsOfClicks) {
  FakeMainExecutor main;
  RecordingNotificationCenter center(main);
  center.setStatus(Status::denied);
  center.answerAuthorizationRequestWith(false, Status::denied);
  center.holdAnswers(true);
  std::vector<std::string> answers;
  center.requestAuthorization([&](bool granted) { answers.push_back(granted ? "granted" : "refused"); });
  center.add(named("a"), [&](bool) { answers.push_back("a"); });
  center.add(named("b"), [&](bool) { answers.push_back("b"); });
  EXPECT_EQ(center.heldAnswers(), 3u);
  main.runPosted();
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(center.releaseNextAnswer());
  ASSERT_TRUE(center.releaseNextAnswer());
  main.runPosted();
  EXPECT_THAT(answers, ElementsAre("refused", "a"));
  center.releaseAllAnswers();
  main.runPosted();
  EXPECT_THAT(answers, ElementsAre("refused", "a", "b"));
  EXPECT_FALSE(center.releaseNextAnswer());

  EXPECT_FALSE(center.click({"a", {}})->handled);  // no handler yet
  std::vector<NotificationCenter::Response> clicks;
  center.setResponseHandler([&](const NotificationCenter::Response& response, std::function<void()> completion) {
    clicks.push_back(response);
    main.post(std::move(completion));
  });
  const JSONObject info{{"kind", JSONValue("digest")}};
  const auto click = center.click({"d:2026-01-05", info});
  EXPECT_TRUE(click->handled);
  EXPECT_EQ(click->completions, 0);
  main.runPosted();
  EXPECT_EQ(click->completions, 1);
  EXPECT_THAT(clicks, ElementsAre(NotificationCenter::Response{"d:2026-01-05", info}));
}

TEST(RecordingNotificationCenter, PendingTextsReadOneTextOfEachRequestAsTheListWasWhenAsked) {
  FakeMainExecutor main;
  RecordingNotificationCenter center(main);
  Request text = named("a");
  text.userInfo = JSONObject{{"fingerprint", JSONValue("2026-01-05T09:00|t|b|x")}, {"kind", JSONValue("reminder")}};
  Request number = named("b");
  number.userInfo = JSONObject{{"fingerprint", JSONValue(3.0)}};
  const Request none = named("c");
  center.setPending({text, number, none});
  std::vector<NotificationCenter::PendingText> answer;
  center.pendingTexts("fingerprint", [&](std::vector<NotificationCenter::PendingText> texts) { answer = texts; });
  center.removeAllPending();
  main.runPosted();
  using Text = NotificationCenter::PendingText;
  EXPECT_THAT(answer, ElementsAre(Text{"a", "2026-01-05T09:00|t|b|x"}, Text{"b", std::nullopt}, Text{"c", std::nullopt}));
  EXPECT_THAT(center.callTexts(), ElementsAre("pendingTexts fingerprint", "removeAllPending"));
}

}  // namespace recording_notification_center_test
}  // namespace sorrelby
