// The notification service over a recording centre: the permission, the reconcile
// of the plan with the pending requests, the posted request and the clicks.

#include <gtest/gtest.h>

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Sorrelby/services/NotificationService.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingNotificationCenter.h"

namespace sorrelby {
namespace notification_service_test {

using NotificationPlanner::Kind;
using NotificationPlanner::Request;
using Texts = NotificationService::Texts;

const CalendarDate day = CalendarDate::fromYearMonthDay(2026, 1, 6);

Request planned(std::string key, std::int64_t minutes = 9 * 60 + 30, std::vector<std::string> trackers = {"t1"},
                std::optional<std::string> profile = std::string("contact-a"), Kind kind = Kind::reminder) {
  Request request;
  request.key = std::move(key);
  request.fireAt = LocalDateTime(day, minutes);
  request.kind = kind;
  request.profileId = std::move(profile);
  request.trackerIds = std::move(trackers);
  request.message.key = "notif.do.gentle";
  return request;
}

// Title "T:<key>", body "B:<key>"; a test may change either.
struct Words {
  std::map<std::string, Texts> overrides;
  NotificationService::TextProvider provider() {
    return [this](const Request& request) {
      if (const auto found = overrides.find(request.key); found != overrides.end()) return found->second;
      return Texts{.title = "T:" + request.key, .body = "B:" + request.key};
    };
  }
};

class NotificationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { center.clearCalls(); }  // the service's taking of the clicks

  // Reconciles and runs the centre's answers to the end; true when done was called.
  bool reconcile(std::vector<Request> requests, std::stop_token stop = {}) {
    bool done = false;
    service.reconcile(std::move(requests), words.provider(), std::move(stop), [&] { done = true; });
    main.runPosted();
    return done;
  }
  // The pending list as if an earlier reconcile had posted these requests.
  void pendingAsPosted(const std::vector<Request>& requests) {
    std::vector<NotificationCenter::Request> pending;
    const auto provider = words.provider();
    for (const Request& request : requests) pending.push_back(NotificationService::systemRequest(request, provider(request)));
    center.setPending(std::move(pending));
    center.clearCalls();
  }

