// The contacts screen over the model on fakes with the demonstration state: it loads
// without a warning in both languages and appearances, the arrows walk the cards in
// order, Return opens the chosen group's editor and Escape closes it writing nothing;
// the contact editor and its delete confirmation show. With SORRELBY_VIEW_GRABS set to
// a folder, each stop is saved there ("contacts-<stop>-<language>-<appearance>.png").

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>
#include <string>

#include "Sorrelby/contacts/ContactSheetRequests.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/UndoStack.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace contacts_view_test {

using ContactsViewTest = ViewsTest;

class ScreenWorld {
 public:
  ScreenWorld(const char* language, const char* appearance)
      : views({"-appearance", appearance}), language_(language), appearance_(appearance) {
    views.setLanguage(language);
    views.model().attachUndoStack(&stack);
    // The screen under the root view's sheet host, which shows the editors.
    QObject* root = views.loadText("import QtQuick\nimport Sorrelby\nItem {\n"
                                   "  ContactsView { objectName: \"contactsView\"; anchors.fill: parent; focus: true }\n"
                                   "  SheetHost { anchors.fill: parent }\n}\n",
                                   {{"width", 900}, {"height", 760}}, 900, 760);
    view = root ? findItem(qobject_cast<QQuickItem*>(root), "contactsView") : nullptr;
    screen = view ? view->property("screen").value<QObject*>() : nullptr;
  }

  QQuickItem* item(const QString& name) { return findItem(views.window()->contentItem(), name); }
  QStringList order() const { return screen->property("walkOrder").toStringList(); }
  QString chosen() const { return screen->property("chosen").toString(); }
  void key(Qt::Key key) { QTest::keyClick(views.window(), key); }
  void grab(const std::string& stop) {
    const char* folder = std::getenv("SORRELBY_VIEW_GRABS");
    if (!folder) return;
    EXPECT_TRUE(waitUntilSettled(views.window()));  // a sheet's entrance
    views.grab().save(QString::fromStdString(std::string(folder) + "/contacts-" + stop + "-" + language_ + "-" +
                                             appearance_ + ".png"));
  }
  // The open sheet with this object name, once it is up.
  QObject* sheet(const char* name) {
    QObject* found = nullptr;
    EXPECT_TRUE(waitUntil([&] {
      for (QObject* child : views.window()->findChildren<QObject*>())
        if (child->objectName() == QLatin1String(name) && child->property("opened").toBool())
          found = child;
      return found != nullptr;
    }));
    return found;
  }

  UndoStack stack;
  ViewsFixture views;
  QQuickItem* view = nullptr;
  QObject* screen = nullptr;

 private:
  std::string language_;
  std::string appearance_;
};

TEST_F(ContactsViewTest, WalkOpenAndCloseTheEditors) {
  for (const char* language : {"fr", "en"}) {
    for (const char* appearance : {"light", "dark"}) {
      SCOPED_TRACE(std::string(language) + " " + appearance);
      ScreenWorld world(language, appearance);
      ASSERT_NE(world.screen, nullptr);
      const QStringList order = world.order();
      ASSERT_GE(order.size(), 3);
      ASSERT_TRUE(order.first().startsWith("contact.")) << order.join(" ").toStdString();
      EXPECT_EQ(countItemsNamed(world.views.window()->contentItem(), "card."), order.size());
      world.grab("screen");

      // Down chooses the first contact; at the last group Down stays.
      QQuickItem* walk = world.item("contactsWalk");
      ASSERT_NE(walk, nullptr);
      walk->forceActiveFocus();
      world.key(Qt::Key_Down);
      EXPECT_EQ(world.chosen(), order.first());
      QMetaObject::invokeMethod(world.screen, "choose", Q_ARG(QString, order.last()));
      world.key(Qt::Key_Down);
      EXPECT_EQ(world.chosen(), order.last());
      EXPECT_TRUE(world.item("card." + order.last())->property("chosen").toBool());

      // Return opens the group's editor; Escape closes it, nothing written.
      const GlobalState before = world.views.model().state();
      world.key(Qt::Key_Return);
      ASSERT_TRUE(world.views.contactSheets().groupSheet());
      ASSERT_NE(world.sheet("groupSheet"), nullptr);
      world.grab("group");
      world.key(Qt::Key_Escape);
      EXPECT_TRUE(waitUntil([&] { return !world.views.contactSheets().groupSheet(); }));
      EXPECT_EQ(world.views.model().state(), before);

      // The first contact's editor and its delete confirmation.
      QMetaObject::invokeMethod(world.screen, "open", Q_ARG(QString, order.first()));
      QObject* contactSheet = world.sheet("contactSheet");
      ASSERT_NE(contactSheet, nullptr);
      QObject* editor = contactSheet->property("editor").value<QObject*>();
      ASSERT_NE(editor, nullptr);
      EXPECT_TRUE(editor->property("exists").toBool());
      EXPECT_FALSE(editor->property("firstName").toString().isEmpty());
      world.grab("contact");
      QQuickItem* remove = world.item("deleteButton");
      ASSERT_NE(remove, nullptr);
      QMetaObject::invokeMethod(remove, "clicked");
      QObject* confirmation = contactSheet->findChild<QObject*>("deleteConfirmation");
      ASSERT_NE(confirmation, nullptr);
      EXPECT_TRUE(waitUntil([&] { return confirmation->property("opened").toBool(); }));
      world.grab("delete");
      world.key(Qt::Key_Escape);
      EXPECT_TRUE(waitUntil([&] { return !confirmation->property("opened").toBool(); }));
      QQuickItem* cancel = world.item("cancelButton");
      ASSERT_NE(cancel, nullptr);
      QMetaObject::invokeMethod(cancel, "clicked");
      EXPECT_TRUE(waitUntil([&] { return !world.views.contactSheets().contactSheet(); }));
      EXPECT_EQ(world.views.model().state(), before);
    }
  }
}

}  // namespace
}  // namespace sorrelby
