// Sharing a thing: for whom its card says it is, the message sent with a link, the
// share through the sync driver with its failures, the list of recipients, and the
// labels the driver puts on a card. Texts through a string table that echoes key and
// arguments.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/sharing/SharePass.h"
#include "core/values/JSONValue.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/model/SharingFixtures.h"

namespace sorrelby {
namespace sharing_test {

Tracker thingFor(std::optional<std::string> contactId, std::optional<std::string> groupId,
                 std::string title = "Vaccine") {
  Tracker tracker = sampleThing("t-shared");
  tracker.title = std::move(title);
  tracker.contactId = std::move(contactId);
  tracker.groupId = std::move(groupId);
  return tracker;
}

struct ShareAnswer {
  std::optional<SharedLink> link;
  std::exception_ptr error;
  int calls = 0;
};

class SharingTest : public ::testing::Test {
 protected:
  SharingTest() {
    model.setState(contactsBook());
  }

  // Shares and runs the main queue until the answer came back (from a worker when
  // backup is on).
  ShareAnswer share(std::string_view recipient, const std::string& name, AppModel* on = nullptr) {
    ShareAnswer answer;
    (on != nullptr ? *on : model).share("t-shared", recipient, name, [&answer](std::optional<SharedLink> link, std::exception_ptr error) {
      answer.link = std::move(link);
      answer.error = error;
      ++answer.calls;
    });
    EXPECT_EQ(answer.calls, 0) << "answered from inside the call";
    while (answer.calls == 0 && world.main.waitForPosted()) world.main.runPosted();
    EXPECT_EQ(answer.calls, 1);
    return answer;
  }

