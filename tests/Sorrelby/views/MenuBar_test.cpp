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

}  // namespace
}  // namespace sorrelby
