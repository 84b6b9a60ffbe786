#include "core/calendar/CopyFollow.h"

#include <gtest/gtest.h>

#include <string>

#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby {
namespace copy_follow_test {

using CopyFollow::Action;
using CopyFollow::Agreement;
using CopyFollow::Base;
using CopyFollow::Copy;
using CopyFollow::Decision;
using CopyFollow::Input;
using CopyFollow::Moment;

const CalendarDate today = CalendarDate::fromYearMonthDay(2026, 3, 10);
CalendarDate day(int offset) { return today.adding(offset); }

const std::string earlier = "2026-03-01T08:00:00.000Z";
const std::string later = "2026-03-01T08:00:00.001Z";

TEST(CopyFollow, DecidesEachCase) {
  const Moment at9{day(2), "09:30"};
  const Moment at9later{day(4), "09:30"};
  const Moment wholeDay{day(2), std::nullopt};
  const Moment yesterday9{day(-1), "09:30"};
  const Moment yesterdayMoved{day(3), "09:30"};
  const Base base{at9.date, at9.time, earlier, std::nullopt};
  // Holds an appointment on day 4, booked on day 2.
  const Base booked{at9later.date, at9later.time, earlier, day(2)};
  const Base pastBase{yesterday9.date, yesterday9.time, earlier, std::nullopt};
  const Base todayBase{today, "09:30", earlier, std::nullopt};
  const Copy copyLater{at9later.date, at9later.time, later};
  const Agreement agreed{at9, at9};
  struct Case {
    const char* name;
    Input input;
    Decision expected;
  };
  const Case cases[] = {
      {"both whole-day on one day: the agreement records both",
       {today, Base{day(2), std::nullopt, earlier, std::nullopt}, Copy{day(2), std::nullopt, later}, std::nullopt,
        true},
       {Action::none(), Agreement{wholeDay, wholeDay}}},
      {"apart without agreement, the copy one millisecond later: the event follows",
       {today, base, copyLater, std::nullopt, true},
       {Action::moveBase(at9later), Agreement{at9later, at9later}}},
      {"apart without agreement, the copy without modification time: the copy follows",
       {today, base, Copy{at9later.date, at9later.time, std::nullopt}, std::nullopt, true},
       {Action::moveCopy(at9), Agreement{at9, at9}}},
      {"apart without agreement, equal stamps: the copy follows",
       {today, base, Copy{at9later.date, at9later.time, earlier}, std::nullopt, true},
       {Action::moveCopy(at9), Agreement{at9, at9}}},
      {"both changed since the agreement, the copy later: the event follows",
       {today, Base{day(5), "10:00", earlier, std::nullopt}, copyLater, agreed, true},
       {Action::moveBase(at9later), Agreement{at9later, at9later}}},
      {"only the event changed: the copy follows, whatever the stamps",
       {today, Base{day(5), "10:00", earlier, std::nullopt}, Copy{at9.date, at9.time, later}, agreed, true},
       {Action::moveCopy(Moment{day(5), "10:00"}), Agreement{Moment{day(5), "10:00"}, Moment{day(5), "10:00"}}}},
      {"only the copy changed: the event follows, whatever the stamps",
       {today, Base{at9.date, at9.time, later, std::nullopt}, Copy{at9later.date, at9later.time, earlier}, agreed,
        true},
       {Action::moveBase(at9later), Agreement{at9later, at9later}}},
      {"only the copy changed, but the event is past: the two moments are recorded",
       {today, pastBase, Copy{yesterdayMoved.date, yesterdayMoved.time, later}, Agreement{yesterday9, yesterday9},
        true},
       {Action::none(), Agreement{yesterday9, yesterdayMoved}}},
      {"the copy wins but lies before the booking day: the two moments are recorded",
       {today, booked, Copy{day(1), "09:30", later}, std::nullopt, true},
       {Action::none(), Agreement{at9later, Moment{day(1), "09:30"}}}},
      {"the copy moved to the booking day itself is followed",
       {today, booked, Copy{at9.date, at9.time, later}, Agreement{at9later, at9later}, true},
       {Action::moveBase(at9), Agreement{at9, at9}}},
      {"apart when they agreed, neither moved since: nothing, the same agreement",
       {today, base, copyLater, Agreement{at9, at9later}, true},
       {Action::none(), Agreement{at9, at9later}}},
      {"copy missing from a visible calendar, event dated today: delete the event",
       {today, todayBase, std::nullopt, Agreement{Moment{today, "09:30"}, Moment{today, "09:30"}}, true},
       {Action::deleteBase(), std::nullopt}},
      {"copy missing, calendar not visible: nothing, the agreement kept",
       {today, todayBase, std::nullopt, agreed, false},
       {Action::none(), agreed}},
      {"copy missing, never agreed: nothing",
       {today, todayBase, std::nullopt, std::nullopt, true},
       {Action::none(), std::nullopt}},
      {"copy missing, event dated yesterday: nothing, the agreement kept",
       {today, pastBase, std::nullopt, agreed, true},
       {Action::none(), agreed}},
      {"event gone, copy unchanged since the agreement: remove the copy",
       {today, std::nullopt, Copy{at9.date, at9.time, later}, agreed, false},
       {Action::removeCopy(), std::nullopt}},
      {"event gone, copy moved since: it stays, the agreement goes",
       {today, std::nullopt, copyLater, agreed, true},
       {Action::none(), std::nullopt}},
      {"event and copy gone", {today, std::nullopt, std::nullopt, agreed, true}, {Action::none(), std::nullopt}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyFollow::decide(c.input), c.expected) << c.name;
  }
}

TEST(CopyFollow, APastEventThatKeptItsPlaceStaysQuietOnTheNextDecision) {
  const Moment before{day(-1), "09:30"};
  const Moment moved{day(3), "09:30"};
  Input input{today, Base{before.date, before.time, earlier, std::nullopt}, Copy{moved.date, moved.time, later},
              Agreement{before, before}, true};
  const Decision first = CopyFollow::decide(input);
  ASSERT_EQ(first, (Decision{Action::none(), Agreement{before, moved}}));
  input.last = first.last;
  EXPECT_EQ(CopyFollow::decide(input), first);
}

TEST(CopyFollow, JSONForms) {
  const JSONValue inputJSON =
      JSONValue::parse(R"({"today":"2026-03-10","base":{"date":"2026-03-12","updatedAt":"s","bookedOn":"2026-03-09"},)"
                       R"("copy":{"date":"2026-03-13","time":"09:30"},"calendarVisible":true})");
  const Input input = decodeAs<Input>(inputJSON);
  EXPECT_EQ(input.base, (Base{day(2), std::nullopt, "s", day(-1)}));
  EXPECT_EQ(input.copy, (Copy{day(3), "09:30", std::nullopt}));
  EXPECT_FALSE(input.last);
  EXPECT_EQ(toJSON(input), inputJSON);
  EXPECT_THROW(decodeAs<Input>(JSONValue::parse(R"({"today":"2026-03-10"})")), DecodingError);
  EXPECT_THROW(decodeAs<Base>(JSONValue::parse(R"({"date":"2026-03-12"})")), DecodingError);

  EXPECT_EQ(toJSON(Decision{Action::moveBase(Moment{day(3), std::nullopt}), std::nullopt}).canonical(),
            R"({"action":"moveBase","date":"2026-03-13"})");
  EXPECT_EQ(toJSON(Decision{Action::deleteBase(), std::nullopt}).canonical(), R"({"action":"deleteBase"})");
  const Moment m{day(2), "09:30"};
  EXPECT_EQ(toJSON(Decision{Action::removeCopy(), Agreement{m, m}}).canonical(),
            R"({"action":"removeCopy","last":{"booking":{"date":"2026-03-12","time":"09:30"},)"
            R"("event":{"date":"2026-03-12","time":"09:30"}}})");
}

}  // namespace copy_follow_test
}  // namespace sorrelby
