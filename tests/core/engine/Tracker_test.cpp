// The engine's model values: their JSON form (lenient readers, tagged schedules),
// equality and hashing, raw texts, and the engine's error.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/engine/EngineError.h"
#include "core/engine/EngineInput.h"
#include "core/engine/Occurrence.h"
#include "core/engine/Tracker.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace tracker_test {

using testing::D;

std::vector<std::string> keysOf(const JSONValue& json) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.asObject()) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

JSONValue intervalRule(const char* every) {
  return JSONObject{{"schedule", JSONObject{{"type", "interval"}, {"every", every}}}, {"mode", "task"}};
}

TEST(EngineModelJSON, TrackerWithOnlyRequiredKeysTakesTheDefaults) {
  const JSONValue json = JSONObject{{"startDate", "2025-01-01"}, {"rule", intervalRule("P1M")}};
  const auto tracker = decodeAs<Tracker>(json);
  EXPECT_EQ(tracker.id, "tracker");
  EXPECT_EQ(tracker.title, "");
  EXPECT_EQ(tracker.category, "other");
  EXPECT_EQ(tracker.state, TrackerState::active);
  EXPECT_EQ(tracker.startDate, D("2025-01-01"));
  EXPECT_EQ(tracker.rule, (Rule{Schedule::interval(DateDuration::ofMonths(1)), Mode::task, 0}));
  EXPECT_FALSE(tracker.entryId || tracker.contactId || tracker.groupId || tracker.forWhom || tracker.leadTimeDays ||
               tracker.note);
  EXPECT_EQ(keysOf(toJSON(tracker)),
            (std::vector<std::string>{"category", "id", "rule", "startDate", "state", "title"}));
}

TEST(EngineModelJSON, TrackerRequiresStartDateAndRuleAndRefusesBadValues) {
  const JSONValue noStart = JSONObject{{"rule", intervalRule("P1M")}};
  const JSONValue noRule = JSONObject{{"startDate", "2025-01-01"}};
  EXPECT_THROW(decodeAs<Tracker>(noStart), DecodingError);
  EXPECT_THROW(decodeAs<Tracker>(noRule), DecodingError);

  JSONValue json = JSONObject{{"startDate", "2025-01-01"}, {"rule", intervalRule("P1M")}, {"state", nullptr}};
  EXPECT_EQ(decodeAs<Tracker>(json).state, TrackerState::active);
  json.asObject().set("state", "archived");
  EXPECT_THROW(decodeAs<Tracker>(json), DecodingError);
  json.asObject().set("state", "paused");
  json.asObject().set("leadTimeDays", true);  // a boolean is never a number
  EXPECT_THROW(decodeAs<Tracker>(json), DecodingError);
  json.asObject().set("leadTimeDays", 2.5);
  EXPECT_THROW(decodeAs<Tracker>(json), DecodingError);
  json.asObject().set("leadTimeDays", 10);
  json.asObject().set("startDate", "2025-02-30");
  EXPECT_THROW(decodeAs<Tracker>(json), CoreError);
}

TEST(EngineModelJSON, FullTrackerRoundTrips) {
  Tracker t{.id = "t1", .entryId = "e1", .title = "Dentist", .category = "health", .contactId = "c1",
            .groupId = "g1", .forWhom = "Léa", .startDate = D("2024-05-06"), .state = TrackerState::paused,
            .rule = {Schedule::anchor("passport", DateDuration(0, 2, 0, 0, true), true), Mode::appointment, 30},
            .leadTimeDays = -3, .note = "bring card"};
  const JSONValue json = toJSON(t);
  EXPECT_EQ(keysOf(json).size(), 12u);
  EXPECT_EQ(decodeAs<Tracker>(json), t);
  EXPECT_EQ(std::hash<Tracker>{}(decodeAs<Tracker>(json)), std::hash<Tracker>{}(t));
  const auto& rule = json.asObject().find("rule")->asObject();
  EXPECT_EQ(rule.find("typicalWaitDays")->asNumber(), 30);
  EXPECT_EQ(rule.find("schedule")->asObject().find("offset")->asString(), "-P2M");
}

