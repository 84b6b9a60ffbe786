// The walk of two versions of a table against a plain side-by-side walk of all
// their rows, over random edits: the same rows named in the same order, for copies
// that share most of their nodes and for copies that share nothing.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/values/CowTable.h"
#include "core/values/CowTableDiff.h"
#include "core/values/TableDiff.h"

namespace sorrelby {
namespace cow_table_diff_test {

using Table = CowTable<int>;

// One difference: the key, the newer value (none: gone), and whether the older held the key.
using Change = std::tuple<std::string, std::optional<int>, bool>;

// Every row of both tables read in order: what forEachRowChange must name.
std::vector<Change> rowChangesByFullWalk(const Table& newer, const Table& older) {
  std::vector<Change> changes;
  auto i = newer.begin();
  auto j = older.begin();
  while (i != newer.end() || j != older.end()) {
    const int order = i == newer.end()   ? 1
                      : j == older.end() ? -1
                                         : detail::compareTableKeys(i->first, j->first);
    if (order < 0) {
      changes.emplace_back(i->first, i->second, false);
      ++i;
    } else if (order > 0) {
      changes.emplace_back(j->first, std::nullopt, true);
      ++j;
    } else {
      if (&*i != &*j) changes.emplace_back(i->first, i->second, true);
      ++i;
      ++j;
    }
  }
  return changes;
}

std::vector<Change> rowChangesByWalk(const Table& newer, const Table& older) {
  std::vector<Change> changes;
  forEachRowChange(newer, older, [&](const auto* mine, const auto* theirs) {
    if (mine != nullptr) {
      changes.emplace_back(mine->first, mine->second, theirs != nullptr);
    } else {
      changes.emplace_back(theirs->first, std::nullopt, true);
    }
    return true;
  });
  return changes;
}

// Keys with their spellings: "é" composed and decomposed are one key.
std::string keyOf(int n, bool decomposed) {
  if (n % 7 == 0) return "caf" + std::string(decomposed ? "e\xCC\x81" : "\xC3\xA9") + std::to_string(n);
  return "row-" + std::to_string(n);
}

Table randomTable(std::mt19937& random, int rows) {
  Table table;
  for (int n = 0; n < rows; ++n) table.set(keyOf(n, random() % 2 == 0), static_cast<int>(random() % 5));
  return table;
}

// Sets, erases and sets again with the value it had, on keys in and beyond the table.
Table edited(Table table, std::mt19937& random, int edits, int keySpace) {
  for (int e = 0; e < edits; ++e) {
    const int n = static_cast<int>(random() % static_cast<unsigned>(keySpace + 1));
    const std::string key = keyOf(n, random() % 2 == 0);
    switch (random() % 3) {
      case 0: table.set(key, static_cast<int>(random() % 5)); break;
      case 1: table.erase(key); break;
      default:
        if (const int* value = table.lookup(key)) table.set(key, *value);
        break;
    }
  }
  return table;
}

// A copy holding the same rows in nodes and rows of its own.
Table unshared(const Table& table) {
  std::vector<std::pair<std::string, int>> rows(table.begin(), table.end());
  return Table::fromRows(std::move(rows));
}

TEST(CowTableDiff, NamesWhatAFullWalkNamesOverRandomEdits) {
  struct Case {
    unsigned seed;
    int rows;
    int edits;
  };
  const Case cases[] = {{1, 0, 5}, {2, 1, 1}, {3, 40, 1}, {4, 40, 30}, {5, 300, 3},
                        {6, 300, 120}, {7, 2000, 1}, {8, 2000, 25}, {9, 5, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    std::mt19937 random(c.seed);
    Table older = randomTable(random, c.rows);
    for (int step = 0; step < 8; ++step) {
      const Table newer = edited(older, random, c.edits, c.rows + 10);
      for (const auto& [a, b] : {std::pair<const Table*, const Table*>{&newer, &older}, {&older, &newer}}) {
        EXPECT_EQ(rowChangesByWalk(*a, *b), rowChangesByFullWalk(*a, *b));
        EXPECT_EQ(sameRows(*a, *b), *a == *b);
      }
      // Copies that share nothing: every row is a change, and equal tables stay equal.
      const Table copy = unshared(newer);
      EXPECT_EQ(rowChangesByWalk(copy, older), rowChangesByFullWalk(copy, older));
      EXPECT_EQ(rowChangesByWalk(copy, newer).size(), newer.size());
      EXPECT_TRUE(sameRows(copy, newer));
      older = newer;
    }
  }
}

TEST(CowTableDiff, DiffNamesUnequalAndGoneRowsOnly) {
  const Table older{{"a", 1}, {"b", 2}, {"caf\xC3\xA9", 3}, {"d", 4}};
  Table newer = older;
  newer.set("a", 1);                // put again, equal: no change
  newer.set("cafe\xCC\x81", 30);    // the other spelling of one key
  newer.erase("d");
  newer.set("e", 5);
  std::vector<std::string> changed, gone;
  diffCowTables(
      newer, older, [&](const std::string& key, int value) { changed.push_back(key + "=" + std::to_string(value)); },
      [&](const std::string& key) { gone.push_back(key); });
  EXPECT_EQ(changed, (std::vector<std::string>{"cafe\xCC\x81=30", "e=5"}));
  EXPECT_EQ(gone, std::vector<std::string>{"d"});
  // The walk stops where a visit says so.
  int visits = 0;
  EXPECT_FALSE(forEachRowChange(newer, older, [&](const auto*, const auto*) { return ++visits < 2; }));
  EXPECT_EQ(visits, 2);
}

}  // namespace cow_table_diff_test
}  // namespace sorrelby
