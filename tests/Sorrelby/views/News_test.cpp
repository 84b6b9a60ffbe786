// The news screen offscreen over the model on fakes and the shipped news: it loads
// without a warning, shows the hero and the grid, and a click chooses a card.

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/news/NewsReader.h"
#include "tests/Sorrelby/views/ViewsFixture.h"

namespace sorrelby {
namespace news_test {

using NewsViewTest = ViewsTest;

TEST_F(NewsViewTest, LoadsAndChoosesACard) {
  for (const char* language : {"fr", "en"}) {
    SCOPED_TRACE(language);
    ViewsFixture views;
    views.setLanguage(language);
    views.model().setTodayOverride(CalendarDate::fromYearMonthDay(2030, 1, 1));
    auto* view = qobject_cast<QQuickItem*>(views.loadView("NewsView", {{"width", 1180}, {"height", 800}}, 1180, 800));
    ASSERT_NE(view, nullptr);
    auto* hero = view->findChild<QQuickItem*>("hero");
    auto* grid = view->findChild<QQuickItem*>("grid");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(hero->isVisible());
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(view->findChild<QQuickItem*>("countryStrip")->isVisible(), true);  // no country yet
    const QImage drawn = views.grab();
    EXPECT_FALSE(drawn.isNull());
    // A look at the screen: SORRELBY_SHOTS names a folder for the pictures.
    if (const QByteArray folder = qgetenv("SORRELBY_SHOTS"); !folder.isEmpty()) {
      drawn.save(QString::fromUtf8(folder) + "/news-" + language + ".png");
    }

    QObject* screen = view->property("screen").value<QObject*>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->property("columnCount").toInt(), 3);
    const QStringList ids = screen->property("articles").value<QObject*>()->property("ids").toStringList();
    ASSERT_GT(ids.size(), 1);
    QQuickItem* first = nullptr;
    for (QQuickItem* item : hero->childItems()) {
      if (item->isVisible() && item->objectName() == "card." + ids[0]) first = item;
    }
    ASSERT_NE(first, nullptr);
    const QPointF middle = first->mapToScene(QPointF(first->width() / 2, first->height() / 2));
    QTest::mouseClick(views.window(), Qt::LeftButton, {}, middle.toPoint());
    EXPECT_EQ(screen->property("chosen").toString(), ids[0]);
    EXPECT_EQ(views.newsReader().openedArticleId(), std::nullopt);
  }
}

}  // namespace
}  // namespace sorrelby
