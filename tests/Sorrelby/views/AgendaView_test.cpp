// The agenda screen offscreen over the demonstration state: every mode with and without
// calendar access, light and dark, at the default text size and the largest, without a
// warning; the connect bar asks for access once; a block's double click opens its thing
// and nothing under it, and its click gives the week the arrow keys; a mode shown again
// shows the body made the first time, brought up to date, without the keyboard;
// pictures where SORRELBY_SHOTS says.

#include <QCoreApplication>
#include <QPointer>
#include <QVariant>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <QFontMetricsF>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Sorrelby/agenda/AgendaScreenState.h"
#include "Sorrelby/agenda/WeekGridState.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/WeekGrid.h"
#include "Sorrelby/month/MonthGridState.h"
#include "Sorrelby/widgets/AgendaBands.h"
#include "Sorrelby/year/YearFriezeModel.h"
#include "Sorrelby/views/agenda/AgendaTypes.h"
#include "tests/Sorrelby/views/ViewWaits.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeCalendarStore.h"

namespace sorrelby {
namespace agenda_view_test {

class AgendaViewTest : public ViewsTest {};

void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void save(const QImage& picture, const QString& name) {
  if (const QByteArray folder = qgetenv("SORRELBY_SHOTS"); !folder.isEmpty()) {
    picture.save(QString::fromUtf8(folder) + "/" + name + ".png");
  }
}

TEST_F(AgendaViewTest, EveryModeLoadsCleanWithAndWithoutAccess) {
  for (const char* appearance : {"light", "dark"}) {
    for (const char* size : {"large", "accessibility3"}) {
      ViewsFixture views({"-appearance", appearance, "-textSize", size});
      for (const bool access : {true, false}) {
        views.model().setAgendaAccess(access ? CalendarService::Access::granted
                                             : CalendarService::Access::notDetermined);
        QObject* view = views.loadView("AgendaView", {{"width", 1180}, {"height", 760}}, 1180, 760);
        ASSERT_NE(view, nullptr) << appearance << " " << size;
        for (const char* mode : {"day", "week", "month", "year"}) {
          views.model().setAgendaMode(*agendaModeFromRawText(mode));
          settle();
          auto* bar = view->findChild<QQuickItem*>("accessBar");
          ASSERT_NE(bar, nullptr);
          EXPECT_EQ(bar->isVisible(), !access) << mode;
          const QImage picture = views.grab();
          ASSERT_FALSE(picture.isNull()) << mode;
          if (std::string(size) == "large") {
            save(picture, QString("agenda-%1-%2%3").arg(mode, appearance, access ? "" : "-noaccess"));
          }
        }
        views.model().setAgendaMode(AppModel::AgendaMode::week);
      }
    }
  }
}

// The header's title is never cut at the smallest window's agenda width: the year's
// "Mars 2025 – Février 2026" read "Mars 2025 – Févr…". It abbreviates the month names,
// then shrinks, and keeps its size where the whole title fits.
TEST_F(AgendaViewTest, TheHeaderTitleFitsWithoutCuttingAWord) {
  for (const char* language : {"fr", "en"}) {
    ViewsFixture views;
    views.setLanguage(language);
    for (const int width : {590, 980}) {
      QObject* view = views.loadView("AgendaView", {{"width", width}, {"height", 500}}, width, 500);
      ASSERT_NE(view, nullptr);
      auto* title = view->findChild<QQuickItem*>("agendaTitle");
      ASSERT_NE(title, nullptr);
      for (const char* mode : {"day", "week", "month", "year"}) {
        SCOPED_TRACE(std::string(language) + " " + std::to_string(width) + " " + mode);
        views.model().setAgendaMode(*agendaModeFromRawText(mode));
        ASSERT_TRUE(waitUntilSettled(views.window()));
        QQuickItem* shown = nullptr;
        for (QQuickItem* child : title->childItems()) {
          if (child->isVisible()) shown = child;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->property("truncated").toBool()) << shown->property("text").toString().toStdString();
        EXPECT_LE(shown->property("contentWidth").toDouble(), title->width() + 0.5);
        // The whole title at its own size where there is room for it.
        if (width == 980) {
          EXPECT_EQ(shown->objectName(), "agendaTitleWhole");
        }
      }
    }
  }
}

// A block whose start time would leave its title's first word no room ("08:30 …",
// "12:30 Lu") shows the title alone; a wider one runs the time in before the title.
TEST_F(AgendaViewTest, ANarrowOneLineBlockShowsItsTitleRatherThanItsTimeAlone) {
  ViewsFixture views;
  AgendaLayout layout;
  const double oneLine = QFontMetricsF(AgendaLayout::titleFont()).lineSpacing() + 1;
  const int halfPastEight = 8 * 60 + 30;
  EXPECT_EQ(layout.blockWords("Client call", 300, oneLine, halfPastEight, false).words, AgendaLayout::Words::TimeThenTitle);
  EXPECT_EQ(layout.blockWords("Client call", 50, oneLine, halfPastEight, false).words, AgendaLayout::Words::TitleOnly);
  // On two lines the title's first word must fit after the time ("12:30 Lu" was cut).
  const double twoLines = 2 * QFontMetricsF(AgendaLayout::titleFont()).lineSpacing() + 3;
  const QString lunch = "Lunch with Claire";
  const double timeAndLunch = QFontMetricsF(AgendaLayout::titleFont()).horizontalAdvance("00:00\u00a0 Lunch");
  EXPECT_NE(layout.blockWords(lunch, timeAndLunch + 40, twoLines, 12 * 60 + 30, false).words, AgendaLayout::Words::TitleOnly);
  EXPECT_EQ(layout.blockWords(lunch, timeAndLunch - 10, twoLines, 12 * 60 + 30, false).words, AgendaLayout::Words::TitleOnly);
  // On the hour the title is alone anyway.
  EXPECT_EQ(layout.blockWords("Client call", 300, oneLine, 9 * 60, false).words, AgendaLayout::Words::TitleOnly);
}

TEST_F(AgendaViewTest, TheConnectBarAsksForAccessOnce) {
  ViewsFixture views;
  views.calendarStore().setStatus(CalendarStore::AuthorizationStatus::notDetermined);
  views.calendarStore().answerRequests(true, true);
  views.model().setAgendaAccess(CalendarService::Access::notDetermined);
  QObject* view = views.loadView("AgendaView", {{"width", 1180}, {"height", 760}}, 1180, 760);
  ASSERT_NE(view, nullptr);
  settle();
  auto* button = view->findChild<QQuickItem*>("connectButton");
  ASSERT_NE(button, nullptr);
  QMetaObject::invokeMethod(button, "clicked");
  settle();
  EXPECT_EQ(views.calendarStore().heldRequests(), 1u);
  // The answer comes back through the model's calendarAccessChanged.
  views.model().setAgendaAccess(CalendarService::Access::granted);
  settle();
  EXPECT_FALSE(view->findChild<QQuickItem*>("accessBar")->isVisible());
}

// The visible texts under `item`.
void shownTexts(QQuickItem* item, std::vector<QQuickItem*>& texts) {
  if (!item->isVisible()) return;
  if (item->inherits("QQuickText")) texts.push_back(item);
  for (QQuickItem* child : item->childItems()) shownTexts(child, texts);
}

void laneLabels(QQuickItem* item, std::vector<QQuickItem*>& labels) {
  if (!item->isVisible()) return;
  if (item->objectName() == "laneLabel") labels.push_back(item);
  for (QQuickItem* child : item->childItems()) laneLabels(child, labels);
}

// The labels of the lane's chip rows read on one line at their text style's own size:
// the phrase where the margin holds it ("2 late"), else the count after the kind's
// symbol. "2 en retard" was shrunk onto two lines of 7 pixels to fit the margin.
TEST_F(AgendaViewTest, TheLaneLabelsReadOnOneLineAtTheirOwnSize) {
  for (const char* language : {"fr", "en"}) {
    SCOPED_TRACE(language);
    ViewsFixture views;
    views.setLanguage(language);
    auto* view = qobject_cast<QQuickItem*>(views.loadView("AgendaView", {{"width", 1180}, {"height", 760}}, 1180, 760));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntilSettled(views.window()));
    std::vector<QQuickItem*> labels;
    laneLabels(view, labels);
    ASSERT_FALSE(labels.empty());
    for (QQuickItem* label : labels) {
      std::vector<QQuickItem*> texts;
      shownTexts(label, texts);
      ASSERT_EQ(texts.size(), 1u);
      const QQuickItem* text = texts.front();
      const std::string shown = text->property("text").toString().toStdString();
      EXPECT_EQ(text->property("lineCount").toInt(), 1) << shown;
      EXPECT_LE(text->implicitWidth(), label->width() + 0.5) << shown;
    }
  }
}

TEST_F(AgendaViewTest, FoldedLaneAndTheWeekInEnglish) {
  ViewsFixture views;
  views.setLanguage("en");
  views.model().setFloatingLaneFolded(true);
  QObject* view = views.loadView("AgendaView", {{"width", 1180}, {"height", 760}}, 1180, 760);
  ASSERT_NE(view, nullptr);
  settle();
  save(views.grab(), "agenda-week-folded-en");
  views.model().setFloatingLaneFolded(false);
  settle();
  save(views.grab(), "agenda-week-en");
}

// The first shown block of a booked thing under `item`.
QQuickItem* thingBlock(QQuickItem* item) {
  if (item == nullptr || !item->isVisible()) return nullptr;
  if (item->property("isThing").toBool() && item->height() > 20) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = thingBlock(child)) return found;
  }
  return nullptr;
}

