// The reminders' planning from the model over fakes: the quiet time and the order
// of refreshes, whether this computer reminds, the permission, the settings and
// profiles the planner gets, and what a click on a notification opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Sorrelby/detail/DetailSheet.h"
#include "Sorrelby/services/NotificationService.h"
#include "Sorrelby/sync/CloudSync.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/model/ReminderFixtures.h"

namespace sorrelby {
namespace reminders_test {

using Status = NotificationCenter::AuthorizationStatus;

class RemindersTest : public ::testing::Test {
 protected:
  // A started model whose first refresh has run; the centre's calls cleared.
  AppModel& started(Status status = Status::authorized, GlobalState state = {}) {
    w().notificationCenter.setStatus(status);
    AppModel& model = w().start();
    if (!state.isEmpty()) model.setState(std::move(state));
    settle();
    w().notificationCenter.clearCalls();
    return model;
  }
  void settle() {
    w().clock.advance(0.5);
    w().main.runPosted();
  }
  // Refreshes are counted by their first question to the centre.
  long refreshes() const {
    const auto& calls = w().notificationCenter.calls();
    return std::ranges::count_if(calls, [](const auto& call) {
      return call.kind == RecordingNotificationCenter::Call::Kind::authorizationStatus ||
             call.kind == RecordingNotificationCenter::Call::Kind::removeAllPending;
    });
  }
  std::vector<std::string> calls() const { return w().notificationCenter.callTexts(); }

  // Another run from nothing.
  void renew() { world_ = std::make_unique<ModelWorld>(); }
  ModelWorld& w() const { return *world_; }

