#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/engine/DateAnswer.h"
#include "core/engine/DateQuestion.h"
#include "core/engine/ThingAnswers.h"
#include "core/engine/ThingDraft.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace thing_draft_test {

using testing::D;
DateDuration span(const char* text) { return DateDuration::parsing(text); }
MonthDay monthDay(const char* text) { return MonthDay::parsing(text); }

Rule rule(Schedule schedule, Mode mode = Mode::appointment, std::int64_t wait = 0) {
  return Rule{std::move(schedule), mode, wait};
}

ThingAnswers answers(std::optional<Rule> base, bool isOwn, bool hasHistory, bool comesBack = false) {
  ThingAnswers a;
  a.base = std::move(base);
  a.isOwn = isOwn;
  a.hasHistory = hasHistory;
  a.comesBack = comesBack;
  a.every = span("P1M");
  return a;
}

const Schedule seasonal = Schedule::seasonal(monthDay("10-01"), monthDay("12-15"));
const Schedule passport = Schedule::anchor("passport", span("-P6M"), false);

TEST(Drafting, DateQuestionByAnswersAndBaseSchedule) {
  struct Row {
    const char* name;
    ThingAnswers answers;
    DateQuestion expected;
  };
  const Row rows[] = {
      {"own and new ignores the base", answers(rule(seasonal), true, false, true), DateQuestion::when(true)},
      {"own and new, comes back false", answers(rule(Schedule::interval(span("P1Y"))), true, false, false),
       DateQuestion::when(false)},
      {"no base", answers(std::nullopt, false, true, false), DateQuestion::when(false)},
      {"interval, new: comes back whatever was answered", answers(rule(Schedule::interval(span("P1Y"))), false, false),
       DateQuestion::when(true)},
      {"interval with history", answers(rule(Schedule::interval(span("P1Y"))), false, true), DateQuestion::lastTime()},
      {"own interval with history", answers(rule(Schedule::interval(span("P1Y"))), true, true),
       DateQuestion::lastTime()},
      {"seasonal", answers(rule(seasonal), false, false), DateQuestion::season(monthDay("10-01"), monthDay("12-15"))},
      {"seasonal with history", answers(rule(seasonal), true, true),
       DateQuestion::season(monthDay("10-01"), monthDay("12-15"))},
      {"due anchor, new", answers(rule(Engine::onceByDate), false, false, true), DateQuestion::when(false)},
      {"due anchor with an offset, with history",
       answers(rule(Schedule::anchor("due", span("P1M"), false)), false, true), DateQuestion::none()},
      {"due anchor that renews", answers(rule(Schedule::anchor("due", span("P0D"), true)), false, false),
       DateQuestion::validity()},
      {"other anchor", answers(rule(passport), false, false), DateQuestion::validity()},
      {"other anchor with history", answers(rule(passport), false, true), DateQuestion::validity()},
      {"anchor key compared exactly", answers(rule(Schedule::anchor("Due", span("P0D"), false)), false, false),
       DateQuestion::validity()},
      {"once, new", answers(rule(Schedule::once()), false, false, true), DateQuestion::when(false)},
      {"once with history", answers(rule(Schedule::once()), false, true), DateQuestion::none()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Engine::dateQuestion(r.answers), r.expected);
  }
}

TEST(Drafting, QuestionComesBackOnlyForAnIntervalDraft) {
  EXPECT_TRUE(DateQuestion::when(true).comesBack());
  EXPECT_TRUE(DateQuestion::lastTime().comesBack());
  EXPECT_FALSE(DateQuestion::when(false).comesBack());
  EXPECT_FALSE(DateQuestion::season(monthDay("01-01"), monthDay("02-01")).comesBack());
  EXPECT_FALSE(DateQuestion::validity().comesBack());
  EXPECT_FALSE(DateQuestion::none().comesBack());
}

struct DraftRow {
  const char* name;
  ThingAnswers answers;
  CalendarDate today;
  ThingDraft expected;
};

