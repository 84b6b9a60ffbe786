// The shared item widgets: the thing menu over the demonstration state and its actions
// on the model, the done confirmation's message, the category badge, the planned cloud
// and the widget gallery.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/detail/DetailSheet.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/theme/ThemeColor.h"
#include "Sorrelby/views/common/Widgets.h"
#include "Sorrelby/widgets/ThingMenu.h"
#include "core/layout/Offers.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/DemoState.h"
#include "tests/support/FakeClock.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace item_widgets_test {

using ItemWidgetsTest = ViewsTest;

std::vector<std::string> keys(const std::vector<ThingMenuItem>& items) {
  std::vector<std::string> keys;
  for (const ThingMenuItem& item : items) keys.push_back(item.separator ? "-" : item.titleKey);
  return keys;
}

std::vector<std::string> menuKeys(AppModel& model, const std::string& trackerId) {
  return keys(thingMenuItems(model.entry(trackerId)));
}

bool holds(const std::vector<std::string>& list, const std::string& key) {
  return std::ranges::find(list, key) != list.end();
}

TEST_F(ItemWidgetsTest, MenusOfTheDemonstrationThings) {
  ViewsFixture views;
  AppModel& model = views.model();
  int bookable = 0, notBookable = 0;
  for (const DemoState::Promise& promise : DemoState::promises()) {
    SCOPED_TRACE(promise.trackerId);
    const auto entry = model.entry(promise.trackerId);
    if (!entry) {
      EXPECT_TRUE(menuKeys(model, promise.trackerId).empty());
      continue;
    }
    const Offers offers = Engine::offers(entry->cycle, entry->tracker.rule);
    const std::vector<std::string> menu = menuKeys(model, promise.trackerId);
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(std::vector(menu.end() - 2, menu.end()), (std::vector<std::string>{"share.menu", "edit.menu"}));
    std::vector<std::string> head;
    if (offers.book) {
      ++bookable;
      head = {"card.book", "action.alreadyDone", "-"};
    } else {
      ++notBookable;
    }
    if (offers.panelDrop) head.push_back(std::string(panelDropTitleKey(*offers.panelDrop)));
    if (offers.notDone) head.push_back("action.notDone");
    if (offers.skip) head.push_back("action.skip");
    if (offers.bookmark) head.push_back(entry->cycle.bookmarked ? "bookmark.remove" : "bookmark.add");
    EXPECT_EQ(std::vector(menu.begin(), menu.end() - 2), head);
  }
  EXPECT_GT(bookable, 0);
  EXPECT_GT(notBookable, 0);
  // The bookmarked thing to book, and ids the listing does not hold.
  EXPECT_EQ(menuKeys(model, "demo-eyes")[0], "card.book");
  EXPECT_TRUE(holds(menuKeys(model, "demo-eyes"), "bookmark.remove"));
  EXPECT_TRUE(menuKeys(model, "no-such-thing").empty());
  EXPECT_TRUE(thingMenuItems(std::nullopt).empty());
}