  MainBundleScope strings{echoBundle()};
  LocaleScope locale{"en_GB"};
  ModelWorld world;
  AppModel& model = world.start();
};

TEST_F(SharingTest, ForWhomAndTheMessage) {
  struct Case {
    const char* label;
    Tracker thing;
    std::optional<std::string> forWhom;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no one", thingFor(std::nullopt, std::nullopt), std::nullopt, "share.message(Vaccine|https://l/1)"},
      {"a first name", thingFor("c-marie", std::nullopt), "Marie", "share.messageFor(Vaccine|Marie|https://l/1)"},
      {"no first name", thingFor("c-zola", std::nullopt), "Zola", "share.messageFor(Vaccine|Zola|https://l/1)"},
      {"group without a name", thingFor(std::nullopt, "family"), "[group.family]",
       "share.messageFor(Vaccine|[group.family]|https://l/1)"},
      {"named group", thingFor(std::nullopt, "g-choir"), "Choir", "share.messageFor(Vaccine|Choir|https://l/1)"},
      {"contact deleted", thingFor("c-gone", std::nullopt), std::nullopt, "share.message(Vaccine|https://l/1)"},
      {"group deleted", thingFor(std::nullopt, "g-gone"), std::nullopt, "share.message(Vaccine|https://l/1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(model.forWhomName(c.thing), c.forWhom);
    EXPECT_EQ(model.shareMessage(c.thing, "https://l/1"), c.message);
  }
}

TEST(SharingMessageTest, ATitleEndingInAPeriodGetsOnePeriod) {
  JSONObject table;
  table.set("share.message", "{1}. To mark it done: {2}");
  table.set("share.messageFor", "For {2}: {1}. To mark it done: {3}");
  const MainBundleScope strings(std::make_shared<MemoryBundle>(
      std::map<std::string, std::string>{{"strings/xx.json", JSONValue(std::move(table)).canonical()}}));
  ModelWorld world;
  AppModel& model = world.start();
  model.setState(contactsBook());
  EXPECT_EQ(model.shareMessage(thingFor(std::nullopt, std::nullopt, "Flu shot, 2nd dose."), "https://l/1"),
            "Flu shot, 2nd dose. To mark it done: https://l/1");
  EXPECT_EQ(model.shareMessage(thingFor(std::nullopt, "g-choir", "Tuning."), "https://l/1"),
            "For Choir: Tuning. To mark it done: https://l/1");
}

TEST_F(SharingTest, WithBackupOffTheShareFailsAndTheNameStays) {
  world.syncStatus.setPhase(SyncStatus::Phase::off);
  const ShareAnswer answer = share(" bob@example.org ", "  Ann \n");
  EXPECT_FALSE(answer.link);
  EXPECT_EQ(AppModel::shareErrorMessage(answer.error), "[share.errorCloud]");
  EXPECT_EQ(model.shareName(), "Ann");
  EXPECT_TRUE(world.transport->requests().empty());
}

TEST_F(SharingTest, TheRecipientGoesTrimmedAndTheDriversErrorsPassOn) {
  world.credentials.write("token", CloudAPI::hostKey(Domains::load(*world.bundle)) + "/" + CloudSync::tokenKey);
  AppModel& signedIn = world.restart();
  signedIn.setState(contactsBook());
  world.syncStatus.setPhase(SyncStatus::Phase::on);
  world.transport->answerAlways(500, R"({"error":"server_error"})");
  const ShareAnswer failed = share(" \t bob@example.org\n ", "Ann", &signedIn);
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(AppModel::shareErrorMessage(failed.error), "[share.errorOther]");
  EXPECT_EQ(signedIn.shareName(), "Ann");
  // The share's own request; the signed-in driver may read its account beside it.
  std::string body;
  for (const HttpRequest& request : world.transport->requests()) {
    if (request.method == "POST" && request.url.ends_with("/shares")) body = request.body;
  }
  const JSONValue sent = JSONValue::parse(body);
  EXPECT_EQ(sent.asObject().find("recipient")->asString(), "bob@example.org");
  EXPECT_EQ(sent.asObject().find("thingId")->asString(), "t-shared");

  world.transport->answerAlways(201, R"({"id":"s1","thingId":"t-shared","recipient":"bob@example.org",)"
                                     R"("url":"https://l/s1","createdAt":"2026-01-05T09:00:00Z"})");
  const ShareAnswer made = share("bob@example.org", " ", &signedIn);
  ASSERT_TRUE(made.link);
  EXPECT_EQ(made.link->url, "https://l/s1");
  EXPECT_EQ(signedIn.shareName(), "Ann");  // an empty name leaves the saved one
}

TEST(ShareErrorMessageTest, OnlyNotSignedInAsksForBackup) {
  const MainBundleScope strings(echoBundle());
  EXPECT_EQ(AppModel::shareErrorMessage(std::make_exception_ptr(CloudError("not_signed_in", 0))),
            "[share.errorCloud]");
  EXPECT_EQ(AppModel::shareErrorMessage(std::make_exception_ptr(CloudError("network", 0))), "[share.errorOther]");
  EXPECT_EQ(AppModel::shareErrorMessage(std::make_exception_ptr(std::runtime_error("x"))), "[share.errorOther]");
}

SharedLink linkOf(std::string id, std::string thingId, std::string recipient) {
  return SharedLink{.id = std::move(id), .thingId = std::move(thingId), .recipient = std::move(recipient),
                    .url = "https://l/", .createdAt = "2026-01-05T09:00:00Z"};
}

TEST_F(SharingTest, RecipientsAsOneListAndTheCardsLabels) {
  CloudSync::Saved saved;
  saved.share = ShareMemory{};
  saved.share->links = {linkOf("s1", "t-shared", "Ann"), linkOf("s2", "t-other", "Carl"),
                        linkOf("s3", "t-shared", "Bob")};
  world.defaults().set(world.services().cloud().savedKey(), DefaultsValue(DefaultsValue::Data{toJSON(saved).canonical()}));
  AppModel& restarted = world.restart();
  restarted.setState(contactsBook());

  EXPECT_EQ(restarted.sharedWithText("t-shared"), "Ann and Bob");
  EXPECT_EQ(restarted.sharedWithText("t-none"), std::nullopt);
  EXPECT_EQ(restarted.sharedLinks("t-other").size(), 1u);

  const auto& labels = world.services().cloud().callbacks().shareLabels;
  const Tracker forMarie = thingFor("c-marie", std::nullopt);
  EXPECT_EQ(labels(forMarie), std::nullopt);  // no sharing name yet
  restarted.saveSetting(AppModel::shareNameKey, "");
  EXPECT_EQ(labels(forMarie), std::nullopt);
  restarted.saveSetting(AppModel::shareNameKey, "Ann");
  EXPECT_EQ(labels(forMarie), (ShareCardLabels{.forWhom = "Marie", .sharedBy = "Ann"}));
  EXPECT_EQ(labels(thingFor(std::nullopt, std::nullopt)), (ShareCardLabels{.forWhom = std::nullopt, .sharedBy = "Ann"}));
}

}  // namespace sharing_test
}  // namespace sorrelby
