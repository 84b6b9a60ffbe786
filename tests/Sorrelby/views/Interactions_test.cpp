// The Delete keys with real key events in an offscreen window: a focused text field
// keeps Backspace, otherwise it acts on the agenda's selection before any shortcut or
// focused item, and once the filter is inactive the keys reach the focused item.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QMouseEvent>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/views/common/Interactions.h"
#include "tests/Sorrelby/views/ViewsFixture.h"

namespace sorrelby {
namespace interactions_test {

using InteractionsTest = ViewsTest;

// The item of that name among the visual descendants of `root`.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
  for (QQuickItem* child : root->childItems()) {
    if (child->objectName() == name) return child;
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

TEST_F(InteractionsTest, DeleteKeysTakeTheKeysOnlyOutsideText) {
  ViewsFixture views;
  auto* root = qobject_cast<QQuickItem*>(views.loadText(R"(
import QtQuick
import QtQuick.Controls
import Sorrelby
Item {
    id: root
    property int itemKeys: 0
    property int shortcuts: 0
    property alias filterShown: filter.visible
    DeleteKeys { id: filter; objectName: "filter" }
    TextField { objectName: "field"; text: "ab" }
    Item {
        objectName: "plain"
        focus: true
        Keys.onPressed: event => { if (event.key === Qt.Key_Backspace) root.itemKeys++ }
    }
    Shortcut { sequence: "Backspace"; onActivated: root.shortcuts++ }
}
)"));
  ASSERT_NE(root, nullptr);
  QQuickWindow* window = root->window();
  auto* field = root->findChild<QQuickItem*>("field");
  auto* plain = root->findChild<QQuickItem*>("plain");
  auto* filter = root->findChild<QQuickItem*>("filter");
  ASSERT_TRUE(field && plain && filter);
  EXPECT_TRUE(filter->property("active").toBool());

  AppModel& model = views.model();
  const std::string thing = model.state().trackers.begin()->first;
  model.setSelection(AppModel::Selection::band(thing));

  // Typing in a field: the field edits.
  field->forceActiveFocus();
  field->setProperty("cursorPosition", 2);
  QTest::keyClick(window, Qt::Key_Backspace);
  EXPECT_EQ(field->property("text").toString(), "a");
  EXPECT_FALSE(model.toast().has_value());

  // Elsewhere: the selection's delete (a band cannot go: its hint), nothing else.
  plain->forceActiveFocus();
  QTest::keyClick(window, Qt::Key_Backspace);
  EXPECT_TRUE(model.toast().has_value());
  EXPECT_EQ(root->property("itemKeys").toInt(), 0);
  EXPECT_EQ(root->property("shortcuts").toInt(), 0);

  // Escape clears the selection and the chosen thing.
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_EQ(model.selection(), std::nullopt);
  EXPECT_EQ(model.chosenTrackerId(), std::nullopt);

  // Hidden, the filter is gone: the key goes its usual way.
  root->setProperty("filterShown", false);
  EXPECT_FALSE(filter->property("active").toBool());
  model.setSelection(AppModel::Selection::band(thing));
  QTest::keyClick(window, Qt::Key_Backspace);
  EXPECT_EQ(root->property("itemKeys").toInt() + root->property("shortcuts").toInt(), 1);
  EXPECT_TRUE(model.selection().has_value());
}

// Clicks in quick succession, as the desktop sends them: the second opens after the
// first chose, the third opens again; none waits for the next.
TEST_F(InteractionsTest, ClicksInASeriesChooseThenOpen) {
  ViewsFixture views;
  auto* root = qobject_cast<QQuickItem*>(views.loadText(R"(
import QtQuick
import Sorrelby
Item {
    id: root
    width: 100; height: 100
    property var calls: []
    ItemClicks {
        choose: () => root.calls = root.calls.concat(["choose"])
        open: () => root.calls = root.calls.concat(["open"])
    }
}
)"));
  ASSERT_NE(root, nullptr);
  QQuickWindow* window = root->window();
  const QPointF at = root->mapToScene(QPointF(50, 50));
  ulong time = 100'000;
  std::vector<QStringList> seen;
  for (int click = 0; click < 3; ++click) {
    QMouseEvent press(QEvent::MouseButtonPress, at, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.setTimestamp(time += 40);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    release.setTimestamp(time += 40);
    QCoreApplication::sendEvent(window, &release);
    seen.push_back(root->property("calls").toStringList());
  }
  EXPECT_EQ(seen[0], QStringList({"choose"}));
  EXPECT_EQ(seen[1], QStringList({"choose", "open"}));
  EXPECT_EQ(seen[2], QStringList({"choose", "open", "open"}));
}

// Two items standing for one selection both show the ring; the menu is built from the
// model when it opens and ends with the destructive delete.
TEST_F(InteractionsTest, AgendaItemsRingTheSelectionAndOfferTheirMenu) {
  ViewsFixture views;
  AppModel& model = views.model();
  const QString thing = QString::fromStdString(model.state().trackers.begin()->first);
  auto* root = qobject_cast<QQuickItem*>(views.loadText(R"(
import QtQuick
import Sorrelby
Row {
    property string thing
    spacing: 20
    padding: 20
    Repeater {
        model: 2
        Rectangle {
            width: 140; height: 60; radius: 8
            color: Theme.cream
            AgendaItem { objectName: "item" + index; selection: ({ kind: "booking", id: thing }); title: "Dentiste" }
        }
    }
    Rectangle {
        width: 140; height: 60; radius: 8
        color: Theme.cream
        AgendaItem { objectName: "other"; selection: ({ kind: "band", id: thing }) }
    }
    DragPreview { category: "health" }
}
)",
                                                         {{"thing", thing}}, 560, 140));
  ASSERT_NE(root, nullptr);
  auto* first = findItem(root, "item0");
  auto* second = findItem(root, "item1");
  auto* other = findItem(root, "other");
  ASSERT_TRUE(first && second && other);
  EXPECT_FALSE(first->property("isSelected").toBool());
  model.setSelection(AppModel::Selection::booking(thing.toStdString()));
  EXPECT_TRUE(first->property("isSelected").toBool());
  EXPECT_TRUE(second->property("isSelected").toBool());
  EXPECT_FALSE(other->property("isSelected").toBool());

  QMetaObject::invokeMethod(first, "openMenu", Q_ARG(QVariant, 30), Q_ARG(QVariant, 30));
  auto* menu = qvariant_cast<QObject*>(first->property("menu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->property("visible").toBool());
  const QVariantList entries = menu->property("entries").toList();
  ASSERT_GE(entries.size(), 3);
  EXPECT_EQ(entries.front().value<MenuEntryRow>().label, "Ouvrir « Dentiste »");
  EXPECT_EQ(entries.back().value<MenuEntryRow>().role, Interactions::Destructive);
  EXPECT_EQ(entries[entries.size() - 2].value<MenuEntryRow>().role, Interactions::Divider);
  views.grab();
  QMetaObject::invokeMethod(menu, "close");
}

}  // namespace
}  // namespace sorrelby