TEST_F(ItemWidgetsTest, MenuActionsRunOnTheModel) {
  ViewsFixture views;
  AppModel& model = views.model();
  // A planned moment offers the drop "action.unplan", which cancels the appointment; the
  // row's value goes back to the model as the menu passes it.
  ASSERT_TRUE(model.applyTrackerChange(Action::book(ViewsFixture::today().adding(2)), "demo-plants", false));
  const QVariantList rows = Widgets().thingMenuItems("demo-plants");
  const auto unplan =
      std::ranges::find_if(rows, [](const QVariant& row) { return row.value<ThingMenuRow>().key == "action.unplan"; });
  ASSERT_NE(unplan, rows.end());
  QObject* menu = views.loadText(R"(
      import QtQuick
      import Sorrelby
      QtObject {
          function run(id, action) { AppModel.runThingMenuAction(id, action) }
          function book(id) { AppModel.runThingMenuAction(id, AppModel.Book) }
          readonly property bool asksBooking: DetailSheet.question === DetailSheet.Book
      })");
  ASSERT_NE(menu, nullptr);
  const auto run = [menu](const QString& trackerId, const QVariant& action) {
    ASSERT_TRUE(QMetaObject::invokeMethod(menu, "run", Q_ARG(QVariant, trackerId), Q_ARG(QVariant, action)));
  };
  run("demo-plants", static_cast<int>(unplan->value<ThingMenuRow>().action));
  EXPECT_FALSE(model.entry("demo-plants")->cycle.appointmentDate);
  // An unknown thing or a value that names no action changes nothing.
  const GlobalState before = model.state();
  run("no-such-thing", int(AppModel::ThingMenuAction::SkipCycle));
  run("demo-plants", 99);
  EXPECT_EQ(model.state(), before);

  // Book selects, then asks; edit closes the form and keeps the selection.
  ASSERT_TRUE(QMetaObject::invokeMethod(menu, "book", Q_ARG(QVariant, QString("demo-eyes"))));
  EXPECT_EQ(model.selectedTrackerId(), "demo-eyes");
  EXPECT_EQ(views.detailSheet().question(), AppModel::ThingQuestion::book);
  EXPECT_TRUE(menu->property("asksBooking").toBool());
  run("demo-eyes", int(AppModel::ThingMenuAction::Edit));
  EXPECT_EQ(model.selectedTrackerId(), "demo-eyes");
  EXPECT_EQ(views.detailSheet().question(), std::nullopt);
  EXPECT_FALSE(menu->property("asksBooking").toBool());
  model.runThingMenuAction(std::string("demo-car"), AppModel::ThingMenuAction::Share);
  EXPECT_EQ(model.selectedTrackerId(), "demo-car");
  EXPECT_EQ(views.detailSheet().question(), AppModel::ThingQuestion::share);

  // The bookmark row flips the bookmark; the next menu offers to add it again.
  ASSERT_TRUE(holds(menuKeys(model, "demo-eyes"), "bookmark.remove"));
  model.runThingMenuAction(std::string("demo-eyes"), AppModel::ThingMenuAction::ToggleBookmark);
  EXPECT_FALSE(model.entry("demo-eyes")->cycle.bookmarked);
  EXPECT_TRUE(holds(menuKeys(model, "demo-eyes"), "bookmark.add"));
}

TEST_F(ItemWidgetsTest, DoneConfirmationMessage) {
  ViewsFixture views;
  views.setLanguage("en");
  // The title's own period ends the message; the day is today's.
  const std::string wednesday = weekdayLongText(ViewsFixture::today());
  EXPECT_EQ(doneConfirmationText("Call Dr.", ViewsFixture::today()), "Done on " + wednesday + ": Call Dr.");
  EXPECT_EQ(doneConfirmationText("Dentist", ViewsFixture::today()), "Done on " + wednesday + ": Dentist.");

  // An appointment before today is done on its own day, not today.
  AppModel& model = views.model();
  const CalendarDate thursday = ViewsFixture::today().adding(1);
  ASSERT_TRUE(model.applyTrackerChange(Action::book(thursday), "demo-plants", false));
  views.clock().advance(3 * 86400.0);
  ASSERT_EQ(model.today(), ViewsFixture::today().adding(3));
  Widgets widgets;
  EXPECT_EQ(widgets.doneConfirmationMessage("demo-plants").toStdString(),
            "Done on " + weekdayLongText(thursday) + ": Feed the plants.");
  EXPECT_TRUE(widgets.doneConfirmationMessage("no-such-thing").isEmpty());
}

TEST_F(ItemWidgetsTest, BadgeOfAnUnknownCategoryTakesTheFallbackStyle) {
  ViewsFixture views;
  Widgets widgets;
  const CategoryStyles& styles = CategoryStyles::shared();
  const CategoryStyles::Style other = styles.style("other");
  const CategoryBadgeRow badge = widgets.categoryBadge("no-such-category");
  EXPECT_EQ(badge.symbol.toStdString(), styles.symbolName("other"));
  EXPECT_EQ(badge.name.toStdString(), other.name);
  EXPECT_EQ(badge.colorKey.toStdString(), other.colorKey);

  auto* item = qobject_cast<QQuickItem*>(
      views.loadView("CategoryBadge", {{"category", "no-such-category"}, {"size", 40}}, 100, 100));
  ASSERT_NE(item, nullptr);
  const QColor tint = item->property("tint").value<QColor>();
  const QColor expected = Color::paletteColor(other.colorKey) ? tint : QColor();
  ASSERT_TRUE(expected.isValid()) << other.colorKey;
  // The disc between its edge and the symbol: the tint under a soft gradient.
  const QImage image = views.grab();
  const qreal dpr = views.window()->effectiveDevicePixelRatio();
  const QColor drawn = image.pixelColor((item->mapToScene(QPointF(20, 6)) * dpr).toPoint());
  EXPECT_NEAR(drawn.hsvHueF(), tint.hsvHueF(), 0.03);
  EXPECT_NEAR(drawn.valueF(), tint.valueF(), 0.12);
}

