// Deletions that tie on their stamp pair yet are spelled differently, met in
// every grouping: the merges give one result whichever states meet first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/merge/Merge.h"
#include "tests/core/merge/MergeFixtures.h"

namespace sorrelby {
namespace merge_equal_stamps_test {

using namespace sorrelby::testing;

// Every way three states can meet: all at once, two first (each pair), one
// after the other as a journal pass applies them.
std::vector<GlobalState> groupings(const GlobalState& a, const GlobalState& b, const GlobalState& c) {
  return {Merge::merge({a, b, c}),
          Merge::merge({c, b, a}),
          Merge::merge({Merge::merge({a, b}), c}),
          Merge::merge({a, Merge::merge({b, c})}),
          Merge::merge({Merge::merge({a, c}), b}),
          Merge::apply(c, Merge::apply(b, Merge::merge({a}))),
          Merge::apply(a, Merge::apply(b, Merge::merge({c}))),
          Merge::apply(b, Merge::apply(c, Merge::merge({a}))),
          Merge::apply(Merge::merge({a}), Merge::merge({c, b}))};
}

void expectOneResult(const GlobalState& a, const GlobalState& b, const GlobalState& c) {
  const std::vector<GlobalState> results = groupings(a, b, c);
  for (std::size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << "grouping " << i;
}

TEST(MergeEqualStamps, TombstonesOfEquivalentDeviceIdsKeepOneSpelling) {
  // "mac-é" composed and decomposed: one device id to the order, two texts in the book.
  const std::string composed = "mac-\xC3\xA9";
  const std::string decomposed = "mac-e\xCC\x81";
  GlobalState a, b, c;
  a.tombstones.set("contacts/c1", Tombstone{T(5), composed});
  b.tombstones.set("contacts/c1", Tombstone{T(5), decomposed});
  c.contacts.set("c2", Stamped<Contact>(contact("c2", "Bea"), T(1), "mac-c"));
  expectOneResult(a, b, c);
  expectOneResult(b, a, c);
}

}  // namespace merge_equal_stamps_test
}  // namespace sorrelby
