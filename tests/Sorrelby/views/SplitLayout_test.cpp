// The main window's frame: Main with the split layout on every screen in both
// appearances, the add menu's new event, the sidebar's text at the largest sizes, and
// the program's icon with its fallback.

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/views/shell/ShellTypes.h"
#include "Sorrelby/views/shell/Views.h"
#include "Sorrelby/views/theme/Theme.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace split_layout_test {

class SplitLayoutTest : public ViewsTest {};

// The items named `name` under `item`, in the item tree (a list's rows are not its QObject children).
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
  if (item->objectName() == name) found.append(item);
  for (QQuickItem* child : item->childItems()) collect(child, name, found);
}

// `top` at `alpha` over an opaque `under`.
QColor over(const QColor& top, double alpha, const QColor& under) {
  auto mix = [alpha](int a, int b) { return static_cast<int>(std::lround(a * alpha + b * (1 - alpha))); };
  return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()), mix(top.blue(), under.blue()));
}

// The largest difference of one channel.
int distance(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST_F(SplitLayoutTest, MainShowsEachScreenCleanInBothAppearances) {
  for (const char* appearance : {"light", "dark"}) {
    ViewsFixture views({"-appearance", appearance});
    auto* window = qobject_cast<QQuickWindow*>(views.loadView("Main"));
    ASSERT_NE(window, nullptr) << appearance;
    auto* screens = window->findChild<QQuickItem*>("screenView");
    ASSERT_NE(screens, nullptr);
    for (const char* screen : {"todo", "contacts", "news", "agenda"}) {
      views.model().setScreen(*screenFromRawText(screen));
      QCoreApplication::processEvents();
      auto* view = screens->property("view").value<QObject*>();
      ASSERT_NE(view, nullptr) << screen;
      EXPECT_EQ(view->objectName(), QString::fromLatin1(screen) + "Screen") << appearance;
      const QImage picture = views.grab();
      ASSERT_FALSE(picture.isNull()) << screen;
      // The canvas fills the content column to the window's far corner; the news screen
      // lays its light cream wash over it, and the agenda screen puts its pile panel there.
      const QColor corner = picture.pixelColor(picture.width() - 2, picture.height() - 2);
      const Theme& theme = views.views().theme();
      const std::string name(screen);
      const QColor expected = name == "news"     ? over(theme.cream(), 0.35, theme.canvas())
                              : name == "agenda" ? theme.cream()
                                                 : theme.canvas();
      EXPECT_LE(distance(corner, expected), 1) << appearance << " " << screen << " " << corner.name().toStdString();
    }
  }
}

TEST_F(SplitLayoutTest, TheAddMenusNewEventOpensTheEventSheet) {
  ViewsFixture views;
  QObject* layout = views.loadView("SplitLayout", {}, 1000, 700);
  ASSERT_NE(layout, nullptr);
  QObject* item = layout->findChild<QObject*>("newEventItem");
  ASSERT_NE(item, nullptr);
  ASSERT_FALSE(views.model().eventSheet().has_value());
  QMetaObject::invokeMethod(item, "triggered");
  ASSERT_TRUE(views.model().eventSheet().has_value());
  const auto* added = std::get_if<AppModel::EventSheet::New>(&views.model().eventSheet()->value);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->day, ViewsFixture::today());
  EXPECT_GT(added->minutes, 0);
}

TEST_F(SplitLayoutTest, TheSidebarStopsGrowingAtTheSecondAccessibilitySize) {
  auto titleSize = [](const char* textSize) {
    ViewsFixture views({"-textSize", textSize});
    QObject* sidebar = views.loadView("Sidebar", {}, 320, 600);
    EXPECT_NE(sidebar, nullptr);
    if (sidebar == nullptr) return std::pair(0, 0);
    QList<QQuickItem*> titles;
    collect(qobject_cast<QQuickItem*>(sidebar), "rowTitle", titles);
    EXPECT_FALSE(titles.isEmpty());
    const int shown = titles.isEmpty() ? 0 : titles.first()->property("font").value<QFont>().pixelSize();
    return std::pair(shown, views.views().theme().font("body").pixelSize());
  };
  const auto [atSecond, bodyAtSecond] = titleSize("accessibility2");
  const auto [atFifth, bodyAtFifth] = titleSize("accessibility5");
  EXPECT_EQ(atSecond, bodyAtSecond);
  EXPECT_EQ(atFifth, bodyAtSecond);
  EXPECT_GT(bodyAtFifth, atFifth);
}

TEST_F(SplitLayoutTest, TheIconIsTheBundlesOrElseTheWindowIcon) {
  ensureViewsTestApplication();
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "icons");
  auto bundle = std::make_shared<FolderBundle>(folder.path());
  const QSize side(32, 32);
  auto centre = [&] {
    AppIconProvider provider(bundle);
    QSize drawn;
    const QImage image = provider.requestImage("sorrelby", &drawn, side);
    EXPECT_EQ(drawn, side);
    return image.pixelColor(16, 16);
  };

  QGuiApplication::setWindowIcon(QIcon());
  EXPECT_EQ(centre().alpha(), 0);  // neither: nothing drawn

  QPixmap red(side);
  red.fill(Qt::red);
  QGuiApplication::setWindowIcon(QIcon(red));
  EXPECT_EQ(centre().rgb(), QColor(Qt::red).rgb());

  std::ofstream(folder.path() / "icons" / "sorrelby.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#00ff00"/></svg>)";
  EXPECT_EQ(centre().rgb(), QColor(Qt::green).rgb());
  QGuiApplication::setWindowIcon(QIcon());
}

}  // namespace
}  // namespace sorrelby
