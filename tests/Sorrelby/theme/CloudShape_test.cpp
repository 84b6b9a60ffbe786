#include "Sorrelby/theme/CloudShape.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "Sorrelby/resources/ResourceFault.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"

namespace sorrelby {
namespace cloud_shape_test {

CloudSpec spec(CloudSpec::Sides sides) { return CloudSpec{sides, {0.2, 3, 6}, 3, 4, 1}; }

TEST(CloudShape, InsetsKeepTheContentClearOfTheBumps) {
  const CloudSpec::Sides all{1, 1, 1, 1};
  const struct {
    const char* name;
    CloudSpec::Sides sides;
    double size;
    double minLeading;
    double minTrailing;
    EdgeInsets insets;
  } cases[] = {
      {"bump at its minimum", all, 10, 0, 0, {5, 6, 5, 6}},
      {"bump of 4", all, 20, 7, 7, {6, 7, 6, 7}},
      {"bump of 4, smaller minimums", all, 20, 5, 5, {6, 7, 6, 7}},
      {"bump at its maximum", all, 50, 0, 0, {8, 9, 8, 9}},
      {"the caller's minimum wins", all, 50, 12, 10, {8, 12, 8, 10}},
      {"sides of 0: the fixed points", {0, 0, 0, 0}, 20, 0, 0, {2, 3, 2, 3}},
      {"sides of 0: the caller's minimum", {0, 0, 0, 0}, 20, 7, 5, {2, 7, 2, 5}},
      {"leading from the left side, trailing from the right", {0, 2, 1, 0.5}, 20, 0, 0, {2, 5, 6, 11}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CloudShape::insets(spec(c.sides), c.size, c.minLeading, c.minTrailing), c.insets) << c.name;
  }
}

// Every point of the segment moved by (dx, dy).
PathSegment moved(PathSegment segment, double dx, double dy) {
  if (auto* m = std::get_if<PathMove>(&segment)) *m = {m->x + dx, m->y + dy};
  if (auto* l = std::get_if<PathLine>(&segment)) *l = {l->x + dx, l->y + dy};
  if (auto* c = std::get_if<PathCurve>(&segment)) {
    *c = {c->x1 + dx, c->y1 + dy, c->x2 + dx, c->y2 + dy, c->x + dx, c->y + dy};
  }
  return segment;
}

TEST(CloudShape, ThePathMovesWithTheRectangle) {
  const CloudShape shape{spec({1, 0, 1, 1})};
  const auto atOrigin = shape.path(QRectF(0, 0, 100, 40));
  EXPECT_EQ(atOrigin, Cloud::outline(shape.spec, 100, 40));
  ASSERT_GT(atOrigin.size(), 10u);

  std::vector<PathSegment> expected;
  for (const auto& segment : atOrigin) expected.push_back(moved(segment, 30.5, -12));
  const auto elsewhere = shape.path(QRectF(30.5, -12, 100, 40));
  ASSERT_EQ(elsewhere.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(elsewhere[i], expected[i]) << "segment " << i;
  EXPECT_TRUE(std::holds_alternative<PathClose>(elsewhere.back()));
}

TEST(CloudShape, TheBlockShapesFile) {
  const FolderBundle shipped(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources");
  const BlockDrawing drawing = loadBlockDrawing(shipped);
  const MainBundleScope main(std::make_shared<FolderBundle>(shipped.root()));
  EXPECT_EQ(blockDrawing(), drawing);
  // The month grid's planned slots.
  EXPECT_EQ(CloudShape::insets(17, 3, 3), CloudShape::insets(drawing.planned.cloud, 17, 3, 3));

  try {
    loadBlockDrawing(MemoryBundle(std::map<std::string, std::string>{{"blocks.json", R"({"planned": {}, "done": {}})"}}));
    ADD_FAILURE() << "an empty file loaded";
  } catch (const ResourceFault& fault) {
    EXPECT_EQ(fault.file(), "blocks.json");
  }
}

TEST(CloudShapeDeathTest, TheSharedDrawingStopsOnAFaultOfTheBuild) {
  EXPECT_EXIT(
      {
        // The diagnostic line goes to standard output; the death test reads standard error.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const MainBundleScope main(std::make_shared<MemoryBundle>(std::map<std::string, std::string>{}));
        blockDrawing();
      },
      ::testing::KilledBySignal(SIGABRT), "BlockDrawing: blocks.json: missing, the program cannot run without it");
}

}  // namespace cloud_shape_test
}  // namespace sorrelby