  FakeMainExecutor main;
  RecordingNotificationCenter center{main};
  NotificationService service{center, main};
  Words words;
};

TEST_F(NotificationServiceTest, APlanEqualToThePendingSetAddsNothingAndRemovesWithAnEmptyList) {
  const std::vector<Request> plan = {planned("r:a:1"), planned("d:1", 600, {"t1", "t2"}, std::nullopt, Kind::digest)};
  pendingAsPosted(plan);
  EXPECT_TRUE(reconcile(plan));
  EXPECT_EQ(center.callTexts(), (std::vector<std::string>{"pendingTexts fingerprint", "removePending "}));
}

TEST_F(NotificationServiceTest, WhatChangesTheFingerprintIsAddedAgainAndKindOrThreadAloneIsLeft) {
  struct Case {
    const char* name;
    std::function<void(Request&, Words&)> change;
    bool readded;
  };
  const std::vector<Case> cases = {
      {"title", [](Request& r, Words& w) { w.overrides[r.key] = {.title = "Other", .body = "B:" + r.key}; }, true},
      {"body", [](Request& r, Words& w) { w.overrides[r.key] = {.title = "T:" + r.key, .body = "Other"}; }, true},
      {"time", [](Request& r, Words&) { r.fireAt = LocalDateTime(day, 10 * 60); }, true},
      {"trackers", [](Request& r, Words&) { r.trackerIds = {"t1"}; }, true},
      {"tracker order", [](Request& r, Words&) { r.trackerIds = {"t9", "t1"}; }, true},
      {"tracker added", [](Request& r, Words&) { r.trackerIds.push_back("t3"); }, true},
      {"id extended", [](Request& r, Words&) { r.trackerIds.back() += "0"; }, true},
      {"kind", [](Request& r, Words&) { r.kind = Kind::needsInput; }, false},
      {"thread", [](Request& r, Words&) { r.profileId = "contact-b"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    words.overrides.clear();
    const Request before = planned("r:a:1", 9 * 60 + 30, {"t1", "t9"});
    pendingAsPosted({before});
    Request after = before;
    c.change(after, words);
    EXPECT_TRUE(reconcile({after}));
    const std::vector<std::string> expected =
        c.readded ? std::vector<std::string>{"pendingTexts fingerprint", "removePending ", "add r:a:1"}
                  : std::vector<std::string>{"pendingTexts fingerprint", "removePending "};
    EXPECT_EQ(center.callTexts(), expected);
    ASSERT_EQ(center.pending().size(), 1u);  // replaced under its key, never doubled
  }
}

TEST_F(NotificationServiceTest, APendingRequestWithoutATextFingerprintIsAddedAgain) {
  for (const JSONValue& stored : {JSONValue(), JSONValue(std::int64_t{12})}) {
    const Request request = planned("r:a:1");
    NotificationCenter::Request pending = NotificationService::systemRequest(request, words.provider()(request));
    JSONObject info;
    if (!stored.isNull()) info.set("fingerprint", stored);
    pending.userInfo = info;
    center.setPending({pending});
    center.clearCalls();
    EXPECT_TRUE(reconcile({request}));
    EXPECT_EQ(center.callTexts(), (std::vector<std::string>{"pendingTexts fingerprint", "removePending ", "add r:a:1"}));
  }
}

TEST_F(NotificationServiceTest, StaleRequestsGoInOneCallAndTheFirstOfTwoEqualIdentifiersIsKept) {
  const Request kept = planned("r:a:1");
  std::vector<NotificationCenter::Request> pending = {
      NotificationService::systemRequest(kept, words.provider()(kept)),
      NotificationService::systemRequest(planned("g:1"), {.title = std::nullopt, .body = "x"}),
      NotificationService::systemRequest(planned("n:t2:1"), {.title = std::nullopt, .body = "y"}),
  };
  // A second entry of the planned key with another fingerprint: the first decides.
  pending.push_back(NotificationService::systemRequest(kept, {.title = "old", .body = "old"}));
  center.setPending(pending);
  center.clearCalls();
  EXPECT_TRUE(reconcile({kept}));
  EXPECT_EQ(center.callTexts(), (std::vector<std::string>{"pendingTexts fingerprint", "removePending g:1,n:t2:1"}));

  // An empty plan withdraws everything and adds nothing.
  center.clearCalls();
  EXPECT_TRUE(reconcile({}));
  ASSERT_EQ(center.calls().size(), 2u);
  EXPECT_EQ(center.calls()[1].identifiers, std::vector<std::string>{"r:a:1"});
  EXPECT_TRUE(center.pending().empty());
}

TEST_F(NotificationServiceTest, ThePostedRequest) {
  words.overrides["d:1"] = {.title = std::nullopt, .body = "Digest"};
  const Request digest = planned("d:1", 9 * 60 + 5, {"t1", "t2"}, std::nullopt, Kind::digest);
  const Request midnight = planned("r:a:1", 0, {"t3"}, std::string("contact-a"), Kind::needsInput);
  EXPECT_TRUE(reconcile({digest, midnight}));
  ASSERT_EQ(center.pending().size(), 2u);

  const NotificationCenter::Request& first = center.pending()[0];
  EXPECT_EQ(first.identifier, "d:1");
  EXPECT_EQ(first.title, "");
  EXPECT_EQ(first.body, "Digest");
  EXPECT_EQ(first.threadIdentifier, "all");
  EXPECT_TRUE(first.defaultSound);
  EXPECT_EQ(first.trigger, (NotificationCenter::Trigger{2026, 1, 6, 9, 5}));
  EXPECT_EQ(first.userInfo.find("fingerprint")->asString(), "2026-01-06T09:05||Digest|t1,t2");
  EXPECT_EQ(first.userInfo.find("kind")->asString(), "digest");
  ASSERT_TRUE(first.userInfo.find("trackerIds")->isArray());
  EXPECT_EQ(first.userInfo.find("trackerIds")->asArray().size(), 2u);

  const NotificationCenter::Request& second = center.pending()[1];
  EXPECT_EQ(second.threadIdentifier, "contact-a");
  EXPECT_EQ(second.trigger, (NotificationCenter::Trigger{2026, 1, 6, 0, 0}));
  EXPECT_EQ(second.userInfo.find("kind")->asString(), "needs_input");
  EXPECT_EQ(second.userInfo.find("fingerprint")->asString(), "2026-01-06T00:00|T:r:a:1|B:r:a:1|t3");
}

TEST_F(NotificationServiceTest, AStopBetweenTwoHeldAdditionsKeepsTheFirstAndAddsNoMore) {
  std::stop_source stop;
  center.holdAnswers(true);
  bool done = false;
  service.reconcile({planned("a:1"), planned("a:2"), planned("a:3")}, words.provider(), stop.get_token(),
                    [&] { done = true; });
  center.releaseNextAnswer();  // the pending list
  main.runPosted();
  EXPECT_EQ(center.callTexts().back(), "add a:1");
  stop.request_stop();
  center.releaseAllAnswers();
  main.runPosted();
  EXPECT_TRUE(done);
  EXPECT_EQ(center.callTexts(), (std::vector<std::string>{"pendingTexts fingerprint", "removePending ", "add a:1"}));
}

TEST_F(NotificationServiceTest, ARefusedAdditionIsPassedOver) {
  center.refuseNextAdd();
  EXPECT_TRUE(reconcile({planned("a:1"), planned("a:2")}));
  EXPECT_EQ(center.callTexts(),
            (std::vector<std::string>{"pendingTexts fingerprint", "removePending ", "add a:1", "add a:2"}));
  ASSERT_EQ(center.pending().size(), 1u);
  EXPECT_EQ(center.pending()[0].identifier, "a:2");
}

TEST_F(NotificationServiceTest, ThePermissionAsTheServiceCountsIt) {
  using Status = NotificationCenter::AuthorizationStatus;
  using Authorization = NotificationService::Authorization;
  const std::vector<std::pair<Status, Authorization>> table = {
      {Status::notDetermined, Authorization::notDetermined}, {Status::denied, Authorization::denied},
      {Status::authorized, Authorization::granted},          {Status::provisional, Authorization::granted},
      {Status::ephemeral, Authorization::granted},
  };
  EXPECT_EQ(service.authorization(), Authorization::notDetermined);
  for (const auto& [status, expected] : table) {
    SCOPED_TRACE(std::string(rawText(status)));
    center.setStatus(status);
    std::optional<Authorization> answered;
    service.refreshAuthorization([&](Authorization a) { answered = a; });
    EXPECT_FALSE(answered) << "answered inside the call";
    main.runPosted();
    EXPECT_EQ(answered, expected);
    EXPECT_EQ(service.authorization(), expected);
  }
}

TEST_F(NotificationServiceTest, ClicksGiveTheTrackerIdsAndAKnownKindThenComplete) {
  struct Seen {
    std::vector<std::string> ids;
    std::optional<Kind> kind;
  };
  std::vector<Seen> seen;
  service.setOnOpen([&](const std::vector<std::string>& ids, std::optional<Kind> kind) { seen.push_back({ids, kind}); });

  JSONObject known;
  known.set("trackerIds", JSONValue(JSONValue::Array{JSONValue("t1")}));
  known.set("kind", "needs_input");
  JSONObject unknown;
  unknown.set("kind", "later");
  const auto first = center.click({.identifier = "n:t1:1", .userInfo = known});
  const auto second = center.click({.identifier = "x", .userInfo = unknown});
  EXPECT_TRUE(seen.empty()) << "handled on a later turn";
  main.runPosted();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].ids, std::vector<std::string>{"t1"});
  EXPECT_EQ(seen[0].kind, Kind::needsInput);
  EXPECT_TRUE(seen[1].ids.empty());
  EXPECT_EQ(seen[1].kind, std::nullopt);
  EXPECT_EQ(first->completions, 1);
  EXPECT_EQ(second->completions, 1);
}

}  // namespace notification_service_test
}  // namespace sorrelby
