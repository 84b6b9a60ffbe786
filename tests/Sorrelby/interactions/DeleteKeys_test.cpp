// Which Backspace, Delete and Escape presses are for the agenda's selection, and what
// a taken one does to the model.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/interactions/DeleteKeys.h"
#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace delete_keys_test {

using D = DeleteKeys::Decision;

TEST(DeleteKeys, DecidesInOrder) {
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool mainWindow = true;
    bool textFocus = false;
    bool sheet = false;
    bool selection = true;
    bool chosen = false;
    D decision;
  };
  const Case cases[] = {
      {"Backspace deletes", Qt::Key_Backspace, {}, true, false, false, true, false, D::remove},
      {"Delete deletes", Qt::Key_Delete, {}, true, false, false, true, false, D::remove},
      {"keypad Delete deletes", Qt::Key_Delete, Qt::KeypadModifier, true, false, false, true, false, D::remove},
      {"Delete with nothing selected still taken", Qt::Key_Delete, {}, true, false, false, false, false, D::remove},
      {"Shift-Backspace passes", Qt::Key_Backspace, Qt::ShiftModifier, true, false, false, true, false, D::pass},
      {"Alt-Backspace passes", Qt::Key_Backspace, Qt::AltModifier, true, false, false, true, false, D::pass},
      {"Meta-Backspace passes", Qt::Key_Backspace, Qt::MetaModifier, true, false, false, true, false, D::pass},
      {"Control-Backspace passes", Qt::Key_Backspace, Qt::ControlModifier, true, false, false, true, false, D::pass},
      {"Control-Escape passes", Qt::Key_Escape, Qt::ControlModifier, true, false, false, true, false, D::pass},
      {"text focus passes", Qt::Key_Backspace, {}, true, true, false, true, false, D::pass},
      {"an open sheet passes", Qt::Key_Delete, {}, true, false, true, true, false, D::pass},
      {"another window passes", Qt::Key_Delete, {}, false, false, false, true, false, D::pass},
      {"Escape with nothing passes", Qt::Key_Escape, {}, true, false, false, false, false, D::pass},
      {"Escape with a selection clears", Qt::Key_Escape, {}, true, false, false, true, false, D::clear},
      {"Escape with a chosen thing clears", Qt::Key_Escape, {}, true, false, false, false, true, D::clear},
      {"Escape in a text field passes", Qt::Key_Escape, {}, true, true, false, true, true, D::pass},
      {"another key passes", Qt::Key_A, {}, true, false, false, true, false, D::pass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DeleteKeys::decide(c.key, c.modifiers, c.mainWindow, c.textFocus, c.sheet, c.selection, c.chosen),
              c.decision);
  }
}

class DeleteKeysOnModel : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceBundle::setMain(shippedResources(), "en");
    GlobalState state;
    listing::add(state, listing::thing("m"));
    model.setState(state);
  }
  void TearDown() override { ResourceBundle::setMain(nullptr); }
  LocaleScope locale{"en_GB"};
  ModelWorld world;
  AppModel& model = world.start();
};

TEST_F(DeleteKeysOnModel, EscapeClearsTheSelectionThenTheChosenThing) {
  model.setSelection(AppModel::Selection::band("m"));
  ASSERT_EQ(model.chosenTrackerId(), "m");
  DeleteKeys::apply(model, D::clear);
  EXPECT_EQ(model.selection(), std::nullopt);
  EXPECT_EQ(model.chosenTrackerId(), std::nullopt);
}

TEST_F(DeleteKeysOnModel, ADeleteThatDidNothingHints) {
  // A band cannot be deleted: its hint names the thing.
  model.setSelection(AppModel::Selection::band("m"));
  DeleteKeys::apply(model, D::remove);
  ASSERT_TRUE(model.toast().has_value());
  // Nothing selected: the beep.
  model.setSelection(std::nullopt);
  QSignalSpy beeps(&model, &AppModel::systemBeep);
  DeleteKeys::apply(model, D::remove);
  EXPECT_EQ(beeps.count(), 1);
}

}  // namespace delete_keys_test
}  // namespace sorrelby
