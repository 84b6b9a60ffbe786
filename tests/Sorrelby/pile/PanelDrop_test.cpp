// Drops on the pile panel: what the drag state makes of them, a done item's drop, and
// a planned task dropped back.

#include <gtest/gtest.h>

#include "Sorrelby/interactions/DragState.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/pile/PanelDropDelegate.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/pile/PileFixturesModel.h"

namespace sorrelby {
namespace panel_drop_test {

class PanelDrops : public ::testing::Test {
 protected:
  void SetUp() override { model.setState(pile::panelState()); }
  ModelWorld world;
  AppModel& model = world.start();
};

TEST_F(PanelDrops, CurrentDropFromTheDragState) {
  struct Case {
    const char* name;
    std::function<void()> start;
    std::optional<PanelDrop> drop;
  };
  const Case cases[] = {
      {"nothing dragged", [] {}, std::nullopt},
      {"a card of the pile", [&] { DragState::startThing(model, "p1", true); }, std::nullopt},
      {"a done item of the agenda", [&] { DragState::startDone(model, "e1", "e1-1"); }, PanelDrop::notDone},
      {"a booked appointment", [&] { DragState::startThing(model, "p1", false); }, PanelDrop::cancelAppointment},
      {"a planned task", [&] { DragState::startThing(model, "t1", false); }, PanelDrop::unplanMoment},
      {"a thing without a panel drop", [&] { DragState::startThing(model, "a1", false); }, std::nullopt},
      {"a thing the listing lacks", [&] { DragState::startThing(model, "nobody", false); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DragState::ended(model);
    c.start();
    EXPECT_EQ(PanelDropDelegate::currentDrop(model), c.drop);
  }
  // A refused drop is not taken and changes nothing.
  DragState::ended(model);
  DragState::startThing(model, "a1", false);
  EXPECT_FALSE(PanelDropDelegate::perform(model, world.main, true, "a1"));
}

TEST_F(PanelDrops, ADoneItemIsClearedBeforeItsTextIsRead) {
  DragState::startDone(model, "e1", "e1-1");
  ASSERT_TRUE(PanelDropDelegate::perform(model, world.main, true, "e1"));
  // Cleared at once, before the text's action runs on the next turn.
  EXPECT_FALSE(model.draggingDoneId());
  EXPECT_FALSE(model.draggingTrackerId());
  EXPECT_TRUE(model.panelViewContains(AppModel::PanelView::done, "e1"));
  world.main.runPosted();
  EXPECT_FALSE(model.panelViewContains(AppModel::PanelView::done, "e1"));
}

TEST_F(PanelDrops, APlannedTaskIsUnplannedByCancellingItsMoment) {
  ASSERT_TRUE(model.entry("t1")->cycle.appointmentDate);
  DragState::startThing(model, "t1", false);
  ASSERT_TRUE(PanelDropDelegate::perform(model, world.main, true, "t1"));
  world.main.runPosted();
  EXPECT_FALSE(model.entry("t1")->cycle.appointmentDate);
  EXPECT_EQ(model.chosenTrackerId(), "t1");

  // A text that is not the dragged thing's id is taken and does nothing.
  DragState::startThing(model, "p1", false);
  ASSERT_TRUE(PanelDropDelegate::perform(model, world.main, true, "someone else"));
  world.main.runPosted();
  EXPECT_TRUE(model.entry("p1")->cycle.appointmentDate);
}

}  // namespace panel_drop_test
}  // namespace sorrelby
