// The to-do screen offscreen over the demonstration state, without a warning: the list
// with a chosen row (its buttons and actions shown on that row alone, the actions in a
// row wrapped between whole buttons), the empty state
// of a book with nothing to do, and no result for a search that finds nothing.

#include <gtest/gtest.h>

#include <QQuickItem>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/todo/TodoListModel.h"
#include "tests/Sorrelby/views/ViewWaits.h"
#include "tests/Sorrelby/views/ViewsFixture.h"

namespace sorrelby {
namespace todo_list_test {

using TodoListTest = ViewsTest;

void saveShot(ViewsFixture& views, const QString& name) {
  if (const QByteArray folder = qgetenv("SORRELBY_SHOTS"); !folder.isEmpty()) {
    views.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
  }
}

QQuickItem* loadList(ViewsFixture& views) {
  return qobject_cast<QQuickItem*>(views.loadView("TodoListView", {{"width", 640}, {"height", 720}}, 640, 720));
}

QObject* rowsOf(QQuickItem* screen) { return screen->property("rows").value<QObject*>(); }

// The shown rows' items named `name` that are visible.
int visibleNamed(QQuickItem* item, const QString& name) {
  int count = item->objectName() == name && item->isVisible() ? 1 : 0;
  for (QQuickItem* child : item->childItems()) count += visibleNamed(child, name);
  return count;
}

// The lines the shown action buttons take: the distinct tops of the buttons in the visible
// flow; 0 when none shows or a button passes the flow's right edge.
int actionLines(QQuickItem* screen, int& buttons) {
  QQuickItem* flow = findItem(screen, "actionsFlow");
  if (flow == nullptr || !flow->isVisible()) return 0;
  QList<qreal> tops;
  buttons = 0;
  for (QQuickItem* button : flow->childItems()) {
    if (button->width() < 1 || !button->isVisible()) continue;
    ++buttons;
    if (button->x() + button->width() > flow->width() + 0.5) return 0;
    if (!tops.contains(button->y())) tops << button->y();
  }
  return static_cast<int>(tops.size());
}

TEST_F(TodoListTest, ListEmptyStateAndNoResult) {
  for (const char* appearance : {"light", "dark"}) {
    for (const char* language : {"fr", "en"}) {
      SCOPED_TRACE(std::string(appearance) + " " + language);
      ViewsFixture views({"-appearance", appearance});
      views.setLanguage(language);
      AppModel& model = views.model();
      model.setScreen(AppModel::Screen::todo);
      const auto order = model.listing().lists.todo.now;
      ASSERT_FALSE(order.empty());
      model.setChosenTrackerId(std::string(order.front()));

      QQuickItem* screen = loadList(views);
      ASSERT_NE(screen, nullptr);
      QObject* rows = rowsOf(screen);
      EXPECT_EQ(rows->property("content").toInt(), TodoListModel::List);
      EXPECT_GT(rows->property("count").toInt(), 1);
      EXPECT_EQ(visibleNamed(screen, "cardActions"), 1);
      EXPECT_EQ(visibleNamed(screen, "share"), 1);
      EXPECT_EQ(visibleNamed(screen, "edit"), 1);
      // A row of whole buttons, wrapped once at most at this width, never one a line.
      int buttons = 0;
      int lines = 0;
      EXPECT_TRUE(waitUntil([&] {
        lines = actionLines(screen, buttons);
        return lines >= 1 && lines <= 2;
      })) << lines << " lines for " << buttons << " buttons";
      EXPECT_GE(buttons, 3);
      const QString suffix = QString("-%1-%2").arg(appearance, language);
      saveShot(views, "todo-list" + suffix);

      model.setSearchText("zzzz qqqq");
      QCoreApplication::processEvents();
      EXPECT_EQ(rows->property("content").toInt(), TodoListModel::NoResult);
      EXPECT_TRUE(findItem(screen, "todoNoResult")->isVisible());
      EXPECT_FALSE(findItem(screen, "todoList")->isVisible());
      saveShot(views, "todo-none" + suffix);

      model.setState(GlobalState{});
      QCoreApplication::processEvents();
      EXPECT_EQ(rows->property("content").toInt(), TodoListModel::Empty);  // whatever the search
      EXPECT_TRUE(findItem(screen, "todoEmpty")->isVisible());
      EXPECT_FALSE(findItem(screen, "todoNoResult")->isVisible());
      saveShot(views, "todo-empty" + suffix);
    }
  }
}

}  // namespace
}  // namespace sorrelby