TEST_F(ItemWidgetsTest, PlannedCloudCoversOrTints) {
  ViewsFixture views;
  const QByteArray qml =
      "import QtQuick\nimport Sorrelby\nRectangle { width: 140; height: 80; color: \"black\"; property color paper: Theme.paper;"
      " PlannedCloud { objectName: \"cloud\"; x: 20; y: 20; width: 100; height: 40; color: \"#ff0000\" } }";
  for (const bool covers : {true, false}) {
    SCOPED_TRACE(covers);
    auto* root = qobject_cast<QQuickItem*>(views.loadText(qml));
    ASSERT_NE(root, nullptr);
    auto* cloud = root->findChild<QQuickItem*>("cloud");
    cloud->setProperty("covers", covers);
    const QImage image = views.grab();
    const qreal dpr = views.window()->effectiveDevicePixelRatio();
    const QColor centre = image.pixelColor((cloud->mapToScene(QPointF(50, 20)) * dpr).toPoint());
    const double fill = Clouds().planned()["fillOpacity"].toDouble();
    const QColor paper = root->property("paper").value<QColor>();
    const QColor base = covers ? paper : QColor(Qt::black);
    EXPECT_NEAR(centre.redF(), base.redF() * (1 - fill) + fill, 0.02);
    EXPECT_NEAR(centre.greenF(), base.greenF() * (1 - fill), 0.02);
    EXPECT_NEAR(centre.blueF(), base.blueF() * (1 - fill), 0.02);
  }
  // The same size elsewhere: the same outline, moved.
  Clouds clouds;
  const QString here = clouds.path(0, 0, 100, 40);
  const QString there = clouds.path(10, 5, 100, 40);
  const auto numbers = [](const QString& path) {
    std::vector<double> values;
    for (const QString& word : path.split(' ', Qt::SkipEmptyParts)) {
      bool ok = false;
      const double value = word.toDouble(&ok);
      if (ok) values.push_back(value);
    }
    return values;
  };
  const std::vector<double> a = numbers(here), b = numbers(there);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 8u);
  EXPECT_EQ(here.split(' ').size(), there.split(' ').size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(b[i] - a[i], i % 2 == 0 ? 10 : 5, 1e-9) << i;
  EXPECT_TRUE(here.startsWith('M'));
  EXPECT_TRUE(here.trimmed().endsWith('Z'));
}

TEST_F(ItemWidgetsTest, GalleryLoadsLightAndDarkInBothLanguages) {
  for (const char* appearance : {"light", "dark"}) {
    for (const char* language : {"fr", "en"}) {
      SCOPED_TRACE(std::string(appearance) + " " + language);
      ViewsFixture views({"-appearance", appearance});
      views.setLanguage(language);
      QObject* gallery = views.loadView("WidgetGallery", {}, 640, 1100);
      ASSERT_NE(gallery, nullptr);
      // SORRELBY_GALLERY_SHOTS=<folder> keeps the pictures, the menu open and the question asked.
      const QString shots = qEnvironmentVariable("SORRELBY_GALLERY_SHOTS");
      const QString name = shots + "/gallery-" + language + "-" + appearance;
      const QImage plain = views.grab();
      EXPECT_FALSE(plain.isNull());
      gallery->setProperty("opensMenu", true);
      const QImage menu = views.grab();
      gallery->setProperty("opensMenu", false);
      gallery->setProperty("asksDone", true);
      auto* alert = gallery->findChild<QObject*>("doneConfirmation")->property("alert").value<QObject*>();
      EXPECT_TRUE(waitUntil([&] { return alert->property("opened").toBool(); }));
      const QImage asked = views.grab();
      gallery->setProperty("asksDone", false);
      if (!shots.isEmpty()) {
        plain.save(name + ".png");
        menu.save(name + "-menu.png");
        asked.save(name + "-done.png");
      }
    }
  }
}

}  // namespace
}  // namespace sorrelby