ThingAnswers fresh(bool comesBack, const char* every, std::optional<DateAnswer> date, Mode mode = Mode::appointment,
                   std::int64_t waitDays = 0) {
  ThingAnswers a = answers(std::nullopt, true, false, comesBack);
  a.every = span(every);
  a.date = std::move(date);
  a.mode = mode;
  a.waitDays = waitDays;
  return a;
}

void expectDrafts(const DraftRow* begin, const DraftRow* end) {
  for (const DraftRow* r = begin; r != end; ++r) {
    SCOPED_TRACE(r->name);
    const ThingDraft d = Engine::draft(r->answers, r->today);
    EXPECT_EQ(d.rule, r->expected.rule);
    EXPECT_EQ(d.dueDate, r->expected.dueDate);
    EXPECT_EQ(d.lastDone, r->expected.lastDone);
  }
}

TEST(Drafting, DueDayOfTheWhenQuestion) {
  const CalendarDate today = D("2024-05-15");
  const Rule monthly = rule(Schedule::interval(span("P1M")));
  const Rule halfYearly = rule(Schedule::interval(span("P6M")));
  const DraftRow rows[] = {
      {"last done on the 31st, monthly: clamped to February's end",
       fresh(true, "P1M", DateAnswer::lastOn(D("2024-01-31"))), today, {monthly, D("2024-02-29"), {}}},
      {"two weeks ago, every six months", fresh(true, "P6M", DateAnswer::lastAgo(span("P2W"))), today,
       {halfYearly, D("2024-11-01"), {}}},
      {"within no time is today", fresh(true, "P1M", DateAnswer::within(span("P0D"))), today,
       {monthly, today, {}}},
      {"within three weeks", fresh(true, "P1M", DateAnswer::within(span("P3W"))), today,
       {monthly, D("2024-06-05"), {}}},
      {"before a past day keeps it", fresh(true, "P1M", DateAnswer::before(D("2023-12-24"))), today,
       {monthly, D("2023-12-24"), {}}},
      {"no date answer", fresh(true, "P1M", std::nullopt), today, {monthly, {}, {}}},
      {"one-off still moves a last-done day by the rhythm",
       fresh(false, "P1Y", DateAnswer::lastOn(D("2023-06-01"))), today,
       {rule(Engine::onceByDate), D("2024-06-01"), {}}},
      {"a negative rhythm is used as given", fresh(true, "-P1M", DateAnswer::lastOn(D("2024-03-31"))), today,
       {rule(Schedule::interval(span("-P1M"))), D("2024-02-29"), {}}},
      {"a span beyond the calendar gives no due day rather than an error",
       fresh(true, "P999999999999999999Y", DateAnswer::lastOn(D("2024-01-01"))), today,
       {rule(Schedule::interval(span("P999999999999999999Y"))), {}, {}}},
  };
  expectDrafts(std::begin(rows), std::end(rows));
}

TEST(Drafting, AsSoonAsPossibleIsTheProbeCyclesDueDay) {
  const CalendarDate today = D("2024-05-15");
  constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  const DraftRow rows[] = {
      // A one-off thing is due its lead time after it starts: the wait plus a 14-day margin.
      {"appointment with a 10-day wait", fresh(false, "P1M", DateAnswer::asap(), Mode::appointment, 10), today,
       {rule(Engine::onceByDate, Mode::appointment, 10), D("2024-06-08"), {}}},
      {"task: no wait", fresh(true, "P1M", DateAnswer::asap(), Mode::task, 10), today,
       {rule(Schedule::interval(span("P1M")), Mode::task, 0), D("2024-05-29"), {}}},
      {"a wait the cycle cannot compute with falls back to today",
       fresh(false, "P1M", DateAnswer::asap(), Mode::appointment, huge), today,
       {rule(Engine::onceByDate, Mode::appointment, huge), today, {}}},
  };
  expectDrafts(std::begin(rows), std::end(rows));
}

