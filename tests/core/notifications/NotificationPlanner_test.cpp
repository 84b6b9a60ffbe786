// The planner: fixture pairs of an input and its whole expected plan (plans/*.input.json and
// plans/*.plan.json), then the reminder steps, the pending cap and horizons at the calendar's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/notifications/NotificationPlanner.h"
#include "tests/core/notifications/Printing.h"
#include "tests/support/Dates.h"
#include "core/values/JSONCoding.h"

namespace sorrelby::NotificationPlanner {
namespace notification_planner_test {

const std::filesystem::path fixtureFolder =
    std::filesystem::path(SORRELBY_SOURCE_DIR) / "tests/core/notifications/plans";

JSONValue readJSON(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return JSONValue::parse(text.str());
}

// A plan as text, one request per line, so that a failure shows the plan and where it differs.
std::string planText(const JSONValue& plan) {
  const JSONObject& o = plan.asObject();
  std::string text = "truncated " + requiredMember(o, "truncated").canonical() + "\n";
  for (const JSONValue& request : requiredMember(o, "requests").asArray()) text += request.canonical() + "\n";
  return text;
}

std::vector<std::string> fixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(fixtureFolder)) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".input.json";
    if (file.size() > suffix.size() && file.ends_with(suffix)) {
      names.push_back(file.substr(0, file.size() - suffix.size()));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

class PlanFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(PlanFixture, GivesTheExpectedPlan) {
  const Input input = decodeAs<Input>(readJSON(fixtureFolder / (GetParam() + ".input.json")));
  const JSONValue expected = readJSON(fixtureFolder / (GetParam() + ".plan.json"));
  const Plan actual = plan(input);
  EXPECT_EQ(planText(toJSON(actual)), planText(expected));
  // The expected file reads as a plan, and as this one.
  EXPECT_EQ(decodeAs<Plan>(expected), actual);
}

INSTANTIATE_TEST_SUITE_P(Plans, PlanFixture, ::testing::ValuesIn(fixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(PlanFixtures, EveryInputHasItsPlan) {
  ASSERT_FALSE(fixtureNames().empty());
  for (const std::string& name : fixtureNames()) {
    EXPECT_TRUE(std::filesystem::exists(fixtureFolder / (name + ".plan.json"))) << name;
  }
}

using testing::D;

// ---- Steps ----

struct StepsRow {
  const char* name;
  std::int64_t start;  // days from the due day
  std::int64_t end;
  std::vector<std::pair<std::int64_t, Tone>> expected;  // days from the due day, tone
};

TEST(Steps, AreLaidFromTheStartWithGapsByBand) {
  constexpr Tone g = Tone::gentle, s = Tone::soon, o = Tone::overdue;
  const std::vector<StepsRow> rows = {
      {"from 30 days before",
       -30,
       200,
       {{-30, g}, {-16, g}, {-2, s}, {5, o}, {12, o}, {19, o}, {26, o}, {33, o}, {47, o}, {61, o}, {75, o},
        {89, o}, {103, o}, {133, o}, {163, o}, {193, o}}},
      {"15 days before is gentle, then soon", -15, 0, {{-15, g}, {-1, s}}},
      {"14 days before is soon", -14, 0, {{-14, s}, {-7, s}, {0, s}}},
      {"the due day is soon, a week later overdue", 0, 7, {{0, s}, {7, o}}},
      {"one day after is overdue", 1, 8, {{1, o}, {8, o}}},
      {"a week apart through 27 days after", 27, 41, {{27, o}, {34, o}}},
      {"two weeks apart from 28 days after", 28, 90, {{28, o}, {42, o}, {56, o}, {70, o}, {84, o}}},
      {"90 days after is followed two weeks later", 90, 104, {{90, o}, {104, o}}},
      {"a month apart from 91 days after", 91, 151, {{91, o}, {121, o}, {151, o}}},
      {"a gentle step crosses into the soon band", -20, -6, {{-20, g}, {-6, s}}},
      {"the end day is the start day", 5, 5, {{5, o}}},
      {"the end before the start", 5, 4, {}},
  };
  const CalendarDate due = D("2026-05-10");
  for (const StepsRow& row : rows) {
    std::vector<Step> expected;
    for (const auto& [offset, tone] : row.expected) expected.push_back({due.adding(offset), tone});
    EXPECT_EQ(steps(due.adding(row.start), due, due.adding(row.end)), expected) << row.name;
  }
}

TEST(Steps, DueDaysBeyondAnyCalendarStillGiveAWalk) {
  const CalendarDate start = D("2026-01-01");
  const CalendarDate farAhead(std::numeric_limits<std::int64_t>::max());
  const CalendarDate farBehind(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(steps(start, farAhead, start.adding(20)),
            (std::vector<Step>{{start, Tone::gentle}, {start.adding(14), Tone::gentle}}));
  EXPECT_EQ(steps(start, farBehind, start.adding(40)),
            (std::vector<Step>{{start, Tone::overdue}, {start.adding(30), Tone::overdue}}));
}

// ---- The pending cap ----

Request request(std::string key, std::int64_t minute, Kind kind) {
  return Request{.key = std::move(key), .fireAt = LocalDateTime(D("2026-03-01"), minute), .kind = kind,
                 .trackerIds = {"t"}};
}

// "r" stands for a reminder, "a" for an appointment; each fires a minute after the one before.
std::vector<Request> ordered(std::string_view kinds) {
  std::vector<Request> list;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string key = std::string(1, kinds[i]) + std::to_string(100 + i);
    const Kind kind = kinds[i] == 'a' ? Kind::appointment : Kind::reminder;
    list.push_back(request(key, 600 + static_cast<std::int64_t>(i), kind));
  }
  return list;
}

std::string keysOf(const Plan& plan) {
  std::string keys = plan.truncated ? "cut:" : "whole:";
  for (const Request& r : plan.requests) keys += " " + r.key;
  return keys;
}

TEST(CapPending, KeepsReservedAppointmentsAndTheEarliestOthers) {
  struct Row {
    const char* name;
    std::string_view kinds;
    std::int64_t maxPending;
    std::int64_t reserved;
    const char* expected;
  };
  const Row rows[] = {
      {"fits", "rrar", 4, 2, "whole: r100 r101 a102 r103"},
      {"one too many", "rrrrr", 4, 2, "cut: r100 r101 r102 s:2026-03-01"},
      {"late appointments keep their place", "rrrrraa", 4, 1, "cut: r100 r101 s:2026-03-01 a105"},
      {"appointments beyond the reserve compete", "araaar", 4, 1, "cut: a100 r101 a102 s:2026-03-01"},
      {"a reserve that fills every place but the sentinel's", "rraaaa", 4, 3, "cut: s:2026-03-01 a102 a103 a104"},
      {"a reserve larger than the maximum", "raaaaa", 3, 70, "cut: s:2026-03-01 a101 a102"},
      {"no place at all: the sentinel alone", "ar", 0, 20, "cut: s:2026-03-01"},
      {"one place: the sentinel alone", "ar", 1, 20, "cut: s:2026-03-01"},
      {"a negative maximum counts as 0", "a", -5, 20, "cut: s:2026-03-01"},
      {"a negative reserve counts as 0", "raa", 2, -1, "cut: r100 s:2026-03-01"},
      {"an empty list", "", 0, 0, "whole:"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(keysOf(capPending(ordered(row.kinds), row.maxPending, row.reserved)), row.expected) << row.name;
  }
}

TEST(CapPending, TheSentinelFiresWhenTheFirstDroppedRequestWould) {
  std::vector<Request> list = ordered("arrr");
  list[1].fireAt = LocalDateTime(D("2026-03-02"), 570);
  list[2].fireAt = LocalDateTime(D("2026-03-03"), 570);
  list[3].fireAt = LocalDateTime(D("2026-03-03"), 600);
  const Plan plan = capPending(list, 3, 1);
  ASSERT_EQ(plan.requests.size(), 3u);
  EXPECT_EQ(plan.requests.back(),
            (Request{.key = "s:2026-03-03", .fireAt = LocalDateTime(D("2026-03-03"), 570), .kind = Kind::sentinel,
                     .message = Message{.key = "notif.sentinel"}}));
}

// ---- Horizons at the end of the calendar ----

TEST(Plan, AHorizonBeyondTheCalendarEndsOnItsLastDay) {
  const auto booked = [](const char* id, CalendarDate on) {
    return Thing{.id = id, .title = "Rendez-vous", .status = Status::booked, .appointmentDate = on};
  };
  Input input{.now = LocalDateTime(D("2026-03-01"), 600),
              .things = {booked("last", CalendarDate::fromYearMonthDay(10000, 1, 1)),
                         booked("after", CalendarDate::fromYearMonthDay(10000, 1, 2)),
                         Thing{.id = "s", .title = "Ski", .profileId = "fam", .status = Status::toDo,
                               .bookFrom = D("2026-01-01"), .momentEnd = D("2026-12-31"), .seasonal = true}},
              .profiles = {Profile{.id = "fam", .notifyMode = NotifyMode::digest}}};
  input.settings.digest = Digest{.frequency = Digest::Frequency::monthly, .weekday = std::nullopt, .monthday = 31};
  input.settings.appointmentReminders.weekBefore = true;
  // The last day a request may fire on is 9999-12-31: the day-before reminder of an appointment
  // on 10000-01-01 is kept, that of one on 10000-01-02 is not; the digests stop with the season.
  const std::vector<std::string> expected = {
      "d:2026-03-31", "d:2026-05-31", "d:2026-07-31", "d:2026-08-31", "d:2026-10-31", "d:2026-12-31",
      "w:last:10000-01-01", "w:after:10000-01-02", "a:last:10000-01-01"};
  for (const std::int64_t horizon : {std::int64_t{1} << 62, std::numeric_limits<std::int64_t>::max()}) {
    input.limits.horizonDays = horizon;
    const Plan p = plan(input);
    std::vector<std::string> keys;
    for (const Request& r : p.requests) keys.push_back(r.key);
    EXPECT_EQ(keys, expected) << horizon;
    EXPECT_FALSE(p.truncated);
  }
}

TEST(Plan, AMomentAfterTheCalendarsLastDayPlansNothing) {
  const CalendarDate last = CalendarDate::fromYearMonthDay(9999, 12, 31);
  const Thing thing{.id = "t", .title = "Dentist", .status = Status::toBook, .bookFrom = last, .momentEnd = last};
  const Input input{.now = LocalDateTime(CalendarDate::fromYearMonthDay(10000, 1, 1), 0), .things = {thing}};
  EXPECT_EQ(plan(input), Plan{});
  // On the last day itself, the reminder step of that day is still planned.
  const Input lastDay{.now = LocalDateTime(last, 0), .things = {thing}};
  const Plan p = plan(lastDay);
  ASSERT_EQ(p.requests.size(), 1u);
  EXPECT_EQ(p.requests[0].key, "r:me:9999-12-31");
}

}  // namespace notification_planner_test
}  // namespace sorrelby::NotificationPlanner
