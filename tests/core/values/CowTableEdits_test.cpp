// Writes taken by a table together (CowTable::edit) against the same writes made
// one by one: the same rows, keys spelled alike, and copies taken before unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/values/CowTable.h"
#include "core/values/CowTableDiff.h"

namespace sorrelby {
namespace cow_table_edits_test {

// Every row as walked, with its key spelled as the table holds it.
std::vector<std::pair<std::string, int>> rowsOf(const CowTable<int>& table) {
  return {table.begin(), table.end()};
}

// Keys from a pool of `count`, of which "k0" and the last sort first and last;
// a few spelled composed and decomposed (one row for both).
std::string poolKey(std::mt19937& random, int count) {
  const int n = static_cast<int>(random() % static_cast<unsigned>(count + 2));
  if (n == count) return random() % 2 ? "caf\u00e9" : "cafe\u0301";
  if (n == count + 1) return random() % 2 ? "\u00e9t\u00e9" : "e\u0301te\u0301";
  return "k" + std::to_string(n);
}

struct Case {
  unsigned seed;
  int tableSize;  // rows before the writes
  int writes;
  int erasePercent;
};

class CowTableEditsTest : public ::testing::TestWithParam<Case> {};

TEST_P(CowTableEditsTest, EqualTheSameWritesOneByOneAndLeaveEarlierCopiesAlone) {
  const Case c = GetParam();
  std::mt19937 random(c.seed);
  const int pool = std::max(4, c.tableSize * 2);
  CowTable<int> base;
  for (int i = 0; i < c.tableSize; ++i) base.set(poolKey(random, pool), -i);
  const auto baseRows = rowsOf(base);
  const CowTable<int> copy = base;

  CowTable<int> oneByOne = base;
  CowTable<int>::Edits edits;
  for (int i = 0; i < c.writes; ++i) {
    std::string key;
    switch (random() % 8) {
      case 0: key = "k0"; break;                           // the first key
      case 1: key = "k" + std::to_string(pool - 1); break;  // near the last
      default: key = poolKey(random, pool);
    }
    if (static_cast<int>(random() % 100) < c.erasePercent) {
      oneByOne.erase(key);
      edits.erase(key);
    } else {
      oneByOne.set(key, i);
      edits.set(key, i);
    }
    if (random() % 5 == 0) {  // the same key again at once
      oneByOne.set(key, i + 100000);
      edits.set(key, i + 100000);
    }
  }
  CowTable<int> bulk = base;
  bulk.edit(std::move(edits));

  EXPECT_EQ(rowsOf(bulk), rowsOf(oneByOne));
  EXPECT_EQ(bulk.size(), oneByOne.size());
  EXPECT_EQ(bulk, oneByOne);
  EXPECT_EQ(rowsOf(base), baseRows);
  EXPECT_EQ(rowsOf(copy), baseRows);
  for (const auto& [key, value] : rowsOf(oneByOne)) ASSERT_EQ(bulk.at(key), value) << key;

  // The tree it leaves takes further edits, one by one and together, as well.
  CowTable<int>::Edits more;
  CowTable<int> moreOneByOne = bulk;
  for (int i = 0; i < 300; ++i) {
    const std::string key = "k" + std::to_string(random() % static_cast<unsigned>(pool));
    if (random() % 3 == 0) {
      bulk.erase(key);
      moreOneByOne.erase(key);
      more.erase(key);
    } else {
      bulk.set(key, i);
      moreOneByOne.set(key, i);
      more.set(key, i);
    }
  }
  CowTable<int> moreBulk = oneByOne;
  moreBulk.edit(std::move(more));
  EXPECT_EQ(rowsOf(bulk), rowsOf(moreOneByOne));
  EXPECT_EQ(rowsOf(moreBulk), rowsOf(moreOneByOne));
}

INSTANTIATE_TEST_SUITE_P(SeedsAndSizes, CowTableEditsTest,
                         ::testing::Values(Case{1, 0, 10, 20},       // into an empty table
                                           Case{2, 1, 5, 50},        // a table of one row
                                           Case{3, 200, 20, 30},     // a few writes into a larger table
                                           Case{4, 1000, 1000, 25},  // as many writes as rows
                                           Case{5, 50, 2000, 10},    // a batch larger than the table
                                           Case{6, 500, 800, 90},    // mostly erases
                                           Case{7, 3000, 400, 0},    // sets only
                                           Case{8, 300, 300, 100},    // erases only
                                           Case{9, 20000, 60, 30},    // a few writes far apart in a large table
                                           Case{10, 20000, 300, 30}));  // runs of them

TEST(CowTableEditsTest, EmptyOrMissingWritesKeepTheVeryRows) {
  CowTable<int> table{{"a", 1}, {"b", 2}};
  const CowTable<int> before = table;
  table.edit({});
  EXPECT_TRUE(table.sharesRowsWith(before));
  CowTable<int>::Edits misses;
  misses.erase("c");
  misses.erase("0");
  table.edit(std::move(misses));
  EXPECT_TRUE(table.sharesRowsWith(before));
}

TEST(CowTableEditsTest, SetThenEraseAndEraseThenSetOfOneKey) {
  CowTable<int> table{{"a", 1}, {"b", 2}};
  CowTable<int>::Edits edits;
  edits.set("a", 5);
  edits.erase("a");
  edits.erase("b");
  edits.set("b", 7);
  edits.set("cafe\u0301", 8);
  edits.set("caf\u00e9", 9);  // the same row, spelled as the last write spells it
  table.edit(std::move(edits));
  EXPECT_EQ(rowsOf(table), (std::vector<std::pair<std::string, int>>{{"b", 7}, {"caf\u00e9", 9}}));
}

// Keys that a node's first bytes of each key cannot tell apart alone: long shared
// beginnings, keys that begin others, a zero byte, lengths around the bytes kept.
std::vector<std::string> awkwardKeys(int count) {
  std::vector<std::string> keys;
  const std::string longStem(30, 'x');
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 6) {
      case 0: keys.push_back("k" + n); break;
      case 1: keys.push_back(longStem + n); break;
      case 2: keys.push_back(std::string(23, 'y') + n); break;  // 24 bytes or more
      case 3: keys.push_back(std::string("z\0", 2) + n); break;
      case 4: keys.push_back(std::string(24 - std::min<std::size_t>(24, n.size()), 'w') + n); break;
      default: keys.push_back(longStem.substr(0, 24 - i % 5) + n); break;
    }
  }
  return keys;
}

