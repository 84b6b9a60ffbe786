// The categories sheet as its host presents it over the model on fakes with the
// demonstration state, which holds one category of the user's ("garden"): both modes
// load without a warning, the new category's field takes the focus, the colour menu
// opens, and Done hands the new category to the host while Escape writes nothing. With
// SORRELBY_VIEW_GRABS set to a folder, the sheet is saved there
// ("types-<stop>-<language>-<appearance>.png").

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>
#include <string>

#include "Sorrelby/editor/TypesSheetRequests.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/UndoStack.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace types_sheet_test {

using TypesSheetViewTest = ViewsTest;

class SheetWorld {
 public:
  SheetWorld(const char* language, const char* appearance) : views({"-appearance", appearance}), language_(language),
                                                              appearance_(appearance) {
    views.setLanguage(language);
    views.model().attachUndoStack(&stack);
    host = qobject_cast<QQuickItem*>(views.loadView("TypesSheetHost", {{"category", "garden"}}, 720, 760));
  }

  // Asks for the sheet, as the thing form's kind menu does, and waits for it.
  QObject* open(TypesSheetMode mode) {
    views.typesSheets().setMode(mode);
    QObject* sheet = nullptr;
    EXPECT_TRUE(waitUntil([&] {
      sheet = host->property("shown").value<QObject*>();
      return sheet && sheet->property("opened").toBool();
    }));
    return sheet;
  }
  QQuickItem* item(const QString& name) { return findItem(views.window()->contentItem(), name); }
  void grab(const std::string& stop) {
    const char* folder = std::getenv("SORRELBY_VIEW_GRABS");
    if (!folder) return;
    EXPECT_TRUE(waitUntilSettled(views.window()));  // the sheet's entrance
    views.grab().save(QString::fromStdString(std::string(folder) + "/types-" + stop + "-" + language_ + "-" +
                                             appearance_ + ".png"));
  }

  UndoStack stack;
  ViewsFixture views;
  QQuickItem* host = nullptr;

 private:
  std::string language_;
  std::string appearance_;
};

TEST_F(TypesSheetViewTest, BothModesLoadAndTheNewRowTakesTheFocus) {
  for (const char* language : {"fr", "en"}) {
    for (const char* appearance : {"light", "dark"}) {
      SCOPED_TRACE(std::string(language) + " " + appearance);
      SheetWorld world(language, appearance);
      ASSERT_NE(world.host, nullptr);

      QObject* sheet = world.open(TypesSheetMode::manage);
      ASSERT_NE(sheet, nullptr);
      EXPECT_EQ(countItemsNamed(world.views.window()->contentItem(), "typesRow."), 7);  // six built in, one own
      QQuickItem* ownRow = world.item("typesRow.garden");
      ASSERT_NE(ownRow, nullptr);
      EXPECT_TRUE(findItem(ownRow, "deleteButton")->isEnabled());
      EXPECT_FALSE(findItem(world.item("typesRow.health"), "deleteButton")->isEnabled());
      world.grab("manage");

      // The colour menu of the user's category.
      QQuickItem* swatch = nullptr;
      for (QQuickItem* child : ownRow->childItems()) {
        if (child->property("selection").toString() == "paletteOlive") swatch = child;
      }
      ASSERT_NE(swatch, nullptr);
      QMetaObject::invokeMethod(swatch, "open");
      QObject* menu = swatch->findChild<QObject*>("paletteMenu");
      ASSERT_NE(menu, nullptr);
      EXPECT_TRUE(waitUntil([menu] { return menu->property("opened").toBool(); }));
      world.grab("palette");
      QTest::keyClick(world.views.window(), Qt::Key_Escape);
      EXPECT_TRUE(waitUntil([menu] { return !menu->property("opened").toBool(); }));

      // Escape on the sheet: nothing written, the sheet gone.
      const GlobalState before = world.views.model().state();
      QTest::keyClick(world.views.window(), Qt::Key_Escape);
      EXPECT_TRUE(waitUntil([&] { return world.host->property("shown").value<QObject*>() == nullptr; }));
      EXPECT_EQ(world.views.typesSheets().mode(), std::nullopt);
      EXPECT_EQ(world.views.model().state(), before);

      // New mode: one more row, whose field takes the focus once the sheet is up.
      sheet = world.open(TypesSheetMode::newCategory);
      ASSERT_NE(sheet, nullptr);
      EXPECT_EQ(countItemsNamed(world.views.window()->contentItem(), "typesRow."), 8);
      QObject* state = sheet->property("state").value<QObject*>();
      ASSERT_NE(state, nullptr);
      EXPECT_EQ(state->property("focused").toString(), "");
      world.views.clock().advance(0.15);
      EXPECT_NE(state->property("focused").toString(), "");
      const QString added = state->property("focused").toString();
      QQuickItem* field = findItem(world.item("typesRow." + added), "nameField");
      ASSERT_NE(field, nullptr);
      EXPECT_TRUE(waitUntil([field] { return field->hasActiveFocus(); }));
      for (const char c : std::string("Bikes")) QTest::keyClick(world.views.window(), c);
      world.grab("new");

      // Done: the new category is saved and becomes the host's.
      QTest::keyClick(world.views.window(), Qt::Key_Return);
      EXPECT_TRUE(waitUntil([&] { return world.host->property("shown").value<QObject*>() == nullptr; }));
      EXPECT_EQ(world.host->property("category").toString(), added);
      const auto* record = world.views.model().state().categories.lookup(added.toStdString());
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->value.label, "Bikes");
    }
  }
}

}  // namespace
}  // namespace sorrelby
