// The JSON forms of the layout's values: round trips, optional keys left out, and
// raw texts that name no case refused.

#include <gtest/gtest.h>

#include "core/layout/CardLines.h"
#include "core/layout/Lines.h"
#include "core/layout/Lists.h"
#include "core/layout/Offers.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace json_forms_test {

using testing::D;

template <class T>
void expectRoundTrip(const T& value) {
  EXPECT_EQ(decodeAs<T>(JSONValue::parse(toJSON(value).canonical())), value);
}

TEST(LayoutJSON, RoundTrips) {
  Lists lists;
  lists.toPlace = {"a", "b"};
  lists.bands = {"b", "a"};
  lists.coming = {.soon = {"c"}, .quarter = {}, .later = {"d"}};
  lists.done = {{"o1", "a", D("2025-06-01"), false}, {"presumed-b", "b", D("2025-06-02"), true}};
  lists.todo.now = {"a"};
  lists.year = {"a", "b", "c", "d"};
  lists.actionable = 2;
  lists.headline = {.toPlace = 2, .late = 1, .nextId = "c", .nextDate = D("2025-06-20")};
  expectRoundTrip(lists);
  expectRoundTrip(Lists{});

  expectRoundTrip(Offers{true, true, true, false, true, true, WeekDrop::movePlan, PanelDrop::unplanMoment});
  expectRoundTrip(Offers{});
  expectRoundTrip(StatusLine{StatusLine::Key::planned, D("2025-06-20"), "09:30"});
  expectRoundTrip(StatusLine{StatusLine::Key::needsInput, std::nullopt, std::nullopt});
  expectRoundTrip(RhythmLine{RhythmLine::Key::dueOn, 3, D("2025-06-20")});
  expectRoundTrip(ComingBack{D("2025-06-20"), true});
  expectRoundTrip(CardLines{D("2025-01-01"), CardLines::Target{CardLines::Target::Key::by, D("2025-06-20"), 6},
                            CardLines::Call{CardLines::Call::Key::now, D("2025-07-01"), std::nullopt, 14},
                            CardLines::Folded{CardLines::Folded::Key::callNow, std::nullopt}});
  expectRoundTrip(CardLines{});
}

TEST(LayoutJSON, KeysAndRawTexts) {
  EXPECT_EQ(toJSON(Lists::Headline{}).canonical(), R"({"late":0,"toPlace":0})");
  EXPECT_EQ(toJSON(Offers{false, true, false, false, false, false, WeekDrop::book, std::nullopt}).canonical(),
            R"({"book":true,"bookmark":false,"call":false,"done":false,"notDone":false,"skip":false,"weekDrop":"book"})");
  EXPECT_EQ(toJSON(StatusLine{StatusLine::Key::scheduledDay, D("2025-06-20"), std::nullopt}).canonical(),
            R"({"date":"2025-06-20","key":"scheduledDay"})");
  EXPECT_EQ(toJSON(RhythmLine{RhythmLine::Key::months, 18, std::nullopt}).canonical(),
            R"({"count":18,"key":"months"})");
  EXPECT_EQ(toJSON(CardLines::Folded{CardLines::Folded::Key::doToday, std::nullopt}).canonical(),
            R"({"key":"doToday"})");
}

TEST(LayoutJSON, RefusesWhatItCannotRead) {
  const auto fails = [](const char* text, auto decoded) {
    using T = decltype(decoded);
    EXPECT_THROW(decodeAs<T>(JSONValue::parse(text)), DecodingError) << text;
  };
  fails(R"({"book":true,"bookmark":false,"call":false,"done":false,"notDone":false,"skip":false,"weekDrop":"drop"})",
        Offers{});
  fails(R"({"book":true,"bookmark":false,"call":false,"done":false,"notDone":false,"skip":false,"panelDrop":"not_done"})",
        Offers{});
  fails(R"({"book":true,"bookmark":false,"call":false,"done":false,"notDone":false})", Offers{});
  fails(R"({"key":"to_book"})", StatusLine{});
  fails(R"({"key":"fortnights","count":2})", RhythmLine{});
  fails(R"({"key":"later","date":"2025-06-20"})", CardLines::Target{});
  fails(R"({"key":"tomorrow","waitDays":3})", CardLines::Call{});
  fails(R"({"key":"callLater"})", CardLines::Folded{});
  fails(R"({"date":"2025-06-20"})", ComingBack{});
  std::string doneRowWithoutPresumed = toJSON(Lists{}).canonical();
  doneRowWithoutPresumed.replace(doneRowWithoutPresumed.find(R"("done":[])"), 9,
                                 R"("done":[{"id":"o","trackerId":"t","day":"2025-06-20"}])");
  fails(doneRowWithoutPresumed.c_str(), Lists{});
  fails(R"({"toPlace":0,"late":0,"nextId":3})", Lists::Headline{});
  fails(R"({"toPlace":[]})", Lists{});
}

}  // namespace json_forms_test
}  // namespace sorrelby
