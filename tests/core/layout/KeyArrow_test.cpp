// Where an arrow key moves the selection over a leading list and a grid.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "core/layout/KeyArrow.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace key_arrow_test {

using A = KeyArrow;
constexpr auto none = std::nullopt;
constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();

struct ArrowCase {
  A arrow;
  std::optional<std::int64_t> from;
  std::int64_t count, leading, columns;
  std::optional<std::int64_t> expected;
};

void expectTargets(const char* name, std::initializer_list<ArrowCase> cases) {
  for (const ArrowCase& c : cases) {
    EXPECT_EQ(Engine::arrowTarget(c.arrow, c.from, c.count, c.leading, c.columns), c.expected)
        << name << ": " << rawText(c.arrow) << " from " << (c.from ? std::to_string(*c.from) : "none") << " of "
        << c.count << ", " << c.leading << " leading, " << c.columns << " columns";
  }
}

TEST(KeyArrow, GridOfSevenInThreeColumns) {
  expectTargets("rows 0-2, 3-5, 6",
                {{A::down, 4, 7, 0, 3, 6}, {A::down, 5, 7, 0, 3, 6}, {A::down, 6, 7, 0, 3, 6},
                 {A::down, 3, 7, 0, 3, 6}, {A::down, 1, 7, 0, 3, 4},
                 {A::up, 6, 7, 0, 3, 3}, {A::up, 1, 7, 0, 3, 1}, {A::up, 5, 7, 0, 3, 2},
                 {A::left, 0, 7, 0, 3, 0}, {A::left, 3, 7, 0, 3, 2},
                 {A::right, 6, 7, 0, 3, 6}, {A::right, 2, 7, 0, 3, 3}});
  // A full last row: nothing below the second row's ends.
  expectTargets("rows 0-2, 3-5", {{A::down, 4, 6, 0, 3, 4}, {A::down, 1, 6, 0, 3, 4}});
}

TEST(KeyArrow, LeadingListBeforeTheGrid) {
  // Leading 0 and 1, then the grid rows 2-4 and 5-6.
  expectTargets("2 leading, 3 columns",
                {{A::down, 1, 7, 2, 3, 2}, {A::up, 3, 7, 2, 3, 1}, {A::up, 2, 7, 2, 3, 1}, {A::up, 0, 7, 2, 3, 0},
                 {A::down, 0, 7, 2, 3, 1}, {A::up, 1, 7, 2, 3, 0}, {A::up, 6, 7, 2, 3, 3},
                 {A::down, 3, 7, 2, 3, 6}, {A::down, 4, 7, 2, 3, 6}, {A::down, 5, 7, 2, 3, 5},
                 {A::down, 6, 7, 2, 3, 6}, {A::right, 1, 7, 2, 3, 2}, {A::left, 2, 7, 2, 3, 1}});
  expectTargets("only leading items", {{A::down, 2, 3, 3, 2, 2}, {A::down, 1, 3, 3, 2, 2}, {A::up, 0, 3, 3, 2, 0}});
}

TEST(KeyArrow, NothingSelectedEmptySetsAndOneColumn) {
  expectTargets("nothing selected",
                {{A::up, none, 5, 0, 2, 0}, {A::down, none, 5, 0, 2, 0}, {A::left, none, 5, 0, 2, 0},
                 {A::right, none, 5, 0, 2, 0}, {A::left, none, 5, 0, 1, none}, {A::right, none, 5, 0, 1, none},
                 {A::down, none, 5, 0, 1, 0}});
  expectTargets("no items", {{A::down, none, 0, 0, 3, none}, {A::up, 0, 0, 0, 3, none}, {A::left, 0, -4, 0, 3, none}});
  expectTargets("one column", {{A::left, 2, 5, 0, 1, none}, {A::right, 2, 5, 0, 1, none}, {A::down, 2, 5, 0, 1, 3},
                               {A::up, 0, 5, 0, 1, 0}, {A::down, 4, 5, 0, 1, 4}});
}

TEST(KeyArrow, ArgumentsOutsideTheirRangeAnswerNoneOrStayWithin) {
  expectTargets("no columns", {{A::down, 1, 5, 0, 0, none}, {A::up, none, 5, 0, -3, none}});
  expectTargets("a selection outside the items",
                {{A::down, 5, 5, 0, 2, none}, {A::up, -1, 5, 0, 2, none}, {A::right, most, 5, 0, 2, none}});
  // Column and item counts near the integer limit: no sum overflows.
  expectTargets("huge counts",
                {{A::down, 3, 10, 0, most, 3}, {A::down, 9, 10, 0, most, 9}, {A::up, 9, 10, 0, most, 9},
                 {A::down, most - 1, most, 0, 2, most - 1}, {A::down, most - 3, most, 0, 2, most - 1},
                 {A::right, most - 1, most, 0, 3, most - 1}, {A::up, most - 1, most, most, 3, most - 2},
                 {A::down, 5, most, 0, most, 5}});
  // Leading counts outside 0...count act as none and as all.
  expectTargets("leading outside the items",
                {{A::up, 2, 5, -3, 2, 0}, {A::down, 3, 5, std::numeric_limits<std::int64_t>::min(), 2, 4},
                 {A::down, 3, 5, most, 2, 4}, {A::up, 3, 5, most, 2, 2}});
}

TEST(KeyArrow, JSON) {
  for (A arrow : {A::up, A::down, A::left, A::right}) EXPECT_EQ(decodeAs<A>(toJSON(arrow)), arrow);
  EXPECT_EQ(toJSON(A::left).canonical(), R"("left")");
  EXPECT_THROW(decodeAs<A>(JSONValue("Left")), DecodingError);
  EXPECT_THROW(decodeAs<A>(JSONValue(1)), DecodingError);
}

}  // namespace key_arrow_test
}  // namespace sorrelby