TEST(Drafting, RuleModeWaitAndScheduleFromTheBase) {
  const CalendarDate today = D("2024-05-15");

  ThingAnswers ownOverSeason = answers(rule(seasonal, Mode::appointment, 20), true, false, true);
  ownOverSeason.every = span("P2Y");
  ownOverSeason.mode = Mode::task;
  ownOverSeason.waitDays = 30;

  ThingAnswers keptTask = answers(rule(Schedule::interval(span("P1Y")), Mode::task, 12), false, true);
  keptTask.mode = Mode::appointment;  // not own: the base's mode stays
  keptTask.waitDays = 30;
  keptTask.lastDone = D("2024-01-10");

  ThingAnswers keptAppointment = answers(rule(Schedule::interval(span("P1Y")), Mode::appointment, 12), false, true);
  keptAppointment.mode = Mode::task;
  keptAppointment.waitDays = 30;

  ThingAnswers validity = answers(rule(passport, Mode::appointment, 60), false, false);
  validity.waitDays = 45;
  validity.validUntil = D("2031-03-01");
  validity.date = DateAnswer::within(span("P1W"));  // not asked: ignored

  ThingAnswers season = answers(rule(seasonal, Mode::task, 0), false, true);
  season.lastDone = D("2023-11-01");

  ThingAnswers onceDone = answers(rule(Schedule::once(), Mode::task, 0), false, true);
  onceDone.date = DateAnswer::before(D("2024-06-01"));

  const DraftRow rows[] = {
      {"own answers replace a seasonal base", ownOverSeason, today,
       {rule(Schedule::interval(span("P2Y")), Mode::task, 0), {}, {}}},
      {"a base task keeps its wait", keptTask, today,
       {rule(Schedule::interval(span("P1M")), Mode::task, 12), {}, D("2024-01-10")}},
      {"a base appointment takes the answered wait, last time absent", keptAppointment, today,
       {rule(Schedule::interval(span("P1M")), Mode::appointment, 30), {}, {}}},
      {"another anchor keeps its schedule, due on the validity day", validity, today,
       {rule(passport, Mode::appointment, 45), D("2031-03-01"), {}}},
      {"a season keeps its schedule and gives no days", season, today, {rule(seasonal, Mode::task, 0), {}, {}}},
      {"a once thing done before asks nothing", onceDone, today, {rule(Schedule::once(), Mode::task, 0), {}, {}}},
  };
  expectDrafts(std::begin(rows), std::end(rows));
}

TEST(Drafting, AnchorKeyOfARule) {
  EXPECT_EQ(Engine::anchorKey(rule(Schedule::interval(span("P1Y")))), "due");
  EXPECT_EQ(Engine::anchorKey(rule(seasonal)), "due");
  EXPECT_EQ(Engine::anchorKey(rule(Schedule::once())), "due");
  EXPECT_EQ(Engine::anchorKey(rule(passport)), "passport");
  EXPECT_EQ(Engine::anchorKey(rule(Schedule::anchor("", span("P0D"), true))), "");
}

TEST(Drafting, OnceByDateIsTheDueAnchorWithoutOffsetOrRenewal) {
  const auto* anchor = Engine::onceByDate.ifAnchor();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->key, "due");
  EXPECT_EQ(anchor->offset, DateDuration(0, 0, 0, 0, false));
  EXPECT_FALSE(anchor->renew);
}

