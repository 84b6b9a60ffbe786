// What the item interactions read of the model: the open-sheet answer, told once at
// each change.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace interactions_test {

TEST(OpenSheet, ToldOnceAtEachChange) {
  ModelWorld world;
  AppModel& model = world.start();
  QSignalSpy told(&model, &AppModel::hasOpenSheetChanged);
  ASSERT_FALSE(model.hasOpenSheet());
  model.setAdding(true);
  EXPECT_EQ(told.count(), 1);
  // A second sheet over the first changes nothing of the answer.
  model.setEventSheet(AppModel::EventSheet::newEvent(CalendarDate::fromYearMonthDay(2026, 1, 5), WallTime{600}, 60));
  EXPECT_EQ(told.count(), 1);
  model.setAdding(false);
  EXPECT_EQ(told.count(), 1);
  model.setEventSheet(std::nullopt);
  EXPECT_EQ(told.count(), 2);
  EXPECT_FALSE(model.hasOpenSheet());
}

}  // namespace interactions_test
}  // namespace sorrelby
