// The cycle value: statuses and urgencies with their raw texts and order, the
// cycle's JSON form and its derived properties.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/engine/Cycle.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace cycle_test {

using testing::D;

TEST(CycleValue, FreshCycleEncodesOnlyItsRequiredKeys) {
  const JSONValue json = toJSON(Cycle("t1", Status::scheduled));
  EXPECT_EQ(json, JSONValue(JSONObject{{"trackerId", "t1"}, {"status", "scheduled"}, {"bookNow", false},
                                       {"snoozed", false}, {"bookmarked", false}, {"presumedDone", false}}));
}

TEST(CycleValue, FullCycleRoundTripsAndEveryRequiredKeyIsRequired) {
  Cycle c("t1", Status::toBook);
  c.dueDate = D("2025-03-10");
  c.bookFrom = D("2025-01-25");
  c.momentEnd = D("2025-02-08");
  c.leadTimeDays = 44;
  c.seasonStart = D("2024-10-01");
  c.appointmentDate = D("2025-03-03");
  c.appointmentTime = "14:00";
  c.appointmentPlace = "Nantes";
  c.snoozedUntil = D("2025-02-15");
  c.actionDate = D("2025-02-01");
  c.urgency = Urgency::now;
  c.bookNow = c.snoozed = c.bookmarked = c.presumedDone = true;
  c.presumedDoneOn = D("2025-01-01");
  c.lastDoneOn = D("2024-03-10");
  const JSONValue json = toJSON(c);
  EXPECT_EQ(json.asObject().size(), 19u);
  EXPECT_EQ(json.asObject().find("status")->asString(), "to_book");
  EXPECT_EQ(decodeAs<Cycle>(json), c);
  EXPECT_EQ(std::hash<Cycle>{}(decodeAs<Cycle>(json)), std::hash<Cycle>{}(c));

  for (const char* key : {"trackerId", "status", "bookNow", "snoozed", "bookmarked", "presumedDone"}) {
    JSONValue missing = json;
    missing.asObject().erase(key);
    EXPECT_THROW(decodeAs<Cycle>(missing), DecodingError) << key;
  }
  JSONValue nulls = toJSON(Cycle("t1", Status::booked));
  nulls.asObject().set("dueDate", nullptr);
  nulls.asObject().set("urgency", nullptr);
  EXPECT_EQ(decodeAs<Cycle>(nulls), Cycle("t1", Status::booked));
  nulls.asObject().set("urgency", "soon");
  EXPECT_THROW(decodeAs<Cycle>(nulls), DecodingError);
}

TEST(CycleValue, RawTexts) {
  const std::pair<Status, const char*> statuses[] = {
      {Status::dismissed, "dismissed"}, {Status::needsInput, "needs_input"}, {Status::ended, "ended"},
      {Status::paused, "paused"},       {Status::booked, "booked"},          {Status::scheduled, "scheduled"},
      {Status::toBook, "to_book"},      {Status::toDo, "to_do"},             {Status::overdue, "overdue"}};
  for (const auto& [status, text] : statuses) {
    EXPECT_EQ(rawText(status), text);
    EXPECT_EQ(statusFromRawText(text), status);
  }
  EXPECT_EQ(statusFromRawText("toBook"), std::nullopt);
  for (Urgency u : {Urgency::late, Urgency::now, Urgency::month, Urgency::quarter, Urgency::later})
    EXPECT_EQ(urgencyFromRawText(rawText(u)), u);
  EXPECT_EQ(urgencyFromRawText("Late"), std::nullopt);
}

TEST(CycleValue, UrgenciesSortByDeclaration) {
  std::vector<Urgency> u = {Urgency::later, Urgency::late, Urgency::quarter, Urgency::now, Urgency::month};
  std::sort(u.begin(), u.end());
  EXPECT_EQ(u, (std::vector<Urgency>{Urgency::late, Urgency::now, Urgency::month, Urgency::quarter, Urgency::later}));
}

TEST(CycleValue, DerivedProperties) {
  struct Row {
    Status status;
    bool snoozed;
    bool isLate, isActionable, hasLateSince;
  };
  const Row rows[] = {
      {Status::overdue, false, true, true, true},     {Status::overdue, true, false, false, true},
      {Status::toBook, false, false, true, false},    {Status::toDo, true, false, false, false},
      {Status::needsInput, false, false, true, false}, {Status::booked, false, false, false, false},
      {Status::scheduled, false, false, false, false}, {Status::paused, false, false, false, false},
  };
  for (const Row& row : rows) {
    Cycle c("t", row.status);
    c.snoozed = row.snoozed;
    c.momentEnd = D("2025-02-08");
    SCOPED_TRACE(std::string(rawText(row.status)) + (row.snoozed ? " snoozed" : ""));
    EXPECT_EQ(c.isLate(), row.isLate);
    EXPECT_EQ(c.isActionable(), row.isActionable);
    EXPECT_EQ(c.lateSince(), row.hasLateSince ? c.momentEnd : std::nullopt);
  }
  Cycle windowless("t", Status::overdue);
  EXPECT_EQ(windowless.lateSince(), std::nullopt);
}

}  // namespace cycle_test
}  // namespace sorrelby
