// The planner's values: the settings check, the defaults, and the JSON forms with the keys
// that may be missing.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/notifications/PlannerValues.h"
#include "tests/core/notifications/Printing.h"
#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"

namespace sorrelby::NotificationPlanner {
namespace planner_values_test {

JSONValue json(const char* text) { return JSONValue::parse(text); }

// The settings check: the first bad value, in order, or none.
TEST(Settings, ValidateReportsTheFirstBadValue) {
  struct Row {
    const char* name;
    std::function<void(Settings&)> edit;
    std::optional<std::string> failure;  // the invalidSetting text
  };
  const auto reminderTime = [](const char* t) { return [t](Settings& s) { s.reminderTime = t; }; };
  const auto dayBefore = [](std::optional<std::string> t) {
    return [t](Settings& s) { s.appointmentReminders.dayBefore = t; };
  };
  using Day = std::optional<std::int64_t>;
  const auto digest = [](Digest::Frequency f, Day weekday, Day monthday) {
    return [=](Settings& s) { s.digest = Digest{f, weekday, monthday}; };
  };
  using F = Digest::Frequency;
  const std::vector<Row> rows = {
      {"the defaults", [](Settings&) {}, std::nullopt},
      {"reminder at 08:00", reminderTime("08:00"), std::nullopt},
      {"reminder at 20:00", reminderTime("20:00"), std::nullopt},
      {"reminder at 07:59", reminderTime("07:59"), "reminderTime 07:59"},
      {"reminder at 20:01", reminderTime("20:01"), "reminderTime 20:01"},
      {"one hour digit", reminderTime("8:00"), "reminderTime 8:00"},
      {"three parts", reminderTime("09:30:00"), "reminderTime 09:30:00"},
      {"not a time", reminderTime(""), "reminderTime "},
      {"day before at 20:59", dayBefore("20:59"), std::nullopt},
      {"day before at 08:00", dayBefore("08:00"), std::nullopt},
      {"day before at 21:00", dayBefore("21:00"), "dayBefore 21:00"},
      {"day before at 07:59", dayBefore("07:59"), "dayBefore 07:59"},
      {"no day before", dayBefore(std::nullopt), std::nullopt},
      {"weekly on Sunday", digest(F::weekly, 7, std::nullopt), std::nullopt},
      {"weekly on day 0", digest(F::weekly, 0, std::nullopt), "digest weekday"},
      {"weekly on day 8", digest(F::weekly, 8, std::nullopt), "digest weekday"},
      {"weekly without a day", digest(F::weekly, std::nullopt, std::nullopt), "digest weekday"},
      {"weekly with an unused monthday", digest(F::weekly, 1, 99), std::nullopt},
      {"monthly on the 28th", digest(F::monthly, std::nullopt, 28), std::nullopt},
      {"monthly on the 29th", digest(F::monthly, std::nullopt, 29), "digest monthday"},
      {"monthly on day 0", digest(F::monthly, 0, 0), "digest monthday"},
      {"monthly without a day", digest(F::monthly, 3, std::nullopt), "digest monthday"},
      {"off is not checked", digest(F::off, 0, 99), std::nullopt},
      {"a bad reminder time before a bad digest",
       [](Settings& s) { s.reminderTime = "25:00", s.digest.weekday = 0; }, "reminderTime 25:00"},
      {"a bad day before before a bad digest",
       [](Settings& s) { s.appointmentReminders.dayBefore = "7:00", s.digest.weekday = 0; }, "dayBefore 7:00"},
  };
  for (const Row& row : rows) {
    Settings settings;
    row.edit(settings);
    if (!row.failure) {
      EXPECT_EQ(Settings::validate(settings), settings) << row.name;
      continue;
    }
    try {
      Settings::validate(settings);
      ADD_FAILURE() << row.name << ": no error";
    } catch (const CoreError& error) {
      EXPECT_EQ(error, CoreError::invalidSetting(*row.failure)) << row.name;
    }
  }
}

TEST(Defaults, AreTheValuesMadeWithNoArguments) {
  EXPECT_EQ(Settings::defaults(), Settings{});
  EXPECT_EQ(toJSON(Settings::defaults()).canonical(),
            R"({"appointmentReminders":{"dayBefore":"18:00","weekBefore":false},)"
            R"("digest":{"frequency":"weekly","weekday":1},"reminderTime":"09:30"})");
  EXPECT_EQ(Limits::defaults(),
            (Limits{.maxPerDay = 2, .maxPending = 60, .reservedAppointments = 20, .horizonDays = 60}));
  EXPECT_EQ(Digest::defaults(), Digest{});
  EXPECT_EQ(AppointmentReminders::defaults(), AppointmentReminders{});
}

TEST(JSON, MissingKeysReadAsTheirDefaults) {
  EXPECT_EQ(decodeAs<Limits>(json("{}")), Limits::defaults());
  EXPECT_EQ(decodeAs<Limits>(json(R"({"maxPending":5})")).maxPending, 5);
  EXPECT_EQ(decodeAs<Settings>(json("{}")), Settings::defaults());
  Settings monthly = Settings::defaults();
  monthly.digest = Digest{.frequency = Digest::Frequency::monthly, .weekday = std::nullopt, .monthday = 3};
  EXPECT_EQ(decodeAs<Settings>(json(R"({"digest":{"frequency":"monthly","monthday":3}})")), monthly);
  EXPECT_EQ(decodeAs<AppointmentReminders>(json(R"({"weekBefore":true})")),
            (AppointmentReminders{.dayBefore = std::nullopt, .weekBefore = true}));

  const Thing thing = decodeAs<Thing>(json(R"({"id":"t","title":"Dentiste","status":"to_book"})"));
  EXPECT_EQ(thing, (Thing{.id = "t", .title = "Dentiste", .profileId = "me", .mode = Mode::appointment,
                          .status = Status::toBook}));

  const Input input = decodeAs<Input>(json(R"({"now":"2026-03-02T08:15"})"));
  EXPECT_EQ(input, (Input{.now = LocalDateTime(CalendarDate::parsing("2026-03-02"), 495)}));

  const char* digest = R"({"key":"d:2026-03-02","fireAt":"2026-03-02T09:30","kind":"digest","trackerIds":["a"],)"
                       R"("message":{"key":"notif.digest.week","params":{"count":"1"}}})";
  EXPECT_EQ(decodeAs<Request>(json(digest)).profileId, std::nullopt);
}

TEST(JSON, RequiredKeysAndUnknownRawTextsFailTheRead) {
  struct Row {
    const char* name;
    std::function<void()> read;
  };
  const std::vector<Row> rows = {
      {"thing without id", [] { decodeAs<Thing>(json(R"({"title":"T","status":"to_do"})")); }},
      {"thing without title", [] { decodeAs<Thing>(json(R"({"id":"t","status":"to_do"})")); }},
      {"thing without status", [] { decodeAs<Thing>(json(R"({"id":"t","title":"T"})")); }},
      {"digest without frequency", [] { decodeAs<Digest>(json(R"({"weekday":1})")); }},
      {"reminders without weekBefore", [] { decodeAs<AppointmentReminders>(json(R"({"dayBefore":"18:00"})")); }},
      {"profile without notifyMode", [] { decodeAs<Profile>(json(R"({"id":"anna"})")); }},
      {"step without tone", [] { decodeAs<Step>(json(R"({"date":"2026-03-02"})")); }},
      {"input without now", [] { decodeAs<Input>(json(R"({"things":[]})")); }},
      {"message without params", [] { decodeAs<Message>(json(R"({"key":"notif.sentinel"})")); }},
      {"plan without truncated", [] { decodeAs<Plan>(json(R"({"requests":[]})")); }},
      {"request without trackerIds",
       [] {
         decodeAs<Request>(json(R"({"key":"s:2026-03-02","fireAt":"2026-03-02T09:30","kind":"sentinel",)"
                                R"("message":{"key":"notif.sentinel","params":{}}})"));
       }},
      {"a kind in camel case", [] { decodeAs<Kind>(json(R"("needsInput")")); }},
      {"an unknown tone", [] { decodeAs<Tone>(json(R"("late")")); }},
      {"an unknown frequency", [] { decodeAs<Digest::Frequency>(json(R"("daily")")); }},
      {"an unknown notify mode", [] { decodeAs<Profile>(json(R"({"id":"anna","notifyMode":"all"})")); }},
      {"an unknown mode in a thing",
       [] { decodeAs<Thing>(json(R"({"id":"t","title":"T","status":"to_do","mode":"x"})")); }},
  };
  for (const Row& row : rows) EXPECT_THROW(row.read(), DecodingError) << row.name;
}

TEST(JSON, KindsAreWrittenInSnakeCase) {
  const std::pair<Kind, const char*> kinds[] = {
      {Kind::reminder, "reminder"}, {Kind::needsInput, "needs_input"}, {Kind::appointment, "appointment"},
      {Kind::presumedDone, "presumed_done"}, {Kind::digest, "digest"}, {Kind::sentinel, "sentinel"}};
  for (const auto& [kind, text] : kinds) {
    EXPECT_EQ(toJSON(kind), JSONValue(text));
    EXPECT_EQ(decodeAs<Kind>(JSONValue(text)), kind);
  }
}

TEST(JSON, AbsentOptionalsAreLeftOutAndEverythingElseRoundTrips) {
  EXPECT_EQ(toJSON(Digest{.frequency = Digest::Frequency::weekly, .weekday = 1, .monthday = std::nullopt}).canonical(),
            R"({"frequency":"weekly","weekday":1})");
  EXPECT_EQ(toJSON(Thing{.id = "t", .title = "T"}).canonical(),
            R"({"id":"t","mode":"appointment","profileId":"me","seasonal":false,"status":"scheduled",)"
            R"("title":"T","told":false})");

  const CalendarDate d = CalendarDate::parsing("2026-03-02");
  const Input input{
      .now = LocalDateTime(d, 600),
      .things = {Thing{.id = "t", .title = "Dentiste", .profileId = "anna", .mode = Mode::task,
                       .status = Status::booked, .bookFrom = d, .momentEnd = d.adding(3), .seasonal = true,
                       .snoozedUntil = d.adding(1), .appointmentDate = d.adding(4), .appointmentTime = "09:15",
                       .presumedDoneOn = d.adding(-1), .told = true, .needsInputSince = d.adding(-9)}},
      .profiles = {Profile{.id = "anna", .notifyMode = NotifyMode::digest}},
      .settings = Settings{.reminderTime = "10:00",
                           .digest = Digest{.frequency = Digest::Frequency::monthly, .weekday = 2, .monthday = 5},
                           .appointmentReminders = AppointmentReminders{.dayBefore = "19:00", .weekBefore = true}},
      .limits = Limits{.maxPerDay = 3, .maxPending = 4, .reservedAppointments = 5, .horizonDays = 6}};
  EXPECT_EQ(decodeAs<Input>(toJSON(input)), input);

  const Plan plan{.requests = {Request{.key = "w:t:2026-03-06", .fireAt = LocalDateTime(d, 570),
                                       .kind = Kind::appointment, .profileId = "anna", .trackerIds = {"t"},
                                       .message = Message{.key = "notif.appointment.weekBefore",
                                                          .params = {{"title", "Dentiste"}, {"time", "09:15"}}}}},
                  .truncated = true};
  EXPECT_EQ(decodeAs<Plan>(toJSON(plan)), plan);
  EXPECT_EQ(decodeAs<Step>(toJSON(Step{.date = d, .tone = Tone::overdue})), (Step{.date = d, .tone = Tone::overdue}));
}

}  // namespace planner_values_test
}  // namespace sorrelby::NotificationPlanner
