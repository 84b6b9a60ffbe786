// The cloud outline of planned blocks, the bump height, and the block-shapes file.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/layout/BlockDrawing.h"
#include "core/layout/Cloud.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace cloud_test {

using Segments = std::vector<PathSegment>;

// One letter per segment: m, l, c, z.
std::string kinds(const Segments& segments) {
  std::string out;
  for (const PathSegment& s : segments) out += "mlcz"[s.index()];
  return out;
}

struct Point {
  double x;
  double y;
};

// Where the segment ends (a close ends nowhere; NaN).
Point endOf(const PathSegment& segment) {
  if (const auto* m = std::get_if<PathMove>(&segment)) return {m->x, m->y};
  if (const auto* l = std::get_if<PathLine>(&segment)) return {l->x, l->y};
  if (const auto* c = std::get_if<PathCurve>(&segment)) return {c->x, c->y};
  return {std::nan(""), std::nan("")};
}

#define EXPECT_POINT(p, ex, ey)   \
  do {                            \
    const Point q_ = (p);         \
    EXPECT_NEAR(q_.x, ex, 1e-9);  \
    EXPECT_NEAR(q_.y, ey, 1e-9);  \
  } while (false)

CloudSpec spec(CloudSpec::Sides sides, CloudSpec::Bump bump, double spacing, double cornerRadius, double line) {
  return CloudSpec{sides, bump, spacing, cornerRadius, line};
}

// A bump of exactly h on the bumped sides, whatever the height.
CloudSpec fixedBump(CloudSpec::Sides sides, double h, double spacing, double cornerRadius, double line) {
  return spec(sides, {0, h, h}, spacing, cornerRadius, line);
}

// The Part's worked block: bumps on the top side only.
const CloudSpec topOnly = spec({1, 0, 0, 0}, {0.1, 2, 6}, 3, 4, 1);

TEST(Cloud, BumpHeightFollowsTheHeightWithinItsBounds) {
  const struct {
    CloudSpec::Bump bump;
    double height;
    double expected;
  } cases[] = {
      {{0.1, 2, 6}, 40, 4},
      {{0.1, 2, 6}, 10, 2},     // raised to min
      {{0.1, 2, 6}, 100, 6},    // lowered to max
      {{0.1, 8, 6}, 10, 6},     // min above max: max
      {{0.1, 8, 6}, 100, 6},
      {{0.1, 2, 6}, std::nan(""), 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cloud::bump(spec({}, c.bump, 3, 4, 1), c.height), c.expected) << c.height;
  }
  EXPECT_EQ(Cloud::insets(spec({1, 0.5, 0, 2}, {0.1, 2, 6}, 3, 4, 1), 40), (CloudInsets{4, 2, 0, 8}));
}

TEST(Cloud, PlainRectangleWithRoundedCorners) {
  const Segments out = Cloud::outline(spec({0, 0, 0, 0}, {0.1, 2, 6}, 3, 6, 2), 100, 40);
  EXPECT_EQ(kinds(out), "mlclclclcz");
  // Half a line inside: the inner box is 1...99 by 1...39, with corners of 6.
  EXPECT_POINT(endOf(out[0]), 7, 1);
  EXPECT_POINT(endOf(out[1]), 93, 1);
  EXPECT_POINT(endOf(out[2]), 99, 7);
  EXPECT_POINT(endOf(out[3]), 99, 33);
  EXPECT_POINT(endOf(out[4]), 93, 39);
  EXPECT_POINT(endOf(out[5]), 7, 39);
  EXPECT_POINT(endOf(out[6]), 1, 33);
  EXPECT_POINT(endOf(out[7]), 1, 7);
  EXPECT_POINT(endOf(out[8]), 7, 1);
  // The top-right quarter circle's control points lie on its tangents, κ × 6 from its ends.
  const auto& corner = std::get<PathCurve>(out[2]);
  const double k = 0.5522847498307935 * 6;
  EXPECT_NEAR(corner.x1, 93 + k, 1e-9);
  EXPECT_NEAR(corner.y1, 1, 1e-9);
  EXPECT_NEAR(corner.x2, 99, 1e-9);
  EXPECT_NEAR(corner.y2, 7 - k, 1e-9);
}

TEST(Cloud, TheWorkedBlock) {
  const Segments out = Cloud::outline(topOnly, 100, 40);
  ASSERT_EQ(out.size(), 25u);
  EXPECT_EQ(kinds(out), "m" + std::string(16, 'c') + "clclclcz");
  EXPECT_POINT(endOf(out[0]), 4.5, 4.5);
  EXPECT_POINT(endOf(out[1]), 10.1875, 0.5);
  EXPECT_POINT(endOf(out[2]), 15.875, 4.5);
  // Every bump, a flatter arc here, rises to half a line inside the top edge and ends on the side.
  for (std::size_t i = 1; i <= 16; ++i) {
    const Point p = endOf(out[i]);
    EXPECT_NEAR(p.y, i % 2 == 1 ? 0.5 : 4.5, 1e-9) << i;
    EXPECT_NEAR(p.x, 4.5 + 91.0 / 16 * static_cast<double>(i), 1e-9) << i;
  }
  EXPECT_POINT(endOf(out[17]), 99.5, 8.5);  // the top-right corner, of radius 4
  EXPECT_POINT(endOf(out[23]), 4.5, 4.5);
}