// The week of the demonstration's boiler service, booked forty days on at 10:00, and
// its block there.
struct BoilerWeek {
  QQuickItem* view = nullptr;
  QQuickItem* block = nullptr;
  QPoint centre;
};

BoilerWeek loadBoilerWeek(ViewsFixture& views) {
  views.setLanguage("en");
  views.model().setFocusDay(ViewsFixture::today().adding(40));
  BoilerWeek week;
  week.view = qobject_cast<QQuickItem*>(views.loadView("AgendaView", {{"width", 1180}, {"height", 760}}, 1180, 760));
  if (week.view == nullptr) return week;
  settle();
  if (waitUntil([&] { return (week.block = thingBlock(week.view)) != nullptr; })) {
    week.centre = week.block->mapToScene(QPointF(week.block->width() / 2, week.block->height() / 2)).toPoint();
  }
  return week;
}

bool isInside(const QQuickItem* item, const QQuickItem* ancestor) {
  for (; item != nullptr; item = item->parentItem()) {
    if (item == ancestor) return true;
  }
  return false;
}

TEST_F(AgendaViewTest, ADoubleClickOnABlockOpensItAndNoNewEventUnderIt) {
  ViewsFixture views;
  const BoilerWeek week = loadBoilerWeek(views);
  ASSERT_NE(week.block, nullptr) << "a booked thing in the week shown";
  ASSERT_TRUE(QRect(0, 0, 1180, 760).contains(week.centre));
  QTest::mouseDClick(week.block->window(), Qt::LeftButton, {}, week.centre);
  settle();
  EXPECT_FALSE(views.model().eventSheet().has_value());
  EXPECT_EQ(views.model().selectedTrackerId(), std::optional<std::string>("demo-boiler"));
  // Once the detail closes, no new-event sheet waits under it.
  views.model().setSelectedTrackerId(std::nullopt);
  settle();
  EXPECT_FALSE(views.model().eventSheet().has_value());
  EXPECT_FALSE(views.model().hasOpenSheet());
}

