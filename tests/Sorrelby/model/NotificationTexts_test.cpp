// The words of a reminder over a string table that echoes key and arguments: the
// body of every key with its parameters, and the title of every kind of profile.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/services/NotificationService.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/model/ReminderFixtures.h"

namespace sorrelby {
namespace notification_texts_test {

NotificationPlanner::Request requestOf(std::string key, std::map<std::string, std::string> params,
                                       std::optional<std::string> profile = std::nullopt) {
  NotificationPlanner::Request request;
  request.key = "k";
  request.profileId = std::move(profile);
  request.message = {.key = std::move(key), .params = std::move(params)};
  return request;
}

class NotificationTextsTest : public ::testing::Test {
 protected:
  ModelWorld world;
  LocaleScope locale{"en_GB"};
};

TEST_F(NotificationTextsTest, TheBodyOfEveryKey) {
  MainBundleScope bundle(echoBundle());
  AppModel& model = world.start();
  const CalendarDate day = CalendarDate::fromYearMonthDay(2026, 3, 4);
  const std::string dm = dayMonthShortText(day);
  const std::string wd = weekdayShortText(day);
  const std::string time = formatTimeText("09:05");
  const std::map<std::string, std::string> all = {
      {"title", "Dentiste"}, {"date", "2026-03-04"}, {"time", "09:05"}, {"count", "3"}};
  struct Case {
    std::string key;
    std::map<std::string, std::string> params;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"notif.book.gentle", all, "notif.book.gentle(Dentiste)"},
      {"notif.book.soon", all, "notif.book.soon(Dentiste)"},
      {"notif.book.overdue", all, "notif.book.overdue(Dentiste|" + dm + ")"},
      {"notif.book.overdue", {{"title", "Dentiste"}, {"date", "2026-02-30"}}, "notif.book.overdue(Dentiste|)"},
      {"notif.do.gentle", all, "notif.do.gentle(Dentiste)"},
      {"notif.do.soon", all, "notif.do.soon(Dentiste)"},
      {"notif.do.overdue", {{"title", "Dentiste"}}, "notif.do.overdue(Dentiste|)"},
      {"notif.group", {{"count", "1"}}, "notif.group.exactlyOne"},
      {"notif.group", {{"count", "x"}}, "notif.group(0)"},
      {"notif.global", {{"count", "+12"}}, "notif.global(12)"},
      {"notif.global", {{"count", "99999999999999999999"}}, "notif.global(0)"},
      {"notif.appointment.dayBefore", all, "notif.appointment.dayBefore(Dentiste|" + time + ")"},
      {"notif.appointment.dayBeforeDay", all, "notif.appointment.dayBeforeDay(Dentiste)"},
      {"notif.appointment.weekBefore", all, "notif.appointment.weekBefore(Dentiste|" + wd + "|" + time + ")"},
      {"notif.appointment.weekBeforeDay", all, "notif.appointment.weekBeforeDay(Dentiste|" + wd + ")"},
      {"notif.presumedDone", {}, "notif.presumedDone()"},
      {"notif.needsInput", all, "notif.needsInput(Dentiste)"},
      {"notif.digest.week", all, "notif.digest.week(3)"},
      {"notif.digest.month", {}, "notif.digest.month(0)"},
      {"notif.sentinel", all, "[notif.sentinel]"},
      {"notif.unknown", all, "[notif.sentinel]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const NotificationService::Texts texts = model.notificationText(requestOf(c.key, c.params));
    EXPECT_EQ(texts.body, c.body);
    EXPECT_EQ(texts.title, std::nullopt);
  }
}

TEST_F(NotificationTextsTest, ATitleEndingInAPeriodBeforeThePeriodOfTheMessageKeepsOne) {
  JSONObject table;
  table.set("notif.appointment.weekBefore", "{1}. Le {2} à {3}.");
  MainBundleScope bundle(std::make_shared<MemoryBundle>(
      std::map<std::string, std::string>{{"strings/xx.json", JSONValue(std::move(table)).canonical()}}));
  AppModel& model = world.start();
  const NotificationService::Texts texts = model.notificationText(requestOf(
      "notif.appointment.weekBefore", {{"title", "Contrôle chez le Dr."}, {"date", "2026-03-04"}, {"time", "09:05"}}));
  EXPECT_EQ(texts.body, "Contrôle chez le Dr. Le " + weekdayShortText(CalendarDate::fromYearMonthDay(2026, 3, 4)) +
                            " à " + formatTimeText("09:05") + ".");
}

TEST_F(NotificationTextsTest, TheTitleOfEveryProfile) {
  MainBundleScope bundle(echoBundle());
  AppModel& model = world.start();
  const std::vector<Contact> contacts = {
      {.id = "c-marie", .firstName = "Marie", .lastName = "Curie", .location = std::nullopt, .notifyMode = std::nullopt},
      {.id = "c-curie", .firstName = "", .lastName = "Curie", .location = std::nullopt, .notifyMode = std::nullopt},
  };
  GlobalState state = stateOfThings({}, contacts);
  state.groups.set("group-1", Stamped<ContactGroup>(ContactGroup{.id = "group-1", .name = "Voisins", .sortOrder = 0},
                                                    reminderStamp, "mac-1"));
  model.setState(state);
  const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
      {std::nullopt, std::nullopt},      {"me", std::nullopt},
      {"c-marie", "Marie"},              {"c-curie", "Curie"},
      {"work", "[group.work]"},          {"family", "[group.family]"},
      {"group-1", "Voisins"},            {"c-deleted", std::nullopt},
  };
  for (const auto& [profile, title] : cases) {
    SCOPED_TRACE(profile.value_or("(none)"));
    EXPECT_EQ(model.notificationTitle(profile), title);
    EXPECT_EQ(model.notificationText(requestOf("notif.sentinel", {}, profile)).title, title);
  }
}

}  // namespace notification_texts_test
}  // namespace sorrelby
