// The year frieze offscreen over the model on fakes with the demonstration state and a
// long calendar event: it loads in the agenda's year mode without a warning, draws a
// row per thing of the year list and the event's capsule, and a click on a row chooses
// the thing. With SORRELBY_VIEW_GRABS set to a folder, the frieze is saved there, wide
// and narrow ("year-<width>-<language>-<appearance>.png"), for people to look at.

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/views/ViewWaits.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeCalendarStore.h"

namespace sorrelby {
namespace year_frieze_test {

using YearFriezeViewTest = ViewsTest;

// A week of holidays from the Saturday after today, whole days, in the user's calendar.
void addHolidays(ViewsFixture& views) {
  views.calendarStore().addSource({"src-local", "Local", CalendarStore::SourceType::local});
  views.calendarStore().addCalendar({"home", "Maison", DisplayColor{46, 125, 50, 255}, true, "src-local"});
  CalendarStore::Event event;
  event.calendarIdentifier = "home";
  event.title = "Vacances à la montagne";
  event.isAllDay = true;
  const Calendar calendar = Calendar::current();
  event.start = dateOn(WallTime{0}, noonDate(ViewsFixture::today().adding(10), calendar), calendar);
  event.end = dateOn(WallTime{0}, noonDate(ViewsFixture::today().adding(19), calendar), calendar);
  views.calendarStore().addEvent(event);
}

// Waits until `count` rows stand under `view`: the list makes its rows on its next
// layout, not as it loads.
bool rowsShown(QQuickItem* view, int count) {
  return QTest::qWaitFor([&] { return countItemsNamed(view, "yearRow.") == count; }, kViewWaitLimit);
}

TEST_F(YearFriezeViewTest, LoadsInYearModeWithRowsAndEvents) {
  for (const char* language : {"fr", "en"}) {
    for (const char* appearance : {"light", "dark"}) {
      SCOPED_TRACE(std::string(language) + " " + appearance);
      ViewsFixture views({"-appearance", appearance});
      views.setLanguage(language);
      addHolidays(views);
      views.model().setAgendaMode(AppModel::AgendaMode::year);
      ASSERT_EQ(views.model().yearEvents().size(), 1u);

      for (const int width : {1180, 720}) {
        auto* view = qobject_cast<QQuickItem*>(
            views.loadView("YearFrieze", {{"width", width}, {"height", 720}}, width, 720));
        ASSERT_NE(view, nullptr);
        QObject* frieze = view->property("frieze").value<QObject*>();
        ASSERT_NE(frieze, nullptr);
        // The scroll view reported its width: the axis is the card's less both columns.
        EXPECT_GT(frieze->property("cardWidth").toDouble(), 600);
        EXPECT_DOUBLE_EQ(frieze->property("trackWidth").toDouble(),
                         std::max(100.0, frieze->property("cardWidth").toDouble() - 360));
        const auto yearList = views.model().listing().lists.year;
        ASSERT_FALSE(yearList.empty());
        EXPECT_TRUE(rowsShown(view, static_cast<int>(yearList.size())))
            << countItemsNamed(view, "yearRow.") << " of " << yearList.size();
        const std::string_view firstId = views.model().yearEvents()[0].event.id();
        EXPECT_NE(findItem(view, "yearEvent." + QString::fromUtf8(firstId.data(), static_cast<qsizetype>(firstId.size()))),
                  nullptr);
        EXPECT_TRUE(frieze->property("hasToday").toBool());

        const QImage drawn = views.grab();
        ASSERT_FALSE(drawn.isNull());
        if (const QByteArray folder = qgetenv("SORRELBY_VIEW_GRABS"); !folder.isEmpty()) {
          drawn.save(QString::fromUtf8(folder) + QStringLiteral("/year-%1-%2-%3.png").arg(width).arg(language, appearance));
        }
      }
    }
  }
}

// The rows of things under `item`.
void collectRows(QQuickItem* item, std::vector<QQuickItem*>& rows) {
  if (item->objectName().startsWith("yearRow.")) rows.push_back(item);
  for (QQuickItem* child : item->childItems()) collectRows(child, rows);
}

// The column of next lines grows to its longest French text ("En retard depuis le ...")
// whenever the months keep their least width: on the card of a small window (960 wide)
// as on a large one, the whole phrase reads, its day never cut. Only a card too narrow
// for that keeps 130 px.
TEST_F(YearFriezeViewTest, TheNextLinesReadWholeWhereTheMonthsLeaveRoom) {
  struct Case {
    int width;
    bool whole;
  };
  for (const Case& each : {Case{740, true}, Case{1400, true}, Case{440, false}}) {
    SCOPED_TRACE(each.width);
    ViewsFixture views;
    views.model().setAgendaMode(AppModel::AgendaMode::year);
    auto* view = qobject_cast<QQuickItem*>(
        views.loadView("YearFrieze", {{"width", each.width}, {"height", 720}}, each.width, 720));
    ASSERT_NE(view, nullptr);
    QObject* frieze = view->property("frieze").value<QObject*>();
    ASSERT_NE(frieze, nullptr);
    ASSERT_TRUE(rowsShown(view, static_cast<int>(views.model().listing().lists.year.size())));
    std::vector<QQuickItem*> rows;
    collectRows(view, rows);
    ASSERT_FALSE(rows.empty());
    const double nextWidth = view->property("nextWidth").toDouble();
    if (!each.whole) {
      EXPECT_EQ(nextWidth, 130);
    }
    bool late = false;
    for (QQuickItem* row : rows) {
      QQuickItem* next = findItem(row, "yearNext");
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->width(), nextWidth);
      // The three columns fill the rows' width.
      EXPECT_DOUBLE_EQ(row->width(), 230 + frieze->property("trackWidth").toDouble() + nextWidth);
      late = late || next->property("text").toString().startsWith("En retard");
      if (each.whole) {
        const std::string text = next->property("text").toString().toStdString();
        EXPECT_LE(next->implicitWidth(), next->width()) << text;
        EXPECT_FALSE(next->property("truncated").toBool()) << text;
      }
    }
    EXPECT_TRUE(late) << "a late thing's next line in the demonstration";
  }
}

TEST_F(YearFriezeViewTest, AClickOnARowChoosesItsThing) {
  ViewsFixture views;
  views.model().setAgendaMode(AppModel::AgendaMode::year);
  auto* view = qobject_cast<QQuickItem*>(views.loadView("YearFrieze", {{"width", 1180}, {"height", 720}}, 1180, 720));
  ASSERT_NE(view, nullptr);
  const std::string id(views.model().listing().lists.year.front());
  QQuickItem* row = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (row = findItem(view, "yearRow." + QString::fromStdString(id))) != nullptr; },
                              kViewWaitLimit));
  // In the track, clear of the badge and the bookmark.
  const QPointF point = row->mapToScene(QPointF(230 + 40, row->height() / 2));
  QTest::mouseClick(views.window(), Qt::LeftButton, {}, point.toPoint());
  EXPECT_EQ(views.model().chosenTrackerId(), id);
}