// A click on a block gives the week the keyboard: the arrows walk the week's items and
// the pile beside it, which follows the chosen thing, never takes them; another mode
// takes it back.
TEST_F(AgendaViewTest, AfterAClickOnABlockTheArrowsStayWithTheWeek) {
  ViewsFixture views;
  const BoilerWeek week = loadBoilerWeek(views);
  ASSERT_NE(week.block, nullptr) << "a booked thing in the week shown";
  QQuickWindow* window = week.block->window();
  QQuickItem* grid = findItem(week.view, "weekGrid");
  ASSERT_NE(grid, nullptr);
  QTest::mouseClick(window, Qt::LeftButton, {}, week.centre);
  ASSERT_TRUE(waitUntil([&] { return isInside(window->activeFocusItem(), grid); }));
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
    QTest::keyClick(window, key);
    settle();
    EXPECT_TRUE(isInside(window->activeFocusItem(), grid)) << key;
    EXPECT_FALSE(views.model().selectedTrackerId().has_value()) << key;
  }
  // The week left gives up the keyboard and, shown again, has it no more than a week
  // made anew: the arrows are its own once it is clicked again.
  views.model().setAgendaMode(AppModel::AgendaMode::month);
  settle();
  EXPECT_FALSE(isInside(window->activeFocusItem(), grid));
  views.model().setAgendaMode(AppModel::AgendaMode::week);
  settle();
  EXPECT_EQ(findItem(week.view, "weekGrid"), grid);
  EXPECT_FALSE(isInside(window->activeFocusItem(), grid));
}

