// The categories sheet asked for, its mode as QML reads it, and what the model's
// open-sheet rule reads of it.

#include "Sorrelby/editor/TypesSheetRequests.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace types_sheet_requests_test {

TEST(TypesSheetRequests, TheOpenModeCountsAsAnOpenSheetOfTheModel) {
  ModelWorld world;
  AppModel& model = world.start();
  TypesSheetRequests requests(model);
  QSignalSpy told(&requests, &TypesSheetRequests::sheetChanged);
  QSignalSpy sheet(&model, &AppModel::hasOpenSheetChanged);
  EXPECT_EQ(requests.sheet(), TypesSheetRequests::NoTypesSheet);

  // None asks for nothing.
  requests.open(TypesSheetRequests::NoTypesSheet);
  EXPECT_EQ(told.count(), 0);

  requests.open(TypesSheetRequests::NewCategory);
  EXPECT_EQ(requests.mode(), TypesSheetMode::newCategory);
  EXPECT_TRUE(model.isTypesSheetOpen());
  EXPECT_TRUE(model.hasOpenSheet());

  // Another mode is told; the same again is not, and the model's answer stands.
  requests.open(TypesSheetRequests::ManageCategories);
  requests.setMode(TypesSheetMode::manage);
  EXPECT_EQ(requests.sheet(), TypesSheetRequests::ManageCategories);
  EXPECT_EQ(told.count(), 2);
  EXPECT_EQ(sheet.count(), 1);

  requests.setMode(std::nullopt);
  EXPECT_EQ(requests.sheet(), TypesSheetRequests::NoTypesSheet);
  EXPECT_FALSE(model.isTypesSheetOpen());
  EXPECT_FALSE(model.hasOpenSheet());
  EXPECT_EQ(told.count(), 3);
  EXPECT_EQ(sheet.count(), 2);
}

}  // namespace types_sheet_requests_test
}  // namespace sorrelby