TEST(EngineModelJSON, ScheduleCases) {
  const JSONValue anchor = JSONObject{{"type", "anchor"}, {"anchor", "passport"}};
  const auto decoded = decodeAs<Schedule>(anchor);
  EXPECT_EQ(decoded, Schedule::anchor("passport", DateDuration(), false));
  EXPECT_EQ(toJSON(decoded), (JSONValue(JSONObject{
                                 {"type", "anchor"}, {"anchor", "passport"}, {"offset", "P0D"}, {"renew", false}})));

  const JSONValue seasonal = JSONObject{{"type", "seasonal"}, {"start", "10-01"}, {"end", "03-31"}};
  EXPECT_EQ(decodeAs<Schedule>(seasonal), Schedule::seasonal(MonthDay::fromMonthDay(10, 1), MonthDay::fromMonthDay(3, 31)));
  EXPECT_EQ(toJSON(decodeAs<Schedule>(seasonal)), seasonal);
  EXPECT_THROW(decodeAs<Schedule>(JSONValue(JSONObject{{"type", "seasonal"}, {"start", "10-01"}})), DecodingError);

  const JSONValue once = JSONObject{{"type", "once"}, {"ignored", 1}};
  EXPECT_EQ(decodeAs<Schedule>(once), Schedule::once());
  EXPECT_EQ(toJSON(Schedule::once()), JSONValue(JSONObject{{"type", "once"}}));
  EXPECT_THROW(decodeAs<Schedule>(JSONValue(JSONObject{{"every", "P1M"}})), DecodingError);
  EXPECT_THROW(decodeAs<Schedule>(JSONValue(JSONObject{{"type", "interval"}, {"every", "P1X"}})), CoreError);
}

TEST(EngineModelJSON, UnknownScheduleTypeIsUnsupported) {
  for (const char* type : {"weekly", "Interval", ""}) {
    try {
      decodeAs<Schedule>(JSONValue(JSONObject{{"type", type}, {"every", "P1M"}}));
      ADD_FAILURE() << type << " was read";
    } catch (const EngineError& error) {
      EXPECT_EQ(error, EngineError::unsupportedSchedule(type));
      EXPECT_EQ(error.code(), "unsupported_schedule");
    }
  }
  // Inside a tracker the schedule's error passes through unchanged.
  const JSONValue tracker = JSONObject{
      {"startDate", "2025-01-01"},
      {"rule", JSONObject{{"schedule", JSONObject{{"type", "weekly"}}}, {"mode", "task"}}}};
  EXPECT_THROW(decodeAs<Tracker>(tracker), EngineError);
}

TEST(EngineModelJSON, RuleDefaultsItsWaitAndRequiresTheRest) {
  const auto rule = decodeAs<Rule>(intervalRule("P2W"));
  EXPECT_EQ(rule.typicalWaitDays, 0);
  EXPECT_EQ(keysOf(toJSON(rule)), (std::vector<std::string>{"mode", "schedule", "typicalWaitDays"}));
  EXPECT_THROW(decodeAs<Rule>(JSONValue(JSONObject{{"mode", "task"}})), DecodingError);
  EXPECT_THROW(decodeAs<Rule>(JSONValue(JSONObject{{"schedule", JSONObject{{"type", "once"}}}})), DecodingError);
  EXPECT_THROW(decodeAs<Rule>(JSONValue(JSONObject{{"schedule", JSONObject{{"type", "once"}}}, {"mode", "Task"}})),
               DecodingError);
}

TEST(EngineModelJSON, OccurrenceIsLenient) {
  const auto empty = decodeAs<Occurrence>(JSONValue(JSONObject{}));
  EXPECT_EQ(empty, Occurrence{.id = "occurrence"});
  EXPECT_TRUE(empty.isOpen());
  EXPECT_EQ(keysOf(toJSON(empty)), (std::vector<std::string>{"bookedAtExit", "id"}));
  EXPECT_THROW(decodeAs<Occurrence>(JSONValue(JSONObject{{"outcome", "cancelled"}})), DecodingError);
  EXPECT_EQ(decodeAs<Occurrence>(JSONValue(JSONObject{{"outcome", nullptr}})).outcome, std::nullopt);
}

TEST(EngineModelJSON, FullOccurrenceRoundTrips) {
  const Occurrence o{.id = "o1", .dueDate = D("2025-01-01"), .bookedOn = D("2025-01-02"),
                     .appointmentDate = D("2025-01-03"), .appointmentTime = "09:30", .appointmentPlace = "Lyon",
                     .bookedAtExit = true, .anchorValue = D("2025-01-04"), .snoozedUntil = D("2025-01-05"),
                     .bookmarkedOn = D("2025-01-06"), .plannedDate = D("2025-01-07"), .plannedTime = "10:00",
                     .outcome = Outcome::skipped, .completedOn = D("2025-01-08"), .note = "n",
                     .calendarEventUid = "uid", .eventId = "ev", .doneBy = "me", .closes = "o0"};
  const JSONValue json = toJSON(o);
  EXPECT_EQ(keysOf(json).size(), 19u);
  EXPECT_EQ(decodeAs<Occurrence>(json), o);
  EXPECT_EQ(std::hash<Occurrence>{}(decodeAs<Occurrence>(json)), std::hash<Occurrence>{}(o));
  Occurrence other = o;
  other.closes = "o2";
  EXPECT_NE(other, o);
}

