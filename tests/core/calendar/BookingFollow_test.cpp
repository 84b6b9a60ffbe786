#include "core/calendar/BookingFollow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/engine/Occurrence.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby {
namespace booking_follow_test {

using BookingFollow::decide;
using BookingFollow::Input;

JSONValue readFixture(const std::string& name) {
  std::ifstream file(std::string(SORRELBY_SOURCE_DIR) + "/tests/core/calendar/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return JSONValue::parse(text.str());
}

// Each case of the fixture: an input as JSON and the decision it must give, as JSON.
// Reading the input and writing it back must also give the fixture's text.
TEST(BookingFollow, DecidesEveryCaseOfTheFixture) {
  const JSONValue cases = readFixture("BookingFollowCases.json");
  ASSERT_FALSE(cases.asArray().empty());
  for (const JSONValue& item : cases.asArray()) {
    const JSONObject& fixture = item.asObject();
    SCOPED_TRACE(fixture.find("case")->asString());
    const JSONValue& inputJSON = *fixture.find("input");
    const Input input = decodeAs<Input>(inputJSON);
    EXPECT_EQ(toJSON(input).canonical(), inputJSON.canonical());
    EXPECT_EQ(toJSON(decide(input)).canonical(), fixture.find("decision")->canonical());
  }
}

TEST(BookingFollow, DecisionsAreStableOnceApplied) {
  // The worked example: the event moves from T+5 09:30 to T+7 10:00; once the
  // caller has rescheduled the booking and stored the agreement, the next run
  // changes nothing.
  const CalendarDate today = CalendarDate::fromYearMonthDay(2026, 3, 10);
  const BookingFollow::Moment before{today.adding(5), "09:30"};
  const BookingFollow::Moment after{today.adding(7), "10:00"};
  Input input{today,
              "09:00",
              {before.date, before.time, today, "2026-03-01T08:00:00.000Z"},
              BookingFollow::Event{after.date, after.time, "2026-03-02T08:00:00.000Z"},
              BookingFollow::Agreement{before, before},
              true};
  const BookingFollow::Decision first = decide(input);
  ASSERT_EQ(first, (BookingFollow::Decision{BookingFollow::Action::rescheduleBooking(after),
                                            BookingFollow::Agreement{after, after}}));

  input.booking.date = after.date;
  input.booking.time = after.time;
  input.last = first.last;
  EXPECT_EQ(decide(input), (BookingFollow::Decision{BookingFollow::Action::none(), first.last}));
}

TEST(BookingFollow, InputReadsAbsentOptionalsAndRequiresTheRest) {
  const std::string booking = R"("booking":{"date":"2026-03-15","bookedOn":"2026-03-10","updatedAt":"s"})";
  const Input input = decodeAs<Input>(
      JSONValue::parse(R"({"today":"2026-03-10","defaultTime":"09:00",)" + booking + R"(,"calendarVisible":false})"));
  EXPECT_FALSE(input.event);
  EXPECT_FALSE(input.last);
  EXPECT_FALSE(input.booking.time);

  EXPECT_THROW(decodeAs<Input>(JSONValue::parse(R"({"today":"2026-03-10","defaultTime":"09:00",)" + booking + "}")),
               DecodingError);
  // A day that is not a year-month-day text is refused too.
  EXPECT_ANY_THROW(decodeAs<BookingFollow::Moment>(JSONValue::parse(R"({"date":"15/03/2026"})")));
}

TEST(BookingFollow, CanRestoreOnlyAnOpenUnbookedOccurrenceUntilTheLastDay) {
  const CalendarDate today = CalendarDate::fromYearMonthDay(2026, 3, 10);
  const Occurrence open{.id = "o1", .bookedOn = today.adding(-3)};
  const Occurrence done{.id = "o1", .outcome = Outcome::done};
  const Occurrence booked{.id = "o1", .appointmentDate = today.adding(2)};
  struct Case {
    const char* name;
    std::optional<Occurrence> occurrence;
    CalendarDate until;
    bool expected;
  };
  const Case cases[] = {
      {"open, last day later", open, today.adding(1), true},
      {"open, on the last day itself", open, today, true},
      {"open, last day passed", open, today.adding(-1), false},
      {"no occurrence", std::nullopt, today.adding(1), false},
      {"closed by an outcome", done, today.adding(1), false},
      {"booked again already", booked, today.adding(1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BookingFollow::canRestore(c.occurrence, c.until, today), c.expected) << c.name;
  }
}

}  // namespace booking_follow_test
}  // namespace sorrelby
