// The main window's menu bar: its keys reach the shell's menu commands, and its titles
// are read without their mnemonics.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <memory>
#include <vector>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/shell/AppShell.h"
#include "Sorrelby/services/AppUpdater.h"
#include "Sorrelby/shell/MenuCommands.h"
#include "Sorrelby/views/shell/MnemonicKeys.h"
#include "platform/updates/NoUpdater.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace menu_bar_test {

using MenuBarTest = ViewsTest;

// The names a screen reader reads for the menu bar's titles under `item`.
void collectTitles(QQuickItem* item, QStringList& titles) {
  if (item->inherits("QQuickMenuBarItem")) {
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item)) titles << face->text(QAccessible::Name);
  }
  for (QQuickItem* child : item->childItems()) collectTitles(child, titles);
}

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
  // Each title is read without its mnemonic's ampersand.
  QStringList titles;
  collectTitles(window->contentItem(), titles);
  EXPECT_EQ(titles, QStringList({"File", "Edit", "View", "Help"}));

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

// The menu titles underline their mnemonic letter only while Alt is held, as desktop
// menu bars do; the ampersand itself never shows.
TEST_F(MenuBarTest, MnemonicsAreUnderlinedOnlyWhileAltIsHeld) {
  const struct {
    const char* title;
    const char* plain;
    const char* underlined;
  } titles[] = {{"&Edit", "Edit", "<u>E</u>dit"},
                {"\u00C9&dition", "\u00C9dition", "\u00C9<u>d</u>ition"},
                {"Save && &quit <now>", "Save &amp; quit &lt;now&gt;", "Save &amp; <u>q</u>uit &lt;now&gt;"},
                {"Trailing &", "Trailing &amp;", "Trailing &amp;"}};
  for (const auto& each : titles) {
    SCOPED_TRACE(each.title);
    EXPECT_EQ(MnemonicKeys::styledTitle(QString::fromUtf8(each.title), false), QString::fromUtf8(each.plain));
    EXPECT_EQ(MnemonicKeys::styledTitle(QString::fromUtf8(each.title), true), QString::fromUtf8(each.underlined));
  }
  EXPECT_EQ(MnemonicKeys::plainTitle("Save && &quit"), "Save & quit");

  ViewsFixture views;
  views.setLanguage("en");
  AppUpdater updater(std::make_shared<NoUpdater>());
  MenuCommands commands(views.model(), updater, MenuCommands::modelOperations(views.model()), {});
  views.shell().setCommands(&commands);
  auto* window = qobject_cast<QQuickWindow*>(views.loadView("Main"));
  ASSERT_NE(window, nullptr);
  window->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window, kViewWaitLimit));
  const auto shownTitles = [&] {
    QStringList shown;
    std::vector<QQuickItem*> items{window->contentItem()};
    while (!items.empty()) {
      QQuickItem* item = items.back();
      items.pop_back();
      if (item->objectName() == QStringLiteral("menuTitle")) shown << item->property("text").toString();
      const QList<QQuickItem*> children = item->childItems();
      for (auto child = children.rbegin(); child != children.rend(); ++child) items.push_back(*child);
    }
    return shown;
  };
  EXPECT_EQ(shownTitles(), QStringList({"File", "Edit", "View", "Help"}));
  QTest::keyPress(window, Qt::Key_Alt);
  EXPECT_TRUE(shownTitles().contains("<u>E</u>dit")) << shownTitles().join(" ").toStdString();
  QTest::keyRelease(window, Qt::Key_Alt);
  EXPECT_EQ(shownTitles(), QStringList({"File", "Edit", "View", "Help"}));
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

// Every item's key stands clear at the right of its title, in each language: the
// menu is as wide as its widest item.
TEST_F(MenuBarTest, EveryKeyStandsClearOfItsTitle) {
  for (const char* language : {"en", "fr"}) {
    SCOPED_TRACE(language);
    ViewsFixture views;
    views.setLanguage(language);
    AppUpdater updater(std::make_shared<NoUpdater>());
    MenuCommands commands(views.model(), updater, MenuCommands::modelOperations(views.model()), {});
    views.shell().setCommands(&commands);
    auto* window = qobject_cast<QQuickWindow*>(views.loadView("Main"));
    ASSERT_NE(window, nullptr);
    QObject* bar = window->findChild<QObject*>(QStringLiteral("menuBar"));
    ASSERT_NE(bar, nullptr);
    int hints = 0;
    for (QObject* menu : bar->findChildren<QObject*>()) {
      if (!menu->inherits("QQuickMenu")) continue;
      QMetaObject::invokeMethod(menu, "open");
      ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kViewWaitLimit));
      for (auto* hint : menu->findChildren<QQuickItem*>(QStringLiteral("keyHint"))) {
        if (hint->property("text").toString().isEmpty()) continue;
        const QQuickItem* row = hint->parentItem();
        const QQuickItem* title = row->childItems().first();
        SCOPED_TRACE(title->property("text").toString().toStdString());
        EXPECT_GE(hint->x(), title->x() + title->implicitWidth());
        EXPECT_LE(hint->x() + hint->width(), row->width());
        ++hints;
      }
      QMetaObject::invokeMethod(menu, "close");
      ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, kViewWaitLimit));
    }
    EXPECT_EQ(hints, 11);
    views.shell().setCommands(nullptr);
  }
}

}  // namespace
}  // namespace sorrelby
