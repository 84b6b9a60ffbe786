// The item widgets: the flow and the containers, the note arrow, the picture lookup,
// thing titles with the once mark and its cache, and the chips.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>

#include <filesystem>
#include <fstream>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/views/items/Containers.h"
#include "Sorrelby/views/items/Illustrations.h"
#include "Sorrelby/views/items/ItemGeometry.h"
#include "Sorrelby/views/items/ItemTexts.h"
#include "Sorrelby/views/items/OnceMark.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace items_test {

using ItemsTest = ViewsTest;

TEST(FlowGeometry, MeasuresAndPlacesLikeWordsInAParagraph) {
  const std::vector<QSizeF> three = {{40, 10}, {40, 20}, {40, 15}};
  const std::vector<QSizeF> wideFirst = {{200, 10}, {40, 10}};
  struct Case {
    const char* name;
    std::vector<QSizeF> children;
    std::optional<double> proposal;
    QSizeF size;
    std::vector<QPointF> corners;  // placed in the proposal (or the measured width)
  };
  const Case cases[] = {
      {"exact fit stays on the line", three, 136, {136, 20}, {{0, 0}, {48, 0}, {96, 0}}},
      {"one point short wraps", three, 135, {88, 20 + 8 + 15}, {{0, 0}, {48, 0}, {0, 28}}},
      {"a wide first child keeps its line", wideFirst, 100, {200, 28}, {{0, 0}, {0, 18}}},
      {"no proposal: one line", three, std::nullopt, {136, 20}, {{0, 0}, {48, 0}, {96, 0}}},
      {"zero: a line each", three, 0, {40, 10 + 20 + 15 + 16}, {{0, 0}, {0, 18}, {0, 46}}},
      {"no children", {}, 100, {0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QSizeF size = FlowGeometry::measure(c.children, 8, c.proposal);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(FlowGeometry::place(c.children, 8, QRectF(0, 0, c.proposal.value_or(size.width()), 1000)), c.corners);
  }
}

TEST_F(ItemsTest, ContainersLayTheirChildrenOut) {
  ViewsFixture views;
  auto* flow = qobject_cast<QQuickItem*>(views.loadText(
      "import QtQuick\nimport Sorrelby\nFlowLayout { width: 135; spacing: 8; Item { implicitWidth: 40; implicitHeight: 10 }"
      " Item { implicitWidth: 40; implicitHeight: 20 } Item { implicitWidth: 40; implicitHeight: 15 } }"));
  ASSERT_NE(flow, nullptr);
  flow->window()->grabWindow();
  EXPECT_EQ(flow->implicitHeight(), 43);
  EXPECT_EQ(flow->childItems()[2]->position(), QPointF(0, 28));

  for (const auto& [offered, height] : {std::pair{QString("200"), 200.0}, {QString("-1"), 300.0}}) {
    auto* fit = qobject_cast<QQuickItem*>(views.loadText(
        "import QtQuick\nimport Sorrelby\nUpToContentHeight { width: 120; offeredHeight: " + offered.toUtf8() +
        "; Item { implicitWidth: 50; implicitHeight: 300 } }"));
    ASSERT_NE(fit, nullptr);
    fit->window()->grabWindow();
    EXPECT_EQ(fit->implicitHeight(), height);
    EXPECT_EQ(fit->implicitWidth(), 120);
  }
}

TEST_F(ItemsTest, AnAccessibleRowStacksTheSameChildrenAtTheAccessibilitySizes) {
  ViewsFixture views({"-textSize", "xxxLarge"});
  const QByteArray row =
      "import QtQuick\nimport Sorrelby\nAccessibleRow { spacing: 6; Item { implicitWidth: 40; implicitHeight: 10 }"
      " Item { implicitWidth: 30; implicitHeight: 20 } }";
  auto* large = qobject_cast<QQuickItem*>(views.loadText(row));
  ASSERT_NE(large, nullptr);
  large->window()->grabWindow();
  EXPECT_EQ(large->childItems()[1]->position(), QPointF(46, 0));
  EXPECT_EQ(large->childItems()[0]->position(), QPointF(0, 5));

  ViewsFixture accessible({"-textSize", "accessibility1"});
  auto* stacked = qobject_cast<QQuickItem*>(accessible.loadText(row));
  ASSERT_NE(stacked, nullptr);
  const QList<QQuickItem*> before = stacked->childItems();
  stacked->setProperty("stacked", false);
  stacked->window()->grabWindow();
  stacked->setProperty("stacked", true);
  stacked->window()->grabWindow();
  EXPECT_EQ(stacked->childItems(), before);
  EXPECT_EQ(before[0]->position(), QPointF(0, 0));
  EXPECT_EQ(before[1]->position(), QPointF(0, 16));
  EXPECT_EQ(stacked->implicitHeight(), 36);
}

TEST(NoteArrow, OutlineInAThirtyByTwentyTwoAndAHalfFrame) {
  const auto path = NoteArrow::outline(QRectF(0, 0, 30, 22.5));
  ASSERT_EQ(path.size(), 6u);
  const QPointF start(28.5, 3.375), control(10.5, 0), tip(3, 19.125);
  const auto near = [](QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9; };
  EXPECT_TRUE(near(path[0].points[0], start));
  EXPECT_TRUE(near(path[1].points[0], start + (control - start) * (2.0 / 3)));
  EXPECT_TRUE(near(path[1].points[1], tip + (control - tip) * (2.0 / 3)));
  EXPECT_TRUE(near(path[1].points[2], tip));
  EXPECT_TRUE(near(path[3].points[0], QPointF(3.6, 10.125)));
  EXPECT_TRUE(near(path[5].points[0], QPointF(12, 18)));
  EXPECT_TRUE(svgPathText(path).startsWith("M 28.5 3.375 C "));
}

TEST_F(ItemsTest, IllustrationsAreLookedUpWebpThenPngThenDrawing) {
  ensureViewsTestApplication();
  TempFolder folder;
  const auto root = std::filesystem::path(folder.path());
  std::filesystem::create_directories(root / "illustrations");
  std::filesystem::create_directories(root / "images");
  const auto write = [&](const std::string& path, const QByteArray& bytes) {
    std::ofstream(root / path, std::ios::binary).write(bytes.constData(), bytes.size());
  };
  QImage red(8, 4, QImage::Format_ARGB32);
  red.fill(Qt::red);
  const auto encoded = [&](const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, format);
    return bytes;
  };
  const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'><rect width='20' height='10' fill='blue'/></svg>";
  write("illustrations/both.webp", encoded("webp"));
  write("illustrations/both.png", encoded("png"));
  write("illustrations/broken.webp", "not a picture");
  write("illustrations/broken.png", encoded("png"));
  write("images/broken.svg", svg);
  write("images/drawn.svg", svg);
  const FolderBundle bundle(root);

  using K = IllustrationSource::Kind;
  EXPECT_EQ(illustrationSource(bundle, "both")->kind, K::webp);
  EXPECT_EQ(illustrationSource(bundle, "drawn")->kind, K::svg);
  EXPECT_EQ(illustrationSource(bundle, "none"), std::nullopt);
  EXPECT_EQ(loadIllustration(bundle, "both").size(), QSize(8, 4));
  EXPECT_TRUE(loadIllustration(bundle, "broken").isNull());
  EXPECT_EQ(loadIllustration(bundle, "drawn", QSize(40, 40)).size(), QSize(40, 20));
  EXPECT_TRUE(loadIllustration(bundle, "none").isNull());
  EXPECT_TRUE(loadIllustration(bundle, "../images/drawn").isNull());

  const FolderBundle shipped(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources");
  for (const char* name : {"mascot", "mascot-new-book", "mascot-empty-pile"}) {
    for (const int side : {36, 104}) EXPECT_FALSE(loadIllustration(shipped, name, QSize(side, side)).isNull()) << name;
  }
}

TEST_F(ItemsTest, TitlesShowTheOnceMarkInlineAndTheTitleLiterally) {
  ViewsFixture views;
  views.setLanguage("en");
  const InlineOnceMark mark{"image://oncemark/x", QSizeF(30, 14), {}};
  const QString img = R"(<img src="image://oncemark/x" width="30" height="14" align="middle">)";
  struct Case {
    const char* name;
    Schedule schedule;
    std::string title;
    QString text;
    bool styled;
  };
  const Case cases[] = {
      {"interval", Schedule{Schedule::Interval{}}, "Dentist", "Dentist", false},
      {"seasonal", Schedule{Schedule::Seasonal{}}, "Tyres", "Tyres", false},
      {"anchor renewed", Schedule{Schedule::Anchor{.renew = true}}, "Passport", "Passport", false},
      {"anchor not renewed", Schedule{Schedule::Anchor{.renew = false}}, "Passport", "Passport " + img, true},
      {"once, empty title", Schedule::once(), "", " " + img, true},
      {"markup shown literally", Schedule::once(), "<b>x</b>", "&lt;b&gt;x&lt;/b&gt; " + img, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rule rule{.schedule = c.schedule};
    const auto title = thingTitleText(c.title, rule.happensOnce() ? std::optional(mark) : std::nullopt);
    EXPECT_EQ(title.text, c.text);
    EXPECT_EQ(title.styled, c.styled);
    EXPECT_EQ(title.tooltip, c.styled ? "Once" : "");
  }
  const auto fallback = thingTitleText("Visa", InlineOnceMark{{}, {}, "#112233"});
  EXPECT_EQ(fallback.text, R"(Visa <b><font color="#112233">Once</font></b>)");
}

TEST_F(ItemsTest, TheOnceMarkIsPaintedOncePerLook) {
  ViewsFixture views;
  int paints = 0;
  bool fails = true;
  OnceMarkCache cache([&](const OnceMarkKey& key) {
    ++paints;
    return fails ? QImage() : paintOnceLabel(key);
  });
  OnceMarkKey light{"health", onceMarkColor("health", false), false, false, TextSize::large};
  EXPECT_TRUE(cache.mark(light).isNull());
  fails = false;
  EXPECT_FALSE(cache.mark(light).isNull());
  EXPECT_EQ(paints, 2) << "a failed paint is not kept";
  OnceMarkKey dark = light;
  dark.dark = true;
  dark.color = onceMarkColor("health", true);
  cache.mark(light);
  cache.mark(dark);
  cache.mark(light);
  EXPECT_EQ(paints, 3);
  EXPECT_EQ(OnceMarkKey::fromId(dark.id())->id(), dark.id());
  EXPECT_EQ(OnceMarkKey::fromId("a/b/c"), std::nullopt);
  EXPECT_EQ(onceMarkColor("no such category", false), onceMarkColor("other", false));

  const QImage painted = paintOnceLabel(light);
  // The size the title's tag reserves, in pixels: a Text item draws the image at it.
  EXPECT_EQ(painted.size(), onceLabelSize(TextSize::large).toSize());
  const QFontMetricsF metrics(onceLabelFont(TextStyles::defaultSize));
  EXPECT_DOUBLE_EQ(onceShortWidth(), metrics.horizontalAdvance(QString::fromStdString(localizedString("rhythm.onceShort"))) + 12);
}

TEST_F(ItemsTest, ChipTexts) {
  ViewsFixture views;
  views.setLanguage("en");
  EXPECT_EQ(entryChipText(std::string("Marie Curie"), false), "Marie Curie");
  EXPECT_EQ(entryChipText(std::nullopt, true), "For me");
  EXPECT_EQ(entryChipText(std::nullopt, false), std::nullopt);
  EXPECT_EQ(entryChipText(std::string("group.family"), true), "group.family") << "shown as given";
  views.setLanguage("fr");
  EXPECT_EQ(lateChipText(CalendarDate::fromYearMonthDay(2025, 2, 4)), "En retard depuis le 4 févr.");
}

TEST_F(ItemsTest, ChipsWrapAsRoundedRectanglesAtTheAccessibilitySizes) {
  for (const char* size : {"large", "accessibility3"}) {
    ViewsFixture views({"-textSize", size});
    auto* host = qobject_cast<QQuickItem*>(views.loadText("import QtQuick\nimport Sorrelby\nItem { width: 90; LateChip { since: \"2025-02-04\" } }"));
    ASSERT_NE(host, nullptr);
    auto* chip = host->childItems()[0];
    const bool accessible = std::string(size) != "large";
    EXPECT_EQ(chip->property("radius").toDouble(), accessible ? 8.0 : chip->height() / 2) << size;
    EXPECT_EQ(chip->width() <= 90, accessible) << size;
    EXPECT_EQ(chip->height() > chip->property("implicitWidth").toDouble() / 4, accessible) << size;
  }
}

TEST_F(ItemsTest, TheGalleryLoadsAtTheDefaultAndTheAccessibilitySizes) {
  for (const char* size : {"large", "accessibility3"}) {
    ViewsFixture views({"-textSize", size});
    EXPECT_NE(views.loadView("WidgetGallery", {}, 640, 900), nullptr) << size;
    EXPECT_FALSE(views.grab().isNull());
  }
}

}  // namespace
}  // namespace sorrelby
