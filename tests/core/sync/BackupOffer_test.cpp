#include "core/sync/BackupOffer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby::BackupOffer {

void PrintTo(const Memory& m, std::ostream* os) {
  *os << "(" << m.answered << ", " << m.declines << ", " << (m.declinedOn ? m.declinedOn->description() : "none")
      << ")";
}

namespace backup_offer_test {

const CalendarDate D = CalendarDate::fromYearMonthDay(2026, 1, 10);
const std::vector<std::int64_t> waits = {7, 30};

TEST(BackupOffer, ShouldOffer) {
  struct Case {
    const char* name;
    Memory memory;
    bool backupOn = false;
    bool stop = false;
    std::int64_t active = 5;
    std::vector<std::int64_t> waits = backup_offer_test::waits;
    CalendarDate today = D;
    bool expected = true;
  };
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  const Case cases[] = {
      {.name = "fresh memory, enough things", .memory = {}},
      {.name = "one thing short", .memory = {}, .active = 4, .expected = false},
      {.name = "backup on", .memory = {}, .backupOn = true, .expected = false},
      {.name = "a stop recorded", .memory = {}, .stop = true, .expected = false},
      {.name = "settled", .memory = {true, 0, std::nullopt}, .expected = false},
      {.name = "first wait not over", .memory = {false, 1, D}, .today = D.adding(6), .expected = false},
      {.name = "first wait over", .memory = {false, 1, D}, .today = D.adding(7)},
      {.name = "second wait not over", .memory = {false, 2, D}, .today = D.adding(29), .expected = false},
      {.name = "second wait over", .memory = {false, 2, D}, .today = D.adding(30)},
      {.name = "more declines than waits", .memory = {false, 3, D}, .today = D.adding(10'000), .expected = false},
      {.name = "no waits, one decline", .memory = {false, 1, D}, .waits = {}, .today = D.adding(10'000),
       .expected = false},
      {.name = "declines without a day", .memory = {false, 1, std::nullopt}},
      {.name = "a negative count is none", .memory = {false, -1, D}},
      {.name = "a wait beyond every day", .memory = {false, 1, D}, .waits = {max}, .today = CalendarDate(max),
       .expected = false},
      {.name = "a wait before every day", .memory = {false, 1, CalendarDate(-1)}, .waits = {min},
       .today = CalendarDate(min)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shouldOffer(c.memory, c.backupOn, c.stop, c.active, 5, c.waits, c.today), c.expected) << c.name;
  }
}

TEST(BackupOffer, Answer) {
  const CalendarDate today = D.adding(40);
  struct Case {
    const char* name;
    bool accepted;
    Memory memory;
    std::vector<std::int64_t> waits;
    Outcome expected;
    bool finalDecline;
  };
  const Case cases[] = {
      {"accepting a fresh offer", true, {}, waits, {{true, 0, std::nullopt}, Next::signIn}, false},
      {"accepting keeps the counts", true, {false, 1, D}, waits, {{true, 1, D}, Next::signIn}, false},
      {"first decline", false, {}, waits, {{false, 1, today}, Next::none}, false},
      {"second decline", false, {false, 1, D}, waits, {{false, 2, today}, Next::none}, false},
      {"the final decline", false, {false, 2, D}, waits, {{true, 2, D}, Next::none}, true},
      {"no waits: the first decline settles", false, {}, {}, {{true, 0, std::nullopt}, Next::none}, true},
      {"a negative count counts from none", false, {false, -3, std::nullopt}, waits,
       {{false, 1, today}, Next::none}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isFinalDecline(c.memory, c.waits), c.finalDecline) << c.name;
    const Outcome got = answer(c.accepted, c.memory, c.waits, today);
    EXPECT_EQ(got.memory, c.expected.memory) << c.name;
    EXPECT_EQ(got.next, c.expected.next) << c.name;
  }
  EXPECT_EQ(rawText(Next::signIn), "signIn");
  EXPECT_EQ(nextFromRawText("none"), Next::none);
  EXPECT_EQ(nextFromRawText("SignIn"), std::nullopt);
}

TEST(BackupOffer, ReturningUser) {
  EXPECT_TRUE(showsReturningUser(0, false, false));
  EXPECT_FALSE(showsReturningUser(1, false, false));
  EXPECT_FALSE(showsReturningUser(0, true, false));
  EXPECT_FALSE(showsReturningUser(0, false, true));
}

TEST(BackupOffer, MemoryJSON) {
  EXPECT_EQ(toJSON(Memory{false, 2, D}).canonical(), R"({"answered":false,"declinedOn":"2026-01-10","declines":2})");
  EXPECT_EQ(toJSON(Memory{}).canonical(), R"({"answered":false,"declines":0})");
  for (const Memory& m : {Memory{}, Memory{true, 3, D}}) EXPECT_EQ(decodeAs<Memory>(toJSON(m)), m);
  EXPECT_EQ(decodeAs<Memory>(JSONValue::parse(R"({"answered":true,"declines":1,"declinedOn":null})")),
            (Memory{true, 1, std::nullopt}));
  EXPECT_THROW(decodeAs<Memory>(JSONValue::parse(R"({"answered":true})")), DecodingError);
  EXPECT_THROW(decodeAs<Memory>(JSONValue::parse(R"({"declines":0})")), DecodingError);
  EXPECT_THROW(decodeAs<Memory>(JSONValue::parse(R"({"answered":false,"declines":1.5})")), DecodingError);
}

}  // namespace backup_offer_test
}  // namespace sorrelby::BackupOffer