TEST(Cloud, HalfCircleBumpIsTwoQuarterPieces) {
  // One bump of height 5 on a top side 10 long: a half circle around (5, 5).
  const Segments out = Cloud::outline(fixedBump({1, 0, 0, 0}, 5, 2, 0, 0), 10, 20);
  ASSERT_EQ(kinds(out), "mcclllz");
  const double k = 5 * (std::tan(std::numbers::pi / 8) * 4 / 3);
  const auto& first = std::get<PathCurve>(out[1]);
  EXPECT_NEAR(first.x1, 0, 1e-9);
  EXPECT_NEAR(first.y1, 5 - k, 1e-9);
  EXPECT_NEAR(first.x2, 5 - k, 1e-9);
  EXPECT_NEAR(first.y2, 0, 1e-9);
  EXPECT_POINT(endOf(out[1]), 5, 0);
  const auto& second = std::get<PathCurve>(out[2]);
  EXPECT_NEAR(second.x1, 5 + k, 1e-9);
  EXPECT_NEAR(second.y1, 0, 1e-9);
  EXPECT_POINT(endOf(out[2]), 10, 5);
}

TEST(Cloud, FourBumpedSidesMeetAtSharpCorners) {
  const Segments out = Cloud::outline(spec({1, 1, 1, 1}, {0.1, 2, 6}, 3, 4, 1), 100, 40);
  EXPECT_EQ(kinds(out), "m" + std::string(out.size() - 2, 'c') + "z");
  // The inner box is 4.5...95.5 by 4.5...35.5; each side starts on a corner and ends on the next.
  EXPECT_POINT(endOf(out[0]), 4.5, 4.5);
  EXPECT_POINT(endOf(out[out.size() - 2]), 4.5, 4.5);
  // Top: 91 / 12 gives 8 bumps of two pieces; right: 31 / 12 gives 3 bumps.
  EXPECT_POINT(endOf(out[16]), 95.5, 4.5);
  EXPECT_POINT(endOf(out[22]), 95.5, 35.5);
}

TEST(Cloud, CornerRadiusIsCappedAndSkippedWhenNotPositive) {
  // An inner height of 12 caps a radius of 6 at 4.
  Segments out = Cloud::outline(spec({0, 0, 0, 0}, {0, 0, 0}, 3, 6, 0), 50, 12);
  EXPECT_EQ(kinds(out), "mlclclclcz");
  EXPECT_POINT(endOf(out[0]), 4, 0);
  EXPECT_POINT(endOf(out[2]), 50, 4);
  // An inner height below 0 gives a negative radius: no arcs, the sides keep shifted ends.
  out = Cloud::outline(spec({0, 0, 0, 0}, {0, 0, 0}, 3, 6, 4), 50, 1);
  EXPECT_EQ(kinds(out), "mllllz");
  EXPECT_POINT(endOf(out[0]), 1, 2);  // xL = 2 moved by r = (-1 - 2) / 3
  EXPECT_POINT(endOf(out[1]), 49, 2);
}

TEST(Cloud, SideRunningBackwardsBulgesTheOtherWay) {
  // A block narrower than its line: the top side runs from x 0.5 back to -0.5.
  const Segments out = Cloud::outline(fixedBump({1, 0, 0, 0}, 4, 3, 0, 1), 0, 40);
  ASSERT_EQ(kinds(out), "mcclllz");
  EXPECT_POINT(endOf(out[0]), 0.5, 4.5);
  EXPECT_POINT(endOf(out[1]), 0, 5);  // the apex, below the side
  EXPECT_POINT(endOf(out[2]), -0.5, 4.5);
}

