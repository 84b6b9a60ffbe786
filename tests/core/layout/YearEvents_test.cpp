// The long calendar events of the year frieze: which get a bar, and their lines and titles.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/layout/YearEvents.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {

void PrintTo(const YearEventPlacement& p, std::ostream* out) { *out << toJSON(p).canonical(); }

namespace year_events_test {

using testing::D;

using T = YearEventPlacement::Title;
using Box = YearEventSpec::Box;

YearEventItem item(const char* id, const char* first, const char* last, std::optional<std::int64_t> minutes = {},
                   bool ofThing = false) {
  return {id, D(first), D(last), minutes, ofThing};
}

std::vector<std::string> ids(const std::vector<YearEventItem>& items) {
  std::vector<std::string> out;
  for (const YearEventItem& i : items) out.push_back(i.id);
  return out;
}

TEST(YearEvents, ChoosesLongEventsThatMeetTheRange) {
  const CalendarDate from = D("2025-01-01"), until = D("2026-01-01");
  const struct {
    YearEventItem item;
    bool chosen;
  } cases[] = {
      {item("one whole day", "2025-03-01", "2025-03-01"), false},
      {item("two whole days", "2025-03-01", "2025-03-02"), true},
      {item("a last day before the first counts as one day", "2025-03-05", "2025-03-01"), false},
      {item("1440 minutes on one day", "2025-03-01", "2025-03-01", 1440), true},
      {item("1439 minutes over midnight", "2025-03-01", "2025-03-02", 1439), false},
      {item("ends on from", "2024-12-20", "2025-01-01"), true},
      {item("ends before from", "2024-12-20", "2024-12-31"), false},
      {item("starts the day before until", "2025-12-31", "2026-01-05"), true},
      {item("starts on until", "2026-01-01", "2026-01-05"), false},
      {item("of a thing", "2025-03-01", "2025-03-10", std::nullopt, true), false},
      {item("timed, of a thing", "2025-03-01", "2025-03-10", 20000, true), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Engine::yearEvents({c.item}, from, until).size(), c.chosen ? 1u : 0u) << c.item.id;
  }
  // Days at the ends of the integers neither overflow nor count as short.
  const YearEventItem vast{"vast", CalendarDate(std::numeric_limits<std::int64_t>::min()),
                           CalendarDate(std::numeric_limits<std::int64_t>::max()), std::nullopt, false};
  EXPECT_EQ(ids(Engine::yearEvents({vast}, from, until)), std::vector<std::string>{"vast"});
}

TEST(YearEvents, DrawingOrder) {
  const std::vector<YearEventItem> items{
      item("late start", "2025-05-01", "2025-05-03"),     item("short", "2025-03-01", "2025-03-02"),
      item("long", "2025-03-01", "2025-03-20"),           item("same as short", "2025-03-01", "2025-03-02"),
      item("backwards", "2025-02-10", "2025-02-01", 3000), item("timed, longest", "2025-03-01", "2025-03-25", 1500),
  };
  EXPECT_EQ(ids(Engine::yearEvents(items, D("2025-01-01"), D("2026-01-01"))),
            (std::vector<std::string>{"backwards", "timed, longest", "long", "short", "same as short", "late start"}));
  EXPECT_EQ(Engine::yearEvents(items, D("2025-01-01"), D("2026-01-01"))[0], items[4]);  // carried unchanged
}

TEST(YearEventLines, TheWorkedCard) {
  const YearEventSpec spec{100, 4, 6, {{"a", 0, 30, 10}, {"b", 34, 40, 20}, {"c", 70, 80, 40}, {"d", 90, 100, 60}}};
  const YearEventLines lines = Engine::yearEventLines(spec);
  EXPECT_EQ(lines.placements, (std::vector<YearEventPlacement>{{"a", 0, T::inside, std::nullopt},
                                                              {"b", 0, T::after, 44},
                                                              {"c", 1, T::before, 26},
                                                              {"d", 2, T::before, 26}}));
  EXPECT_EQ(lines.lines, 3);
}

TEST(YearEventLines, TitlePlacesAndLines) {
  const struct {
    const char* name;
    YearEventSpec spec;
    std::vector<YearEventPlacement> expected;
    std::int64_t lines;
  } cases[] = {
      {"inside wins even where after would fit", {100, 4, 6, {{"a", 0, 22, 10}}},
       {{"a", 0, T::inside, std::nullopt}}, 1},
      {"after exactly at the limit", {100, 4, 6, {{"a", 0, 20, 76}}}, {{"a", 0, T::after, 24}}, 1},
      {"before exactly at the card's edge", {100, 4, 6, {{"a", 30, 95, 26}, {"b", 40, 70, 36}}},
       {{"a", 0, T::inside, std::nullopt}, {"b", 1, T::before, 0}}, 2},
      // Hidden titles keep their bars' room: b starts a gap after a's bar, c overlaps b.
      {"hidden", {40, 4, 6, {{"a", 0, 10, 50}, {"b", 14, 20, 50}, {"c", 18, 30, 50}}},
       {{"a", 0, T::hidden, std::nullopt}, {"b", 0, T::hidden, std::nullopt}, {"c", 1, T::hidden, std::nullopt}}, 2},
      // c fits a gap after b's title on line 1; d goes back up to line 0, a gap after a.
      {"each box takes the first line with room",
       {200, 4, 6, {{"a", 0, 100, 10}, {"b", 50, 60, 5}, {"c", 75, 85, 5}, {"d", 104, 120, 1}}},
       {{"a", 0, T::inside, std::nullopt}, {"b", 1, T::after, 64}, {"c", 1, T::after, 89},
        {"d", 0, T::inside, std::nullopt}}, 2},
      {"no boxes", {100, 4, 6, {}}, {}, 0},
  };
  for (const auto& c : cases) {
    const YearEventLines out = Engine::yearEventLines(c.spec);
    EXPECT_EQ(out.placements, c.expected) << c.name;
    EXPECT_EQ(out.lines, c.lines) << c.name;
  }
}

TEST(YearEventsJSON, FormsAndRefusals) {
  const YearEventItem timed = item("e", "2025-03-01", "2025-03-02", 1500, true);
  EXPECT_EQ(toJSON(timed).canonical(),
            R"({"first":"2025-03-01","id":"e","last":"2025-03-02","minutes":1500,"ofThing":true})");
  EXPECT_EQ(decodeAs<YearEventItem>(toJSON(timed)), timed);
  EXPECT_EQ(toJSON(item("e", "2025-03-01", "2025-03-02")).canonical(),
            R"({"first":"2025-03-01","id":"e","last":"2025-03-02","ofThing":false})");
  EXPECT_EQ(decodeAs<YearEventItem>(JSONValue::parse(R"({"id":"e","first":"2025-03-01","last":"2025-03-02"})")),
            item("e", "2025-03-01", "2025-03-02"));

  const YearEventSpec spec{100, 4, 6.5, {{"a", 0, 30, 10.25}}};
  EXPECT_EQ(toJSON(spec).canonical(),
            R"({"boxes":[{"id":"a","left":0,"right":30,"title":10.25}],"gap":4,"limit":100,"padding":6.5})");
  EXPECT_EQ(decodeAs<YearEventSpec>(toJSON(spec)), spec);

  const YearEventPlacement after{"b", 2, T::after, 44};
  EXPECT_EQ(toJSON(after).canonical(), R"({"id":"b","line":2,"title":"after","titleX":44})");
  EXPECT_EQ(decodeAs<YearEventPlacement>(toJSON(after)), after);
  EXPECT_EQ(toJSON(YearEventPlacement{"a", 0, T::hidden, std::nullopt}).canonical(),
            R"({"id":"a","line":0,"title":"hidden"})");

  const auto fails = [](const char* text, auto decoded) {
    using V = decltype(decoded);
    EXPECT_THROW(decodeAs<V>(JSONValue::parse(text)), DecodingError) << text;
  };
  fails(R"({"id":"e","first":"2025-03-01"})", YearEventItem{});
  fails(R"({"id":"e","first":"2025-03-01","last":"2025-03-02","minutes":1.5})", YearEventItem{});
  fails(R"({"id":"e","first":"2025-03-01","last":"2025-03-02","ofThing":0})", YearEventItem{});
  fails(R"({"limit":100,"gap":4,"padding":6})", YearEventSpec{});
  fails(R"({"limit":true,"gap":4,"padding":6,"boxes":[]})", YearEventSpec{});
  fails(R"({"limit":100,"gap":4,"padding":6,"boxes":[{"id":"a","left":0,"right":30}]})", YearEventSpec{});
  fails(R"({"id":"b","line":1.5,"title":"after"})", YearEventPlacement{});
  fails(R"({"id":"b","line":1,"title":"outside"})", YearEventPlacement{});
}

}  // namespace year_events_test
}  // namespace sorrelby
