// The drag state around drags of things and done items, and the one rule by which
// drop targets take a drop.

#include <gtest/gtest.h>

#include "Sorrelby/interactions/DragState.h"
#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace drag_state_test {

class Drags : public ::testing::Test {
 protected:
  // Drops handed to the target, as "id fromPanel doneId".
  DragState::Handler recorder() {
    return [this](const DragState::Drop& drop) {
      handled.push_back(drop.trackerId + (drop.fromPanel ? " panel " : " agenda ") + drop.doneId.value_or("-"));
    };
  }
  ModelWorld world;
  AppModel& model = world.start();
  std::vector<std::string> handled;
};

TEST_F(Drags, StartsWriteTheState) {
  DragState::startDone(model, "d", "d1");
  EXPECT_EQ(model.draggingTrackerId(), "d");
  EXPECT_FALSE(model.dragsFromPanel());
  EXPECT_EQ(model.draggingDoneId(), "d1");
  // A pile card's drag clears the earlier done id.
  DragState::startThing(model, "m", true);
  EXPECT_EQ(model.draggingTrackerId(), "m");
  EXPECT_TRUE(model.dragsFromPanel());
  EXPECT_EQ(model.draggingDoneId(), std::nullopt);
}

TEST_F(Drags, RefusedWithoutADragOfThisAppOrWithoutText) {
  EXPECT_FALSE(DragState::acceptTrackerDrop(model, world.main, true, "m", recorder()));
  DragState::startThing(model, "m", true);
  EXPECT_FALSE(DragState::acceptTrackerDrop(model, world.main, false, "", recorder()));
  EXPECT_EQ(model.draggingTrackerId(), "m");  // a refused drop changes nothing
  world.main.runPosted();
  EXPECT_TRUE(handled.empty());
}

TEST_F(Drags, AMismatchedTextIsTakenAndRunsNothing) {
  DragState::startThing(model, "m", false);
  EXPECT_TRUE(DragState::acceptTrackerDrop(model, world.main, true, "other", recorder()));
  EXPECT_EQ(model.draggingTrackerId(), std::nullopt);
  world.main.runPosted();
  EXPECT_TRUE(handled.empty());
  // The id is gone: a later stray drop is refused.
  EXPECT_FALSE(DragState::acceptTrackerDrop(model, world.main, true, "m", recorder()));
}

TEST_F(Drags, AMatchRunsTheHandlerAfterTheDropReturned) {
  DragState::startDone(model, "d", "d1");
  EXPECT_TRUE(DragState::acceptTrackerDrop(model, world.main, true, "d", recorder()));
  EXPECT_TRUE(handled.empty());
  // The drag ends before the posted handler runs: it still knows where the drop came from.
  DragState::ended(model);
  world.main.runPosted();
  EXPECT_EQ(handled, std::vector<std::string>{"d agenda d1"});
}

TEST_F(Drags, ADragEndedWithoutADropLeavesNothingToTakeAForeignText) {
  DragState::startThing(model, "m", true);
  DragState::ended(model);
  EXPECT_EQ(model.draggingTrackerId(), std::nullopt);
  EXPECT_FALSE(model.dragsFromPanel());
  EXPECT_EQ(model.draggingDoneId(), std::nullopt);
  EXPECT_FALSE(DragState::acceptTrackerDrop(model, world.main, true, "m", recorder()));
}

}  // namespace drag_state_test
}  // namespace sorrelby