TEST(Cloud, SidesWhoseBumpsCannotBeCountedAreStraight) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  const std::string straight = "mllllz";
  const struct {
    const char* name;
    CloudSpec spec;
    double width;
    std::string expected;
  } cases[] = {
      {"a spacing of 0", fixedBump({1, 0, 0, 0}, 4, 0, 0, 0), 100, straight},
      {"a spacing of 1e-300", fixedBump({1, 0, 0, 0}, 4, 1e-300, 0, 0), 100, straight},
      {"a spacing of NaN", fixedBump({1, 0, 0, 0}, 4, nan, 0, 0), 100, straight},
      {"a side of length 0", fixedBump({1, 0, 0, 0}, 4, 3, 0, 0), 0, straight},
      {"an infinite width", fixedBump({1, 0, 0, 0}, 4, 3, 0, 0), inf, straight},
      {"an infinite bump", fixedBump({1, 0, 0, 0}, inf, 3, 0, 0), 100, straight},
      {"10,000 bumps are drawn", fixedBump({1, 0, 0, 0}, 4, 0.0025, 0, 0), 100,
       "m" + std::string(20'000, 'c') + "lllz"},
      {"more are not", fixedBump({1, 0, 0, 0}, 4, 0.0024, 0, 0), 100, straight},
      // Fewer than one bump is one, even for a negative spacing: here a flat arc of one piece.
      {"a negative spacing", fixedBump({1, 0, 0, 0}, 4, -3, 0, 0), 100, "mclllz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kinds(Cloud::outline(c.spec, c.width, 40)), c.expected) << c.name;
  }
}

TEST(Cloud, SpecJSON) {
  EXPECT_EQ(toJSON(topOnly).canonical(),
            R"({"bump":{"max":6,"min":2,"share":0.1},"cornerRadius":4,"line":1,)"
            R"("sides":{"bottom":0,"left":0,"right":0,"top":1},"spacing":3})");
  EXPECT_EQ(decodeAs<CloudSpec>(toJSON(topOnly)), topOnly);
  const CloudInsets insets = Cloud::insets(topOnly, 40);
  EXPECT_EQ(toJSON(insets).canonical(), R"({"bottom":0,"left":0,"right":0,"top":4})");
  EXPECT_EQ(decodeAs<CloudInsets>(toJSON(insets)), insets);
}

const char* const drawing = R"({
  "planned": {"sides": {"top": 1, "right": 0, "bottom": 0, "left": 0}, "bump": {"share": 0.1, "min": 2, "max": 6},
              "spacing": 3, "cornerRadius": 4, "line": 1, "lineOpacity": 0.8, "fillOpacity": 0.2, "note": "x"},
  "done": {"fillOpacity": 0.3, "stripeOpacity": 0.1}})";

TEST(BlockDrawing, ReadsTheCloudBesideTheOpacities) {
  const auto read = decodeAs<BlockDrawing>(JSONValue::parse(drawing));
  EXPECT_EQ(read, (BlockDrawing{{topOnly, 0.8, 0.2}, {0.3, 0.1}}));
}

TEST(BlockDrawing, RefusesAMissingKeyANestedCloudAndANonNumber) {
  std::vector<JSONValue> bad;
  const JSONValue good = JSONValue::parse(drawing);
  const auto without = [&](std::vector<std::string> path) {
    JSONValue v = good;
    JSONValue* at = &v;
    const std::string last = path.back();
    path.pop_back();
    for (const std::string& key : path) at = at->asObject().find(key);
    at->asObject().erase(last);
    return v;
  };
  for (const char* key : {"sides", "bump", "spacing", "cornerRadius", "line", "lineOpacity", "fillOpacity"}) {
    bad.push_back(without({"planned", key}));
  }
  bad.push_back(without({"planned", "sides", "left"}));
  bad.push_back(without({"planned", "bump", "max"}));
  bad.push_back(without({"done", "stripeOpacity"}));
  bad.push_back(without({"done"}));
  // The cloud's keys under a key of their own, as a file laid out the other way has them.
  bad.push_back(JSONValue::parse(R"({
    "planned": {"cloud": {"sides": {"top": 1, "right": 0, "bottom": 0, "left": 0},
                          "bump": {"share": 0.1, "min": 2, "max": 6}, "spacing": 3, "cornerRadius": 4, "line": 1},
                "lineOpacity": 0.8, "fillOpacity": 0.2},
    "done": {"fillOpacity": 0.3, "stripeOpacity": 0.1}})"));
  JSONValue boolean = good;
  boolean.asObject().find("planned")->asObject().set("spacing", JSONValue(true));
  bad.push_back(boolean);
  JSONValue text = good;
  text.asObject().find("done")->asObject().set("fillOpacity", JSONValue("0.3"));
  bad.push_back(text);
  for (const JSONValue& v : bad) EXPECT_THROW(decodeAs<BlockDrawing>(v), DecodingError) << v.description();
}

TEST(BlockDrawing, ShippedFileDecodesToAGentleCloud) {
  std::ifstream file(std::string(SORRELBY_SOURCE_DIR) + "/resources/blocks.json");
  std::stringstream text;
  text << file.rdbuf();
  const auto shipped = decodeAs<BlockDrawing>(JSONValue::parse(text.str()));
  // At the heights of half-hour to two-hour blocks, the outline has bumps and no runaway count.
  for (double height : {20.0, 40.0, 80.0, 160.0}) {
    const Segments out = Cloud::outline(shipped.planned.cloud, 120, height);
    EXPECT_GT(out.size(), 10u) << height;
    EXPECT_LT(out.size(), 200u) << height;
  }
}

}  // namespace cloud_test
}  // namespace sorrelby
