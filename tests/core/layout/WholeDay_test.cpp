// Whole-day items packed into rows over the shown days.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/layout/WholeDay.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {

void PrintTo(const WholeDayPlacement& p, std::ostream* out) { *out << toJSON(p).canonical(); }

namespace whole_day_test {

using testing::D;

using Placements = std::vector<WholeDayPlacement>;

// The week of Monday 9 June 2025.
const CalendarDate from = D("2025-06-09"), to = D("2025-06-15");

WholeDayItem item(const char* id, const char* first, const char* last) { return {id, D(first), D(last)}; }

TEST(WholeDayRows, Cases) {
  struct Case {
    const char* name;
    std::vector<WholeDayItem> items;
    Placements expected;
  };
  const Case cases[] = {
      {"from the day before the week to its third day", {item("a", "2025-06-08", "2025-06-11")},
       {{"a", 0, 2, 0, true, false}}},
      {"over the week and beyond", {item("a", "2025-06-01", "2025-06-30")}, {{"a", 0, 6, 0, true, true}}},
      {"ending the day before, or beginning the day after", {item("a", "2025-06-01", "2025-06-08"),
                                                             item("b", "2025-06-16", "2025-06-16")}, {}},
      {"on the edges", {item("a", "2025-06-15", "2025-06-15"), item("b", "2025-06-09", "2025-06-09")},
       {{"b", 0, 0, 0, false, false}, {"a", 6, 6, 0, false, false}}},
      {"a last day before the first is the first", {item("a", "2025-06-12", "2025-06-10")},
       {{"a", 3, 3, 0, false, false}}},
      {"longer first on the same day, then the first free row",
       {item("A", "2025-06-10", "2025-06-11"), item("B", "2025-06-10", "2025-06-13"), item("C", "2025-06-12", "2025-06-12")},
       {{"B", 1, 4, 0, false, false}, {"A", 1, 2, 1, false, false}, {"C", 3, 3, 1, false, false}}},
      {"the same days keep the input order", {item("x", "2025-06-10", "2025-06-10"), item("y", "2025-06-10", "2025-06-10")},
       {{"x", 1, 1, 0, false, false}, {"y", 1, 1, 1, false, false}}},
      {"the first free row from the top, though a lower one is emptier",
       {item("long", "2025-06-09", "2025-06-11"), item("a", "2025-06-09", "2025-06-09"), item("b", "2025-06-13", "2025-06-13")},
       {{"long", 0, 2, 0, false, false}, {"a", 0, 0, 1, false, false}, {"b", 4, 4, 0, false, false}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Engine::wholeDayRows(c.items, from, to), c.expected) << c.name;
  }
  EXPECT_TRUE(Engine::wholeDayRows({item("a", "2025-06-10", "2025-06-10")}, to, from).empty());
  EXPECT_EQ(Engine::wholeDayRows({item("a", "2025-06-01", "2025-06-30")}, from, from),
            (Placements{{"a", 0, 0, 0, true, true}}));
}

TEST(WholeDayRows, JSON) {
  const WholeDayItem i = item("event-1", "2025-06-08", "2025-06-11");
  EXPECT_EQ(toJSON(i).canonical(), R"({"first":"2025-06-08","id":"event-1","last":"2025-06-11"})");
  EXPECT_EQ(decodeAs<WholeDayItem>(toJSON(i)), i);
  const WholeDayPlacement p{"event-1", 0, 2, 1, true, false};
  EXPECT_EQ(toJSON(p).canonical(),
            R"({"continuesAfter":false,"continuesBefore":true,"first":0,"id":"event-1","last":2,"row":1})");
  EXPECT_EQ(decodeAs<WholeDayPlacement>(toJSON(p)), p);
  EXPECT_THROW(decodeAs<WholeDayPlacement>(JSONValue::parse(R"({"id":"e","first":0,"last":2,"row":1})")), DecodingError);
}

}  // namespace whole_day_test
}  // namespace sorrelby