TEST(Drafting, ThingNote) {
  struct Row {
    const char* text;
    std::optional<std::string> expected;
  };
  const Row rows[] = {
      {"  first\r\nsecond\rthird\n\n ", "first\nsecond\nthird"},
      {"\r\n\r", std::nullopt},
      {" \t\n\u00a0\u2028 ", std::nullopt},
      {"", std::nullopt},
      {"a\r\r\nb", "a\n\nb"},
      {"  inner  spaces  stay ", "inner  spaces  stay"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(Engine::thingNote(r.text), r.expected);
  }
}

JSONValue object(std::initializer_list<JSONObject::Member> members) { return JSONValue(JSONObject(members)); }

TEST(DraftingJSON, DateAnswerUsesTheWayKey) {
  const DateAnswer all[] = {DateAnswer::within(span("P3W")), DateAnswer::before(D("2024-07-01")),
                            DateAnswer::lastOn(D("2024-01-31")), DateAnswer::lastAgo(span("P3M")),
                            DateAnswer::asap()};
  for (const DateAnswer& a : all) EXPECT_EQ(decodeAs<DateAnswer>(toJSON(a)), a);

  EXPECT_EQ(toJSON(DateAnswer::lastAgo(span("P3M"))), object({{"way", "lastAgo"}, {"duration", "P3M"}}));
  EXPECT_EQ(toJSON(DateAnswer::asap()), object({{"way", "asap"}}));
  EXPECT_EQ(toJSON(DateAnswer::before(D("2024-07-01"))), object({{"way", "before"}, {"date", "2024-07-01"}}));

  try {
    decodeAs<DateAnswer>(object({{"way", "someday"}}));
    ADD_FAILURE() << "an unknown way was accepted";
  } catch (const DecodingError& e) {
    EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(e.message(), "Unknown way someday");
  }
  try {
    decodeAs<DateAnswer>(object({{"way", "within"}, {"date", "2024-07-01"}}));
    ADD_FAILURE() << "within without its duration was accepted";
  } catch (const DecodingError& e) {
    EXPECT_EQ(e.kind(), DecodingError::Kind::keyNotFound);
  }
  EXPECT_THROW(decodeAs<DateAnswer>(object({{"way", "lastOn"}, {"date", "2024-02-30"}})), CoreError);
}

TEST(DraftingJSON, DateQuestionIsWrittenWithItsKind) {
  EXPECT_EQ(toJSON(DateQuestion::when(false)), object({{"kind", "when"}, {"comesBack", false}}));
  EXPECT_EQ(toJSON(DateQuestion::season(monthDay("10-01"), monthDay("02-28"))),
            object({{"kind", "season"}, {"start", "10-01"}, {"end", "02-28"}}));
  EXPECT_EQ(toJSON(DateQuestion::lastTime()), object({{"kind", "lastTime"}}));
  EXPECT_EQ(toJSON(DateQuestion::none()), object({{"kind", "none"}}));
}

TEST(DraftingJSON, AnswersAndDraftRoundTrip) {
  ThingAnswers a = answers(rule(passport, Mode::task, 3), true, false, true);
  a.date = DateAnswer::lastAgo(span("P2W"));
  a.validUntil = D("2030-01-01");
  const JSONValue json = toJSON(a);
  const JSONObject& o = json.asObject();
  EXPECT_FALSE(o.contains("lastDone"));
  const auto back = decodeAs<ThingAnswers>(json);
  EXPECT_EQ(back.base, a.base);
  EXPECT_EQ(back.date, a.date);
  EXPECT_EQ(back.validUntil, a.validUntil);
  EXPECT_EQ(back.lastDone, std::nullopt);
  EXPECT_EQ(toJSON(back), json);

  for (const char* key : {"isOwn", "hasHistory", "comesBack", "every", "mode", "waitDays"}) {
    SCOPED_TRACE(key);
    JSONValue missing = json;
    missing.asObject().erase(key);
    EXPECT_THROW(decodeAs<ThingAnswers>(missing), DecodingError);
  }
  JSONValue nullDate = json;
  nullDate.asObject().set("date", nullptr);
  EXPECT_EQ(decodeAs<ThingAnswers>(nullDate).date, std::nullopt);

  const ThingDraft d{rule(Schedule::interval(span("P1Y")), Mode::appointment, 30), D("2024-06-01"), std::nullopt};
  EXPECT_EQ(decodeAs<ThingDraft>(toJSON(d)), d);
  EXPECT_FALSE(toJSON(d).asObject().contains("lastDone"));
  EXPECT_THROW(decodeAs<ThingDraft>(object({{"dueDate", "2024-06-01"}})), DecodingError);
}

}  // namespace thing_draft_test
}  // namespace sorrelby
