// The dock badge over a model on fakes: set at start, then one update on the next
// main-thread turn after changes of the listing.

#include <gtest/gtest.h>

#include "Sorrelby/services/AppBadge.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/model/ReminderFixtures.h"
#include "tests/support/RecordingDockBadge.h"

namespace sorrelby {
namespace app_badge_test {

TEST(AppBadge, FollowsTheActionableCountOnceATurnWithOneChain) {
  ModelWorld world;
  AppModel& model = world.start();
  world.main.runPosted();
  RecordingDockBadge dock;
  AppBadge badge(dock, world.main);
  QObject::connect(&model, &AppModel::listingChanged, &badge, &AppBadge::listingChanged);
  const auto actionable = [&model] { return std::int64_t(model.listing().lists.actionable); };
  badge.start(actionable);
  badge.start([] { return std::int64_t(7); });  // the second start does nothing
  EXPECT_EQ(dock.counts(), std::vector<std::int64_t>{0});

  // Two changes in one turn: one update, on the next turn.
  model.setState(stateOfThings({overdueThing("t1", "Dentiste")}));
  model.setState(stateOfThings({overdueThing("t1", "Dentiste"), overdueThing("t2", "Vaccin")}));
  EXPECT_EQ(dock.counts().size(), 1u);
  world.main.runPosted();
  EXPECT_EQ(dock.counts(), (std::vector<std::int64_t>{0, 2}));

  model.setState(stateOfThings({overdueThing("t1", "Dentiste")}));
  world.main.runPosted();
  EXPECT_EQ(dock.counts(), (std::vector<std::int64_t>{0, 2, 1}));
}

}  // namespace app_badge_test
}  // namespace sorrelby
