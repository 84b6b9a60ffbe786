// The main window's menu bar: its keys reach the shell's menu commands.

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/shell/AppShell.h"
#include "Sorrelby/shell/AppUpdater.h"
#include "Sorrelby/shell/MenuCommands.h"
#include "platform/updates/NoUpdater.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace {

using MenuBarTest = ViewsTest;

TEST_F(MenuBarTest, TheMenuBarsKeysReachTheCommands) {
  ViewsFixture views;
  views.setLanguage("en");
  AppModel& model = views.model();
  AppUpdater updater(std::make_shared<NoUpdater>());
  MenuCommands commands(model, updater, MenuCommands::modelOperations(model), {});
  views.shell().setCommands(&commands);
  auto* window = qobject_cast<QQuickWindow*>(views.loadView("Main"));
  ASSERT_NE(window, nullptr);
  window->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window, kViewWaitLimit));
  ASSERT_NE(window->findChild<QObject*>(QStringLiteral("menuBar")), nullptr);

  model.setScreen(AppModel::Screen::todo);
  QTest::keyClick(window, Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(model.screen(), AppModel::Screen::agenda);
  EXPECT_EQ(model.agendaMode(), AppModel::AgendaMode::month);

  // Ctrl+N opens the add sheet once: the sheet then disables the new-item keys.
  QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(model.isAdding());
  QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(model.eventSheet().has_value());
  views.shell().setCommands(nullptr);
}

TEST_F(MenuBarTest, UndoAndRedoKeysAndItemsFollowTheUndoStack) {
  ViewsFixture views;
  views.setLanguage("en");
  AppModel& model = views.model();
  AppUpdater updater(std::make_shared<NoUpdater>());
  MenuCommands commands(model, updater, MenuCommands::modelOperations(model), {});
  UndoStack stack;
  commands.followUndoStack(stack);
  model.attachUndoStack(&stack);
  views.shell().setCommands(&commands);
  auto* window = qobject_cast<QQuickWindow*>(views.loadView("Main"));
  ASSERT_NE(window, nullptr);
  window->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  auto* undoItem = window->findChild<QObject*>(QStringLiteral("menuUndo"));
  ASSERT_NE(undoItem, nullptr);
  // Each item shows its key, and a disabled one is drawn apart from an enabled one.
  EXPECT_EQ(undoItem->property("keys").toString(), QStringLiteral("Ctrl+Z"));
  EXPECT_FALSE(undoItem->property("enabled").toBool());
  const QColor disabledColor = undoItem->property("textColor").value<QColor>();

  NewTracker thing;
  thing.title = "Haircut";
  thing.category = "health";
  thing.rule.schedule = Schedule::interval(DateDuration::ofMonths(2));
  const std::string id = model.addThing(thing);
  ASSERT_NE(model.state().trackers.lookup(id), nullptr);
  EXPECT_TRUE(undoItem->property("enabled").toBool());
  EXPECT_NE(undoItem->property("textColor").value<QColor>(), disabledColor);

  QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(model.state().trackers.lookup(id), nullptr);
  QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(model.state().trackers.lookup(id), nullptr);
  views.shell().setCommands(nullptr);
}

}  // namespace
}  // namespace sorrelby
