// The keyed list model under Qt's model tester: a new list of rows becomes removals,
// moves, insertions and changed rows, never a reset.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "Sorrelby/common/KeyedListModel.h"
#include "tests/support/QtEvents.h"

namespace sorrelby {
namespace keyed_list_model_test {

using Row = KeyedListModel::Row;

std::vector<Row> rows(std::initializer_list<std::pair<const char*, int>> list) {
  std::vector<Row> made;
  for (const auto& [key, value] : list) made.push_back(Row{key, {value}});
  return made;
}

QStringList keys(const KeyedListModel& model) {
  QStringList keys;
  for (int i = 0; i < model.rowCount(); ++i) keys << model.data(model.index(i), Qt::UserRole).toString();
  return keys;
}

TEST(KeyedListModel, UpdatesRowByRowWithoutReset) {
  coreApplication();
  KeyedListModel model({"value"});
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy counted(&model, &KeyedListModel::countChanged);

  model.setRows(rows({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}));
  EXPECT_EQ(keys(model), QStringList({"a", "b", "c", "d"}));
  // New rows that follow each other go in together.
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(counted.count(), 1);

  struct Step {
    const char* name;
    std::vector<Row> rows;
    int inserted, removed, moved, changed;
  };
  const Step steps[] = {
      {"a move", rows({{"a", 1}, {"c", 3}, {"b", 2}, {"d", 4}}), 0, 0, 1, 0},
      {"an insertion", rows({{"a", 1}, {"c", 3}, {"e", 5}, {"b", 2}, {"d", 4}}), 1, 0, 0, 0},
      {"two runs of new rows, one moved row between",
       rows({{"f", 6}, {"g", 7}, {"a", 1}, {"e", 5}, {"h", 8}, {"c", 3}, {"b", 2}, {"d", 4}}), 2, 0, 1, 0},
      {"back, the new rows removed", rows({{"a", 1}, {"c", 3}, {"e", 5}, {"b", 2}, {"d", 4}}), 0, 2, 1, 0},
      {"a removal of two rows together", rows({{"a", 1}, {"b", 2}, {"d", 4}}), 0, 1, 0, 0},
      {"a changed row", rows({{"a", 1}, {"b", 20}, {"d", 4}}), 0, 0, 0, 1},
      {"the same rows: nothing", rows({{"a", 1}, {"b", 20}, {"d", 4}}), 0, 0, 0, 0},
      {"a duplicated key keeps its first row", rows({{"a", 1}, {"b", 20}, {"a", 9}, {"d", 4}}), 0, 0, 0, 0},
      {"reversed, one changed", rows({{"d", 4}, {"b", 21}, {"a", 1}}), 0, 0, 2, 1},
      {"emptied", {}, 0, 1, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    inserted.clear();
    removed.clear();
    moved.clear();
    changed.clear();
    model.setRows(step.rows);
    std::vector<Row> expected;
    for (const Row& row : step.rows) {
      if (std::ranges::none_of(expected, [&](const Row& kept) { return kept.key == row.key; })) expected.push_back(row);
    }
    EXPECT_EQ(model.rows(), expected);
    EXPECT_EQ(inserted.count(), step.inserted);
    EXPECT_EQ(removed.count(), step.removed);
    EXPECT_EQ(moved.count(), step.moved);
    EXPECT_EQ(changed.count(), step.changed);
  }
  EXPECT_EQ(resets.count(), 0);
}

TEST(KeyedListModel, RolesAndLookups) {
  coreApplication();
  KeyedListModel model({"title", "full"});
  model.setRows({Row{"t1", {"Dentist", true}}, Row{"t2", {"Car"}}});
  const auto names = model.roleNames();
  EXPECT_EQ(names.value(Qt::UserRole), "key");
  EXPECT_EQ(names.value(Qt::UserRole + 1), "title");
  EXPECT_EQ(names.value(Qt::UserRole + 2), "full");
  EXPECT_EQ(model.data(model.index(0), Qt::UserRole + 2).toBool(), true);
  EXPECT_FALSE(model.data(model.index(1), Qt::UserRole + 2).isValid());
  EXPECT_EQ(model.indexOf("t2"), 1);
  EXPECT_EQ(model.indexOf("t3"), -1);
  EXPECT_EQ(model.value("t1", "title").toString(), "Dentist");
  EXPECT_FALSE(model.value("t1", "nothing").isValid());
}

}  // namespace keyed_list_model_test
}  // namespace sorrelby
