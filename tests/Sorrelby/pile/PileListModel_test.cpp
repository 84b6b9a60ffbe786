// The pile's rows follow the model without a reset: choosing another thing swaps the
// full and the compact row; the estimated view leaves out a group without a thing; the
// done view lists done items by id under their months.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/pile/PileListModel.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/pile/PileFixturesModel.h"

namespace sorrelby {
namespace pile_list_model_test {

using View = AppModel::PanelView;

class PileRows : public ::testing::Test {
 protected:
  void SetUp() override { model.setState(pile::panelState()); }
  QString fullRow() {
    for (const auto& row : rows.rows()) {
      if (row.values[2].toBool()) return row.key;
    }
    return {};
  }
  ModelWorld world;
  AppModel& model = world.start();
  PileListModel rows{&model};
  QAbstractItemModelTester tester{&rows, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(PileRows, ChoosingSwapsFullAndCompactWithoutReset) {
  rows.refresh();
  ASSERT_EQ(rows.count(), 3);
  EXPECT_EQ(fullRow(), "a1");  // nothing chosen: the first row
  QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
  model.setChosenTrackerId("a3");
  EXPECT_EQ(fullRow(), "a1");  // on the next turn of the event loop
  EXPECT_TRUE(processEventsUntil([&] { return fullRow() == "a3"; }));
  EXPECT_EQ(changed.count(), 2);  // a1 compact again, a3 full
  EXPECT_EQ(inserted.count(), 0);
  EXPECT_EQ(resets.count(), 0);
}

TEST_F(PileRows, RowsOfEachView) {
  model.setPanelView(View::estimated);
  rows.refresh();
  // Only the "later" group holds an estimated thing; the others are not there at all.
  ASSERT_EQ(rows.count(), 1);
  EXPECT_EQ(rows.rows()[0].key, "e1");
  EXPECT_TRUE(rows.value("e1", "sectionFirst").toBool());
  EXPECT_EQ(rows.value("e1", "section").toString(), QString::fromStdString(model.estimatedGroups()[0].title));
  ASSERT_EQ(model.estimatedGroups().size(), 1u);
  EXPECT_EQ(model.estimatedGroups()[0].id, "later");

  model.setPanelView(View::done);
  rows.refresh();
  ASSERT_EQ(rows.count(), 2);
  EXPECT_EQ(rows.rows()[0].key, "d1-1");
  EXPECT_EQ(rows.value("d1-1", "kind").toInt(), PileListModel::Done);
  EXPECT_EQ(rows.value("d1-1", "trackerId").toString(), "d1");
  EXPECT_TRUE(rows.value("d1-1", "sectionFirst").toBool());
  EXPECT_FALSE(rows.value("e1-1", "sectionFirst").toBool());  // December, a month of its own
}

}  // namespace pile_list_model_test
}  // namespace sorrelby
