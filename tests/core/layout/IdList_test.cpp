// Lists of ids sharing their texts: a list and its copies keep the texts alive after
// whatever they were made from is gone, and editing one list never changes another.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/layout/IdList.h"

namespace sorrelby {
namespace id_list_test {

TEST(IdList, CopiesKeepTheTextsAfterTheirSourcesAndTheOriginalAreGone) {
  auto copy = std::make_unique<IdList>();
  {
    std::vector<std::string> ids{"a-rather-long-tracker-id-0001", "b", ""};
    const IdList list(ids);
    ids.assign(3, std::string(40, 'x'));
    *copy = list;
  }
  EXPECT_EQ(*copy, (std::vector<std::string>{"a-rather-long-tracker-id-0001", "b", ""}));
  EXPECT_EQ(copy->strings(), (std::vector<std::string>{"a-rather-long-tracker-id-0001", "b", ""}));
  EXPECT_EQ(*copy, (IdList{"a-rather-long-tracker-id-0001", "b", ""}));
  EXPECT_NE(*copy, (IdList{"a-rather-long-tracker-id-0001", "b"}));
}

// Many inserts and erases, past the number of blocks at which a list is made again over
// one block: the list reads as a plain vector edited alike, and a copy taken at every
// step still reads as it did.
TEST(IdList, EditsMatchAPlainVectorAndLeaveEarlierCopiesAsTheyWere) {
  std::mt19937 random(7);
  IdList list{"first"};
  std::vector<std::string> expected{"first"};
  std::vector<std::pair<IdList, std::vector<std::string>>> copies;
  for (int step = 0; step < 200; ++step) {
    copies.emplace_back(list, expected);
    const std::size_t at = random() % (expected.size() + 1);
    if (random() % 3 == 0 && !expected.empty()) {
      const std::size_t gone = at % expected.size();
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(gone));
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(gone));
      continue;
    }
    // Now and then an id read from the list itself, which the insert may let go of.
    std::string id = random() % 4 == 0 && !expected.empty() ? expected[at % expected.size()]
                                                            : "id-of-some-length-" + std::to_string(step);
    if (id == expected.front()) {
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), list.front());
    } else {
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), id);
    }
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), std::move(id));
    ASSERT_EQ(list, expected) << "step " << step;
  }
  for (const auto& [copy, asItWas] : copies) EXPECT_EQ(copy, asItWas);
}

}  // namespace id_list_test
}  // namespace sorrelby