// The items under `item` of that object name, shown or hidden.
void namedItems(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& found) {
  if (item->objectName() == name) found.push_back(item);
  for (QQuickItem* child : item->childItems()) namedItems(child, name, found);
}

QQuickItem* onlyNamed(QQuickItem* view, const QString& name) {
  std::vector<QQuickItem*> found;
  namedItems(view, name, found);
  return found.size() == 1 ? found.front() : nullptr;
}

// Whether a shown text under `item` reads `text`.
bool showsText(QQuickItem* item, const QString& text) {
  std::vector<QQuickItem*> texts;
  shownTexts(item, texts);
  return std::ranges::any_of(texts,
                             [&](const QQuickItem* shown) { return shown->property("text").toString().contains(text); });
}

void setMode(ViewsFixture& views, const char* mode) {
  views.model().setAgendaMode(*agendaModeFromRawText(mode));
  settle();
}

// A list of rows handed to a Repeater again keeps its delegates only when the rows
// compare equal as values: otherwise each change makes every delegate anew, and an item
// found a moment before (a click's target) is gone or not yet laid out.
TEST_F(AgendaViewTest, ASwitchOfModeKeepsTheModeButtonsAndEqualRowsCompareEqual) {
  ViewsFixture views;
  views.setLanguage("en");
  auto* view = qobject_cast<QQuickItem*>(views.loadView("AgendaView", {{"width", 1180}, {"height", 760}}, 1180, 760));
  ASSERT_NE(view, nullptr);
  setMode(views, "week");
  const QPointer<QQuickItem> weekButton = onlyNamed(view, "mode-week");
  ASSERT_FALSE(weekButton.isNull());
  for (const char* mode : {"month", "year", "day", "week"}) {
    setMode(views, mode);
    EXPECT_EQ(onlyNamed(view, "mode-week"), weekButton.data()) << mode;
  }

  const auto same = [](const auto& row) { return QVariant::fromValue(row) == QVariant::fromValue(row); };
  EXPECT_TRUE(same(AgendaModeRow{.mode = "week", .kind = UiState::Week, .title = "Week"}));
  EXPECT_TRUE(same(AgendaBandRow{}));
  EXPECT_TRUE(same(MonthWeekLayout{}));
  EXPECT_TRUE(same(MonthCellFit{}));
  EXPECT_TRUE(same(MonthBandPlace{}));
  EXPECT_TRUE(same(YearMonthRow{}));
  EXPECT_TRUE(same(YearEventRow{}));
  EXPECT_TRUE(same(YearBarRow{}));
  EXPECT_TRUE(same(YearLegendRow{}));
  YearLegendRow call;
  YearLegendRow late;
  late.kind = YearFriezeModel::Mark::Late;
  EXPECT_FALSE(QVariant::fromValue(call) == QVariant::fromValue(late));
}