// Tables of about one node, two nodes and a node's fan-out squared, edited so that
// nodes fill, split, empty and join at their edges: against a sorted map of the same
// writes, with the copy taken before left alone and the diff walk naming every change.
TEST(CowTableEditsTest, RunsOfWritesAroundTheSizeOfNodesMatchASortedMap) {
  for (const int size : {15, 16, 17, 32, 33, 255, 256, 257, 4097}) {
    SCOPED_TRACE("size " + std::to_string(size));
    std::vector<std::string> keys = awkwardKeys(size * 2);
    std::map<std::string, int> model;
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < size; ++i) rows.emplace_back(keys[static_cast<std::size_t>(2 * i)], i);
    for (const auto& [key, value] : rows) model[key] = value;
    CowTable<int> table = CowTable<int>::fromRows(rows);
    std::sort(keys.begin(), keys.end());
    // Runs of the sorted keys: erased, set, then erased and set at once.
    struct Run {
      int from, length, mode;  // mode 0 erase, 1 set, 2 every other erased and the rest set
    };
    const int n = static_cast<int>(keys.size());
    const Run runs[] = {{0, n / 3, 0},     {n / 3, 17, 0},  {n - 20, 20, 0}, {n / 2, n / 4, 1},
                        {0, 40, 1},        {n / 5, n / 2, 2}, {0, n, 0},     {0, n, 1},
                        {1, n - 2, 0}};
    int stamp = 1000;
    for (const Run& run : runs) {
      const CowTable<int> before = table;
      const auto beforeRows = rowsOf(before);
      CowTable<int>::Edits edits;
      int changes = 0;
      for (int k = run.from; k < std::min(n, run.from + run.length); ++k) {
        const std::string& key = keys[static_cast<std::size_t>(k)];
        const bool erase = run.mode == 0 || (run.mode == 2 && k % 2 == 0);
        if (erase) {
          changes += model.erase(key) > 0 ? 1 : 0;
          edits.erase(key);
        } else {
          model[key] = ++stamp;
          ++changes;
          edits.set(key, stamp);
        }
      }
      table.edit(std::move(edits));
      const std::vector<std::pair<std::string, int>> expected(model.begin(), model.end());
      ASSERT_EQ(rowsOf(table), expected) << "run from " << run.from;
      ASSERT_EQ(table.size(), model.size());
      for (const std::string& key : keys) {
        const auto held = model.find(key);
        ASSERT_EQ(table.contains(key), held != model.end()) << key;
        if (held != model.end()) {
          ASSERT_EQ(table.at(key), held->second) << key;
        }
      }
      EXPECT_EQ(rowsOf(before), beforeRows);
      int named = 0;
      forEachRowChange(table, before, [&](const auto*, const auto*) { return ++named, true; });
      EXPECT_EQ(named, changes);
    }
  }
}

// Erases one by one from either end until the table is empty, through every size on the way.
TEST(CowTableEditsTest, ErasesOneByOneDownToEmpty) {
  std::vector<std::pair<std::string, int>> rows;
  for (int i = 0; i < 300; ++i) rows.emplace_back("k" + std::to_string(1000 + i), i);
  for (const bool fromFront : {true, false}) {
    CowTable<int> table = CowTable<int>::fromRows(rows);
    for (int left = 300; left > 0; --left) {
      const int i = fromFront ? 300 - left : left - 1;
      ASSERT_TRUE(table.erase("k" + std::to_string(1000 + i)));
      ASSERT_EQ(table.size(), static_cast<std::size_t>(left - 1));
      ASSERT_EQ(rowsOf(table).size(), static_cast<std::size_t>(left - 1));
      if (left > 1) {
        ASSERT_EQ(table.begin()->second, fromFront ? i + 1 : 0);
      }
    }
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.begin(), table.end());
  }
}

}  // namespace cow_table_edits_test
}  // namespace sorrelby
