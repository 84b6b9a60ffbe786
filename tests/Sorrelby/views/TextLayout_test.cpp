// Every text of every stop of the screenshot tour (the main window's screens and sheets,
// the settings window's tabs), in French and English, in the smallest window and a large one: no text is painted wider or taller than its box,
// none is cut by a clipping parent or the window's edge, and no two texts of the same
// layer are drawn over each other. An elided text fits its box and passes; a text that
// overflows, is cut without its ellipsis, or lies on another one fails, with its place
// in the tree. A text of a sheet or popup lies inside it.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/shell/AppShell.h"
#include "Sorrelby/services/AppUpdater.h"
#include "Sorrelby/shell/MenuCommands.h"
#include "Sorrelby/views/common/Texts.h"
#include "Sorrelby/views/shell/ScreenshotTour.h"
#include "platform/updates/NoUpdater.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeAppearanceSource.h"

namespace sorrelby {
namespace text_layout_test {

// Half a pixel of rounding either way, and a little more for a glyph's overhang.
constexpr qreal slack = 1.5;

bool isText(const QQuickItem* item) { return item->inherits("QQuickText"); }
bool isPopupRoot(const QQuickItem* item) { return item->inherits("QQuickPopupItem"); }
// A scrolling view: what its edge cuts is scrolled away, not lost.
bool scrolls(const QQuickItem* item) {
  const QQuickItem* parent = item->parentItem();
  return item->inherits("QQuickFlickable") || item->inherits("QQuickScrollView") ||
         (parent != nullptr && parent->inherits("QQuickFlickable"));
}

qreal effectiveOpacity(const QQuickItem* item) {
  qreal opacity = 1;
  for (; item != nullptr; item = item->parentItem()) opacity *= item->opacity();
  return opacity;
}

// Where the item sits in the tree: its named ancestors, then its text.
QString placeOf(const QQuickItem* item) {
  QStringList names;
  for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
    if (!at->objectName().isEmpty()) names.prepend(at->objectName());
  }
  return names.join('/') + " \"" + item->property("text").toString().left(60) + "\"";
}

struct ShownText {
  QQuickItem* item;
  // The glyphs' box in the scene.
  QRectF painted;
  // The part of the scene the item can be seen in: its clipping ancestors' boxes and the window.
  QRectF seen;
  // The fixed clips' boxes and the window, what cuts a text for good; the scrolling views' boxes.
  QRectF kept;
  QRectF scrolled;
  // The clipping ancestor that cuts the most (none: the window).
  const QQuickItem* cutter;
  // The popup it is drawn in; null for the window's own content.
  const QQuickItem* layer;
};

// The box the text paints, in its own coordinates, from its alignment and content size.
QRectF paintedBox(const QQuickItem* text) {
  const qreal contentWidth = text->property("contentWidth").toReal();
  const qreal contentHeight = text->property("contentHeight").toReal();
  const int horizontal = text->property("effectiveHorizontalAlignment").toInt();
  const int vertical = text->property("verticalAlignment").toInt();
  qreal x = 0;
  if (horizontal & Qt::AlignRight) x = text->width() - contentWidth;
  if (horizontal & Qt::AlignHCenter) x = (text->width() - contentWidth) / 2;
  qreal y = 0;
  if (vertical & Qt::AlignBottom) y = text->height() - contentHeight;
  if (vertical & Qt::AlignVCenter) y = (text->height() - contentHeight) / 2;
  return {x, y, contentWidth, contentHeight};
}

void collect(QQuickItem* item, QRectF seen, QRectF kept, QRectF scrolled, const QQuickItem* cutter,
             const QQuickItem* layer, std::vector<ShownText>& out) {
  if (!item->isVisible() || item->opacity() < 0.01) return;
  if (isPopupRoot(item)) layer = item;
  if (item->clip()) {
    const QRectF box = item->mapRectToScene(item->boundingRect());
    if (!scrolls(item)) {
      if (box.width() < kept.width() || box.height() < kept.height()) cutter = item;
      kept = kept.intersected(box);
    } else {
      scrolled = scrolled.intersected(box);
    }
    seen = seen.intersected(box);
  }
  if (seen.isEmpty()) return;
  if (isText(item) && !item->property("text").toString().trimmed().isEmpty() && item->width() >= 1 &&
      effectiveOpacity(item) >= 0.01) {
    out.push_back({item, item->mapRectToScene(paintedBox(item)), seen, kept, scrolled, cutter, layer});
  }
  for (QQuickItem* child : item->childItems()) collect(child, seen, kept, scrolled, cutter, layer, out);
}

bool inside(const QRectF& inner, const QRectF& outer) {
  return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack &&
         inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

bool isAncestor(const QQuickItem* ancestor, const QQuickItem* item) {
  for (const QQuickItem* at = item->parentItem(); at != nullptr; at = at->parentItem()) {
    if (at == ancestor) return true;
  }
  return false;
}

// What is wrong with the texts of the window as drawn now.
QStringList textFaults(QQuickWindow& window) {
  std::vector<ShownText> texts;
  const QRectF whole(0, 0, window.width(), window.height());
  const QRectF unbounded(-1e7, -1e7, 2e7, 2e7);
  collect(window.contentItem(), whole, whole, unbounded, nullptr, nullptr, texts);
  QStringList faults;
  for (const ShownText& shown : texts) {
    const QQuickItem* text = shown.item;
    const qreal contentWidth = text->property("contentWidth").toReal();
    const qreal contentHeight = text->property("contentHeight").toReal();
    if (contentWidth > text->width() + slack) {
      faults << QString("wider than its box (%1 > %2): %3").arg(contentWidth).arg(text->width()).arg(placeOf(text));
    } else if (contentHeight > text->height() + slack) {
      faults << QString("taller than its box (%1 > %2): %3").arg(contentHeight).arg(text->height()).arg(placeOf(text));
    } else if (shown.painted.intersects(shown.seen) && !inside(shown.painted.intersected(shown.scrolled), shown.kept)) {
      const QString by = shown.cutter != nullptr ? placeOf(shown.cutter).section(' ', 0, 0) : QString("the window");
      faults << QString("cut by %1: %2").arg(by, placeOf(text));
    } else if (shown.layer != nullptr && shown.painted.intersects(shown.seen) &&
               !inside(shown.painted.intersected(shown.scrolled),
                       shown.layer->mapRectToScene(shown.layer->boundingRect()))) {
      faults << QString("out of its sheet or popup: %1").arg(placeOf(text));
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const ShownText& a = texts[i];
      const ShownText& b = texts[j];
      if (a.layer != b.layer || isAncestor(a.item, b.item) || isAncestor(b.item, a.item)) continue;
      const QRectF common = a.painted.intersected(a.seen).intersected(b.painted.intersected(b.seen));
      if (common.width() > 2 && common.height() > 2) {
        faults << QString("drawn over each other: %1 and %2").arg(placeOf(a.item), placeOf(b.item));
      }
    }
  }
  return faults;
}

// Every item's place in the scene, to tell when the window stopped moving.
QList<QRectF> geometry(QQuickItem* item) {
  QList<QRectF> boxes;
  if (!item->isVisible()) return boxes;
  boxes << item->mapRectToScene(item->boundingRect()) << QRectF(item->opacity(), 0, 0, 0);
  for (QQuickItem* child : item->childItems()) boxes << geometry(child);
  return boxes;
}

struct Screen {
  const char* language;
  int width;
  int height;
};

class TextLayoutTest : public ViewsTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(TextLayoutTest, EveryTextOfTheTourFitsItsBoxAndLiesOnNoOther) {
  const Screen screen = GetParam();
  ViewsFixture views;
  views.desktop().setReducedMotionSetting(1u);
  views.setLanguage(screen.language);
  AppUpdater updater(std::make_shared<NoUpdater>());
  MenuCommands commands(views.model(), updater, MenuCommands::modelOperations(views.model()), nullptr);
  views.shell().setCommands(&commands);
  auto* window = qobject_cast<QQuickWindow*>(views.loadView("Main"));
  ASSERT_NE(window, nullptr);
  window->resize(screen.width, screen.height);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->width() == screen.width && window->height() == screen.height; }));

  QStringList faults;
  for (const ScreenshotTour::Stop& stop : ScreenshotTour::stops()) {
    ScreenshotTour::Context context{*window, &views.model()};
    stop.step(context);
    // Settled: the window the stop shows is up, with the same geometry over several rounds of events.
    QList<QRectF> last;
    int still = 0;
    QQuickWindow* shown = window;
    const bool settled = QTest::qWaitFor([&] {
      shown = ScreenshotTour::shownWindow(stop, *window);
      if (!stop.window.isEmpty() && shown == window) return false;
      QList<QRectF> now = geometry(shown->contentItem());
      still = now == last ? still + 1 : 0;
      last = std::move(now);
      return still >= 5;
    });
    EXPECT_TRUE(settled) << stop.name.toStdString() << ": the window did not come to rest";
    for (const QString& fault : textFaults(*shown)) faults << stop.name + ": " + fault;
  }
  faults.removeDuplicates();
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
  views.shell().setCommands(nullptr);
  // The offscreen platform cannot raise a window nor pass on its size hints.
  for (const QString& warning : QtWarnings::take()) {
    EXPECT_TRUE(warning.contains("does not support raise()") || warning.contains("does not support propagateSizeHints()"))
        << warning.toStdString();
  }
}