// Each mode's body is made once: a switch back shows the same body, which shows what
// changed while it was hidden; a hidden grid does not build for each change, and builds
// once when shown again.
TEST_F(AgendaViewTest, AModeShownAgainKeepsItsBodyAndShowsTheChangesMeanwhile) {
  ViewsFixture views;
  views.setLanguage("en");
  auto* view = qobject_cast<QQuickItem*>(views.loadView("AgendaView", {{"width", 1180}, {"height", 760}}, 1180, 760));
  ASSERT_NE(view, nullptr);
  for (const char* mode : {"month", "year", "week"}) setMode(views, mode);
  QQuickItem* week = onlyNamed(view, "weekGrid");
  QQuickItem* month = onlyNamed(view, "monthGrid");
  ASSERT_NE(week, nullptr);
  ASSERT_NE(month, nullptr);
  EXPECT_FALSE(month->isVisible());
  auto* monthState = qobject_cast<MonthGridState*>(month->property("gridModel").value<QObject*>());
  auto* weekState = qobject_cast<WeekGridState*>(week->property("gridState").value<QObject*>());
  ASSERT_NE(monthState, nullptr);
  ASSERT_NE(weekState, nullptr);

  // Two changes while the month is hidden: it builds for neither.
  const std::int64_t monthBuilds = monthState->builds();
  GlobalState state = views.model().state();
  Event lunch;
  lunch.id = "hidden-lunch";
  lunch.title = "Lunch at the mill";
  lunch.startDate = ViewsFixture::today();
  lunch.endDate = lunch.startDate;
  lunch.startTime = "12:30";
  lunch.endTime = "13:30";
  lunch.tz = "Europe/Paris";
  state.events.set(lunch.id, Stamped<Event>(lunch, "2025-03-05T09:00:00.000Z", "device-a"));
  views.model().setState(state);
  settle();
  ASSERT_TRUE(waitUntil([&] { return showsText(week, lunch.title.c_str()); })) << "the week shows the new event";
  lunch.title = "Lunch at the old mill";
  state.events.set(lunch.id, Stamped<Event>(lunch, "2025-03-05T09:01:00.000Z", "device-a"));
  views.model().setState(state);
  settle();
  EXPECT_EQ(monthState->builds(), monthBuilds);

  setMode(views, "month");
  EXPECT_EQ(onlyNamed(view, "monthGrid"), month) << "the month made before, and no second one";
  EXPECT_TRUE(month->isVisible());
  EXPECT_FALSE(week->isVisible());
  EXPECT_GT(monthState->builds(), monthBuilds);
  EXPECT_TRUE(waitUntil([&] { return showsText(month, "Lunch at the old mill"); })) << "today's cell shows the edit";

  // And the other way: the week hidden behind the month builds once, when shown.
  const std::int64_t weekBuilds = weekState->builds();
  state.events.erase(lunch.id);
  views.model().setState(state);
  settle();
  ASSERT_TRUE(waitUntil([&] { return !showsText(month, "Lunch at the old mill"); }));
  EXPECT_EQ(weekState->builds(), weekBuilds);
  setMode(views, "week");
  EXPECT_EQ(onlyNamed(view, "weekGrid"), week);
  EXPECT_GT(weekState->builds(), weekBuilds);
  EXPECT_FALSE(showsText(week, "Lunch at the old mill"));
  EXPECT_EQ(view->property("body").value<QQuickItem*>(), week);
}

// Once the window says the book is shown, the month's body is made ahead, hidden, at
// the size it shows at; the first switch to the month then shows that body as it is.
// A switch before it is made gets it at once.
TEST_F(AgendaViewTest, TheMonthIsMadeAheadOnceTheBookIsShown) {
  for (const bool switchAtOnce : {false, true}) {
    ViewsFixture views;
    views.setLanguage("en");
    auto* window = qobject_cast<QQuickWindow*>(views.loadText(R"(
import QtQuick
import Sorrelby
ThemedWindow {
    property bool bodiesAhead: false
    width: 1180
    height: 760
    AgendaView { anchors.fill: parent }
})"));
    ASSERT_NE(window, nullptr);
    setMode(views, "week");
    auto* view = window->findChild<QQuickItem*>("agendaView");
    ASSERT_NE(view, nullptr);
    settle();
    EXPECT_EQ(onlyNamed(view, "monthGrid"), nullptr) << "nothing made ahead before the book is shown";

    window->setProperty("bodiesAhead", true);
    if (switchAtOnce) {
      setMode(views, "month");
      QQuickItem* month = onlyNamed(view, "monthGrid");
      ASSERT_NE(month, nullptr);
      EXPECT_TRUE(month->isVisible());
      continue;
    }
    ASSERT_TRUE(waitUntil([&] { return onlyNamed(view, "monthGrid") != nullptr; }));
    QQuickItem* month = onlyNamed(view, "monthGrid");
    auto* body = view->findChild<QQuickItem*>("agendaBody");
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(month->isVisible());
    EXPECT_EQ(month->width(), body->width());
    auto* monthState = qobject_cast<MonthGridState*>(month->property("gridModel").value<QObject*>());
    ASSERT_NE(monthState, nullptr);
    const std::int64_t builds = monthState->builds();

    setMode(views, "month");
    EXPECT_EQ(onlyNamed(view, "monthGrid"), month);
    EXPECT_TRUE(month->isVisible());
    EXPECT_EQ(monthState->builds(), builds) << "shown as made, with nothing to build again";
  }
}

}  // namespace
}  // namespace sorrelby