TEST(EngineModelJSON, EngineInputDefaultsAndRoundTrip) {
  const JSONValue trackerJSON = JSONObject{{"startDate", "2025-01-01"}, {"rule", intervalRule("P1M")}};
  const auto bare = decodeAs<EngineInput>(JSONValue(JSONObject{{"today", "2025-03-01"}, {"tracker", trackerJSON}}));
  EXPECT_TRUE(bare.occurrences.empty());
  EXPECT_TRUE(bare.anchors.empty());
  EXPECT_FALSE(bare.now);
  EXPECT_THROW(decodeAs<EngineInput>(JSONValue(JSONObject{{"tracker", trackerJSON}})), DecodingError);

  EngineInput input = bare;
  input.occurrences = {Occurrence{.id = "a", .outcome = Outcome::done, .completedOn = D("2025-02-01")}};
  input.anchors = {{"due", D("2025-06-01")}, {"passport", D("2030-01-01")}};
  input.now = LocalDateTime(D("2025-03-01"), 600);
  const auto back = decodeAs<EngineInput>(toJSON(input));
  EXPECT_EQ(back.today, input.today);
  EXPECT_EQ(back.tracker, input.tracker);
  EXPECT_EQ(back.occurrences, input.occurrences);
  EXPECT_EQ(back.anchors, input.anchors);
  EXPECT_EQ(back.now, input.now);
}

TEST(EngineModelEquality, SchedulesCompareByCaseAndExactFields) {
  EXPECT_NE(Schedule::interval(DateDuration(1, 0, 0, 0)), Schedule::interval(DateDuration(0, 12, 0, 0)));
  EXPECT_NE(Schedule::interval(DateDuration(0, 0, 0, 0, false)), Schedule::interval(DateDuration(0, 0, 0, 0, true)));
  EXPECT_NE(Schedule::anchor("k", DateDuration(), false), Schedule::anchor("k", DateDuration(), true));
  EXPECT_NE(Schedule::once(), Schedule::interval(DateDuration()));
  EXPECT_EQ(std::hash<Schedule>{}(Schedule::anchor("k", DateDuration::ofDays(3), true)),
            std::hash<Schedule>{}(Schedule::anchor("k", DateDuration::ofDays(3), true)));
}

TEST(EngineModelRawTexts, ReadBackExactlyAndCaseSensitively) {
  for (Mode m : {Mode::appointment, Mode::task}) EXPECT_EQ(modeFromRawText(rawText(m)), m);
  for (TrackerState s : {TrackerState::active, TrackerState::paused, TrackerState::dismissed})
    EXPECT_EQ(trackerStateFromRawText(rawText(s)), s);
  for (Outcome o : {Outcome::done, Outcome::skipped, Outcome::missed}) EXPECT_EQ(outcomeFromRawText(rawText(o)), o);
  EXPECT_EQ(modeFromRawText("Task"), std::nullopt);
  EXPECT_EQ(outcomeFromRawText("done "), std::nullopt);
}

TEST(EngineErrorTest, CodesAndEquality) {
  const std::pair<EngineError, const char*> cases[] = {
      {EngineError::unsupportedSchedule("weekly"), "unsupported_schedule"},
      {EngineError::completionInFuture(), "completion_in_future"},
      {EngineError::appointmentBeforeBooking(), "appointment_before_booking"},
      {EngineError::bookingInFuture(), "booking_in_future"},
      {EngineError::invalidState(), "invalid_state"},
      {EngineError::invalidDate(), "invalid_date"},
      {EngineError::openOccurrenceExists(), "open_occurrence_exists"},
  };
  for (const auto& [error, code] : cases) EXPECT_EQ(error.code(), code);
  EXPECT_NE(EngineError::unsupportedSchedule("weekly"), EngineError::unsupportedSchedule("monthly"));
  EXPECT_EQ(EngineError::unsupportedSchedule("weekly").text(), "weekly");
  EXPECT_EQ(EngineError::invalidState(), EngineError::invalidState("with a detail"));
  EXPECT_NE(EngineError::invalidState(), EngineError::invalidDate());
  const std::exception& asException = EngineError::invalidState("overflow");
  EXPECT_STREQ(asException.what(), "invalid_state: overflow");
}

}  // namespace tracker_test
}  // namespace sorrelby
