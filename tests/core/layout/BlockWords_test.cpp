// The words that fit into a timed block.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/layout/BlockWords.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

void PrintTo(const BlockWordsLayout& layout, std::ostream* out) {
  *out << rawText(layout.words) << " × " << layout.lines;
}

namespace block_words_test {

using W = BlockWords;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();

TEST(BlockWords, FitsTheTitleAndTimeOrFallsBackToTheLinesThatFit) {
  const BlockLineHeights usual{15, 13, 2};
  const struct {
    const char* name;
    double room;
    std::int64_t titleLines;
    std::int64_t start;
    BlockLineHeights heights;
    BlockWordsLayout expected;
  } cases[] = {
      {"exactly fits: 13 + 30 + 2 = 45", 45, 2, 570, usual, {W::titleThenTime, 2}},
      {"a point short, on the hour", 44, 2, 540, usual, {W::titleOnly, 2}},
      {"a point short, on the half hour", 44, 2, 570, usual, {W::timeThenTitle, 2}},
      {"0 title lines count as 1", 30, 0, 570, usual, {W::titleThenTime, 1}},
      {"5 title lines count as 2", 45, 5, 570, usual, {W::titleThenTime, 2}},
      {"the fallback counts lines of room, not of title", 100, 5, 570, {15, 90, 2}, {W::timeThenTitle, 6}},
      {"room below one line still gives one", 4, 1, 570, usual, {W::timeThenTitle, 1}},
      {"midnight is an hour mark", 4, 1, 0, usual, {W::titleOnly, 1}},
      {"an earlier hour too", 4, 1, -120, usual, {W::titleOnly, 1}},
      {"a title line of 0", 10, 1, 570, {0, 13, 2}, {W::timeThenTitle, 1}},
      {"a negative title line", 10, 1, 570, {-15, 30, 2}, {W::timeThenTitle, 1}},
      {"a NaN room", nan, 2, 570, usual, {W::timeThenTitle, 1}},
      {"an infinite room", inf, 2, 540, usual, {W::titleOnly, 1}},
      {"a NaN gap", 400, 2, 570, {15, 13, nan}, {W::timeThenTitle, 1}},
      {"more lines than the integers hold", 1e30, 2, 570, {1, 2e30, 0}, {W::timeThenTitle, most}},
      {"and than a double holds", 1e300, 2, 570, {1e-10, 2e300, 0}, {W::timeThenTitle, most}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Engine::blockWords(c.room, c.titleLines, c.start, c.heights), c.expected) << c.name;
  }
  EXPECT_EQ(Engine::blockWords(44, 2, std::numeric_limits<std::int64_t>::min(), usual).words, W::timeThenTitle);
}

TEST(BlockWords, JSON) {
  const BlockLineHeights heights{15, 13, 2.5};
  EXPECT_EQ(toJSON(heights).canonical(), R"({"gap":2.5,"timeLine":13,"titleLine":15})");
  EXPECT_EQ(decodeAs<BlockLineHeights>(toJSON(heights)), heights);
  EXPECT_EQ(toJSON(W::timeThenTitle).canonical(), R"("timeThenTitle")");
  EXPECT_EQ(decodeAs<W>(JSONValue("titleOnly")), W::titleOnly);
  for (const char* text : {R"({"titleLine":15,"timeLine":13})", R"({"titleLine":true,"timeLine":13,"gap":2})",
                           R"({"titleLine":"15","timeLine":13,"gap":2})", R"("title_only")", R"(2)"}) {
    EXPECT_THROW(decodeAs<BlockLineHeights>(JSONValue::parse(text)), DecodingError) << text;
  }
  EXPECT_THROW(decodeAs<W>(JSONValue::parse(R"("title_only")")), DecodingError);
}

}  // namespace block_words_test
}  // namespace sorrelby