  std::unique_ptr<ModelWorld> world_ = std::make_unique<ModelWorld>();
};

TEST_F(RemindersTest, TwoChangesInAQuietTimeGiveOneRefreshHalfASecondAfterTheSecond) {
  AppModel& model = started();
  model.setState(stateOfThings({dueTomorrow("t1", "Dentiste")}));
  w().clock.advance(0.2);
  model.setState(stateOfThings({dueTomorrow("t1", "Dentiste"), overdueThing("t2", "Vaccin")}));
  w().clock.advance(0.49);
  EXPECT_EQ(refreshes(), 0);
  w().clock.advance(0.01);
  w().main.runPosted();
  EXPECT_EQ(refreshes(), 1);
  EXPECT_FALSE(w().notificationCenter.pending().empty());
}

TEST_F(RemindersTest, AChangeDuringARefreshPlansAgainOnlyAfterItEnds) {
  AppModel& model = started(Status::authorized, stateOfThings({dueTomorrow("t1", "Dentiste")}));
  auto& center = w().notificationCenter;
  center.setPending({});
  center.holdAnswers(true);
  model.scheduleNotificationRefresh();
  w().clock.advance(0.5);
  ASSERT_EQ(calls(), std::vector<std::string>{"authorizationStatus"});

  model.setState(stateOfThings({dueTomorrow("t1", "Dentiste"), overdueThing("t2", "Vaccin")}));
  w().clock.advance(2);
  EXPECT_EQ(calls(), std::vector<std::string>{"authorizationStatus"}) << "waits for the running refresh";

  // The first refresh, cancelled, reconciles without adding; the second adds both.
  center.releaseNextAnswer();
  w().main.runPosted();
  center.releaseNextAnswer();  // its pending list
  w().main.runPosted();
  EXPECT_EQ(calls(), (std::vector<std::string>{"authorizationStatus", "pendingTexts fingerprint", "removePending ",
                                               "authorizationStatus"}));
  while (center.heldAnswers() > 0) {
    center.releaseAllAnswers();
    w().main.runPosted();
  }
  EXPECT_EQ(refreshes(), 2);
  EXPECT_FALSE(center.pending().empty());
}

TEST_F(RemindersTest, ATodayOverrideTouchesNothing) {
  AppModel& model = started(Status::authorized, stateOfThings({dueTomorrow("t1", "Dentiste")}));
  model.setTodayOverride(CalendarDate::fromYearMonthDay(2026, 2, 1));
  model.setNotificationsEnabled(false);
  model.setState(stateOfThings({}));
  w().clock.advance(5);
  w().main.runPosted();
  EXPECT_TRUE(calls().empty());
}

TEST_F(RemindersTest, EachCallerRestartsThePlanning) {
  struct Case {
    const char* name;
    std::function<void(AppModel&, ModelWorld&)> act;
  };
  const std::vector<Case> cases = {
      {"today override cleared", [](AppModel& m, ModelWorld&) { m.setTodayOverride(std::nullopt); }},
      {"notificationsEnabled", [](AppModel& m, ModelWorld&) { m.setNotificationsEnabled(true); }},
      {"a new state", [](AppModel& m, ModelWorld&) { m.setState(stateOfThings({overdueThing("t2", "Vaccin")})); }},
      {"the account's devices", [](AppModel&, ModelWorld& world) { world.services().cloud().callbacks().onDevices(); }},
      {"activation", [](AppModel&, ModelWorld& world) { world.activity.activate(); }},
      {"a new day", [](AppModel&, ModelWorld& world) { world.clock.setNow(FakeClock::defaultStart.adding(86'400)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renew();
    AppModel& model = started();
    if (std::string(c.name) == "today override cleared") {
      model.setTodayOverride(CalendarDate::fromYearMonthDay(2026, 2, 1));
      settle();
      w().notificationCenter.clearCalls();
    }
    c.act(model, w());
    w().main.runPosted();
    EXPECT_EQ(refreshes(), 0);
    settle();
    EXPECT_EQ(refreshes(), 1);
  }
}

TEST_F(RemindersTest, WhichDeviceReminds) {
  struct Case {
    const char* name;
    SyncStatus::Phase phase;
    // Devices by (id, platform, createdAt); "self" stands for this computer.
    std::vector<std::vector<std::string>> devices;
    std::optional<std::string> chosen;
    bool enabled;
    bool plans;
  };
  const std::vector<Case> cases = {
      {"two devices, the other chosen", SyncStatus::Phase::on,
       {{"self", "linux", "2025-01-01"}, {"phone-1", "ios", "2025-02-01"}}, "phone-1", true, false},
      {"two devices, none chosen: the phone", SyncStatus::Phase::on,
       {{"self", "linux", "2025-01-01"}, {"phone-1", "ios", "2025-02-01"}}, std::nullopt, true, false},
      {"two devices, this one chosen, switch off", SyncStatus::Phase::on,
       {{"self", "linux", "2025-01-01"}, {"phone-1", "ios", "2025-02-01"}}, "self", false, true},
      {"backup off, switch off", SyncStatus::Phase::off,
       {{"self", "linux", "2025-01-01"}, {"phone-1", "ios", "2025-02-01"}}, "phone-1", false, false},
      {"backup off, switch on", SyncStatus::Phase::off, {}, std::nullopt, true, true},
      {"one device, switch off", SyncStatus::Phase::on, {{"self", "linux", "2025-01-01"}}, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renew();
    AppModel& model = started();
    const std::string self = w().store().deviceId();
    std::vector<AccountDevice> devices;
    for (const auto& d : c.devices) {
      devices.push_back({.id = d[0] == "self" ? self : d[0], .name = d[0], .platform = d[1], .createdAt = d[2], .lastSyncAt = std::nullopt, .current = false});
    }
    w().syncStatus.setPhase(c.phase);
    w().syncStatus.setDevices(devices);
    std::vector<std::pair<std::string, std::string>> settings;
    if (c.chosen) settings.emplace_back("reminders.device", *c.chosen == "self" ? self : *c.chosen);
    model.setNotificationsEnabled(c.enabled);
    model.setState(stateOfThings({dueTomorrow("t1", "Dentiste")}, {}, settings));
    settle();
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().back() != "removeAllPending", c.plans) << ::testing::PrintToString(calls());
    EXPECT_EQ(w().notificationCenter.pending().empty(), !c.plans);
  }
}

TEST_F(RemindersTest, ThePermissionIsAskedOnlyWithSomethingToPost) {
  AppModel& model = started(Status::notDetermined);
  EXPECT_TRUE(calls().empty()) << "nothing after the first refresh";
  model.scheduleNotificationRefresh();
  settle();
  EXPECT_EQ(calls(), std::vector<std::string>{"authorizationStatus"});

  w().notificationCenter.clearCalls();
  w().notificationCenter.answerAuthorizationRequestWith(false, Status::denied);
  model.setState(stateOfThings({dueTomorrow("t1", "Dentiste")}));
  settle();
  EXPECT_EQ(calls(), (std::vector<std::string>{"authorizationStatus", "requestAuthorization", "authorizationStatus"}));
  EXPECT_EQ(w().services().notifications().authorization(), NotificationService::Authorization::denied);
  EXPECT_TRUE(w().notificationCenter.pending().empty());
}

TEST_F(RemindersTest, RequestsPendingFromAnEarlierRunAreWithdrawnByAnEmptyPlanAtStart) {
  NotificationCenter::Request old;
  old.identifier = "r:me:2026-01-06";
  old.title = "";
  old.body = "Dentiste";
  w().notificationCenter.setPending({old});
  w().notificationCenter.setStatus(Status::authorized);
  w().start();
  settle();
  EXPECT_EQ(calls(), (std::vector<std::string>{"setResponseHandler", "authorizationStatus", "pendingTexts fingerprint",
                                               "removePending r:me:2026-01-06"}));
  EXPECT_TRUE(w().notificationCenter.pending().empty());
}

TEST_F(RemindersTest, TheSettingsFromTheSyncedKeys) {
  using NotificationPlanner::Digest;
  using NotificationPlanner::Settings;
  Settings chosen = Settings::defaults();
  chosen.reminderTime = "08:15";
  chosen.digest = Digest{.frequency = Digest::Frequency::monthly, .weekday = std::nullopt, .monthday = 3};
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    Settings expected;
  };
  const std::string monthly = R"({"frequency":"monthly","monthday":3})";
  const std::vector<Case> cases = {
      {"none", {}, Settings::defaults()},
      {"chosen", {{"reminder_time", "\"08:15\""}, {"digest", monthly}}, chosen},
      {"a bare time is undecodable", {{"reminder_time", "09:30"}}, Settings::defaults()},
      {"a time out of range drops every setting", {{"reminder_time", "\"25:00\""}, {"digest", monthly}},
       Settings::defaults()},
  };
  AppModel& model = started();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.setState(stateOfThings({}, {}, c.settings));
    EXPECT_EQ(model.notificationSettings(), c.expected);
  }
}

TEST_F(RemindersTest, ProfilesComeFromContactsWithANotifyModeInContactOrder) {
  const std::vector<Contact> contacts = {
      {.id = "c-zoe", .firstName = "Zoé", .lastName = std::nullopt, .location = std::nullopt,
       .notifyMode = NotificationPlanner::NotifyMode::individual},
      {.id = "c-none", .firstName = "Albert", .lastName = std::nullopt, .location = std::nullopt,
       .notifyMode = std::nullopt},
      {.id = "c-bea", .firstName = "béa", .lastName = std::nullopt, .location = std::nullopt,
       .notifyMode = NotificationPlanner::NotifyMode::off},
  };
  AppModel& model = started(Status::authorized, stateOfThings({dueTomorrow("t1", "Dentiste")}, contacts));
  const NotificationPlanner::Input input = model.notificationInput(model.currentLocalDateTime());
  EXPECT_EQ(input.profiles, (std::vector<NotificationPlanner::Profile>{
                                {.id = "c-bea", .notifyMode = NotificationPlanner::NotifyMode::off},
                                {.id = "c-zoe", .notifyMode = NotificationPlanner::NotifyMode::individual}}));
  ASSERT_EQ(input.things.size(), 1u);
  EXPECT_EQ(input.things[0].id, "t1");
  EXPECT_EQ(input.limits, NotificationPlanner::Limits::defaults());
}

TEST_F(RemindersTest, WhatAClickOpens) {
  using Kind = NotificationPlanner::Kind;
  struct Case {
    const char* name;
    std::vector<std::string> ids;
    std::optional<Kind> kind;
    std::function<void(AppModel&)> before;
    AppModel::Screen screen;
    std::optional<std::string> selected;
    std::optional<std::string> chosen;
    AppModel::PanelView panel;
  };
  const auto nothing = [](AppModel&) {};
  const std::vector<Case> cases = {
      {"needs input of one thing", {"t1"}, Kind::needsInput,
       [](AppModel& m) { m.askThingQuestion(AppModel::ThingQuestion::book); }, AppModel::Screen::contacts, "t1",
       std::nullopt, AppModel::PanelView::estimated},
      {"a digest of two", {"t1", "t2"}, Kind::digest, nothing, AppModel::Screen::todo, std::nullopt, std::nullopt,
       AppModel::PanelView::estimated},
      {"an open sheet", {"t1"}, Kind::needsInput, [](AppModel& m) { m.setAdding(true); }, AppModel::Screen::todo,
       std::nullopt, std::nullopt, AppModel::PanelView::estimated},
      {"a reminder: the card and its tab", {"t1"}, Kind::reminder, nothing, AppModel::Screen::agenda, std::nullopt,
       "t1", AppModel::PanelView::toPlace},
      {"no kind: the card", {"t1"}, std::nullopt, nothing, AppModel::Screen::agenda, std::nullopt, "t1",
       AppModel::PanelView::toPlace},
      {"presumed done no longer: the card", {"t1"}, Kind::presumedDone, nothing, AppModel::Screen::agenda,
       std::nullopt, "t1", AppModel::PanelView::toPlace},
      {"a thing gone", {"t9"}, Kind::reminder, nothing, AppModel::Screen::todo, std::nullopt, std::nullopt,
       AppModel::PanelView::estimated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renew();
    AppModel& model = started(Status::authorized, stateOfThings({overdueThing("t1", "Dentiste"), overdueThing("t2", "Vaccin")}));
    model.setScreen(AppModel::Screen::contacts);
    model.setPanelView(AppModel::PanelView::estimated);
    DetailSheet sheet(model, w().defaults());
    c.before(model);
    int activations = 0;
    QObject::connect(&model, &AppModel::activationRequested, [&] { ++activations; });
    JSONValue::Array ids;
    for (const std::string& id : c.ids) ids.push_back(JSONValue(id));
    JSONObject info;
    info.set("trackerIds", JSONValue(std::move(ids)));
    if (c.kind) info.set("kind", std::string(NotificationPlanner::rawText(*c.kind)));
    const auto click = w().notificationCenter.click({.identifier = "x", .userInfo = info});
    w().main.runPosted();
    EXPECT_EQ(click->completions, 1);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(model.screen(), c.screen);
    EXPECT_EQ(model.selectedTrackerId(), c.selected);
    EXPECT_EQ(sheet.question(), std::nullopt);
    EXPECT_EQ(model.chosenTrackerId(), c.chosen);
    EXPECT_EQ(model.panelView(), c.panel);
  }
}

TEST_F(RemindersTest, AThingDueTomorrowIsPostedWithItsFrenchTexts) {
  MainBundleScope bundle(shippedResources(), "fr");
  started(Status::authorized);
  w().model().setState(stateOfThings({dueTomorrow("t1", "Contrôle dentaire")}));
  settle();
  const auto& pending = w().notificationCenter.pending();
  const auto reminder = std::ranges::find_if(
      pending, [](const NotificationCenter::Request& r) { return r.identifier.starts_with("r:me:"); });
  ASSERT_NE(reminder, pending.end());
  const NotificationCenter::Request& first = *reminder;
  EXPECT_EQ(first.title, "");
  EXPECT_EQ(first.threadIdentifier, "me");
  EXPECT_EQ(first.body, "Bientôt à faire\u00a0: Contrôle dentaire.");
  EXPECT_EQ(first.trigger, (NotificationCenter::Trigger{2026, 1, 6, 9, 30})) << first.identifier;
}

}  // namespace reminders_test
}  // namespace sorrelby