// A word wider than the box is elided at its end; the other words and the spaces stay.
TEST(FittingWords, ElidesOnlyTheWordsWiderThanTheBox) {
  ensureViewsTestApplication();
  const Texts texts;
  QFont font;
  font.setPixelSize(14);
  const QFontMetricsF metrics(font);
  const qreal box = metrics.horizontalAdvance(QStringLiteral("visite m"));
  const QString fitted = texts.fittingWords(QStringLiteral("Ophtalmologiste  visite"), font, box);
  const QStringList words = fitted.split(QLatin1Char(' '));
  ASSERT_EQ(words.size(), 3) << fitted.toStdString();
  EXPECT_TRUE(words[0].startsWith(QStringLiteral("Oph")) && words[0].endsWith(QChar(0x2026))) << fitted.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(words[0]), box);
  EXPECT_EQ(words[1], QString());
  EXPECT_EQ(words[2], QStringLiteral("visite"));
  for (const qreal none : {0.0, -1.0}) EXPECT_EQ(texts.fittingWords(QStringLiteral("Ophtalmologiste"), font, none), "Ophtalmologiste");
  EXPECT_EQ(texts.fittingWords(QString(), font, box), QString());
}

INSTANTIATE_TEST_SUITE_P(Screens, TextLayoutTest,
                         ::testing::Values(Screen{"fr", 800, 560}, Screen{"en", 800, 560}, Screen{"fr", 1920, 1080},
                                           Screen{"en", 1920, 1080}),
                         [](const auto& screen) {
                           return std::string(screen.param.language) + "_" + std::to_string(screen.param.width);
                         });

}  // namespace
}  // namespace sorrelby