// A book of many things makes the rows in view and a few around them, not one per
// thing; scrolled to its end, the last thing's row is there.
TEST_F(YearFriezeViewTest, ALongYearListMakesOnlyTheRowsInView) {
  ViewsFixture views;
  views.model().setAgendaMode(AppModel::AgendaMode::year);
  for (int i = 0; i < 300; ++i) {
    NewTracker thing;
    thing.title = "Thing " + std::to_string(i);
    thing.category = "home";
    thing.rule.schedule = Schedule::interval(DateDuration::ofMonths(1 + i % 12));
    views.model().addThing(thing);
  }
  const auto yearList = views.model().listing().lists.year;
  ASSERT_GE(yearList.size(), 300u);
  auto* view = qobject_cast<QQuickItem*>(views.loadView("YearFrieze", {{"width", 1180}, {"height", 720}}, 1180, 720));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return countItemsNamed(view, "yearRow.") > 0; }, kViewWaitLimit));
  const int made = countItemsNamed(view, "yearRow.");
  EXPECT_LT(made, 60) << "rows made for " << yearList.size() << " things";

  QObject* list = nullptr;
  for (QObject* child : view->findChildren<QObject*>()) {
    if (child->inherits("QQuickListView")) list = child;
  }
  ASSERT_NE(list, nullptr);
  QMetaObject::invokeMethod(list, "positionViewAtEnd");
  const QString last = "yearRow." + QString::fromStdString(std::string(yearList.back()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return findItem(view, last) != nullptr; }, kViewWaitLimit));
  EXPECT_LT(countItemsNamed(view, "yearRow."), 60);
}

}  // namespace
}  // namespace sorrelby
