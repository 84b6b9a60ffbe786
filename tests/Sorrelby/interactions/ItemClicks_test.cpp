// Clicks and the keyboard walk: which click chooses or opens, and where each key leads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sorrelby/interactions/ItemClicks.h"

namespace sorrelby {
namespace item_clicks_test {

TEST(ItemClicks, OneTapChoosesMoreOpen) {
  using A = ItemClicks::Action;
  struct Case {
    int taps;
    bool hasChoose;
    A action;
  };
  const Case cases[] = {{1, true, A::choose}, {1, false, A::none}, {2, true, A::open},
                        {2, false, A::open},  {3, true, A::open},  {0, true, A::choose}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.taps << " taps, choose " << c.hasChoose);
    EXPECT_EQ(ItemClicks::action(c.taps, c.hasChoose), c.action);
  }
}

TEST(KeyboardWalk, AnswersArrowsAndReturn) {
  using Answer = KeyboardWalk::Answer<std::string>;
  using K = Answer::Kind;
  const std::vector<std::string> none;
  const std::vector<std::string> three = {"a", "b", "c"};
  const std::vector<std::string> eight = {"0", "1", "2", "3", "4", "5", "6", "7"};
  struct Case {
    const char* name;
    int key;
    const std::vector<std::string>& order;
    std::optional<std::string> chosen;
    std::int64_t leading;
    std::int64_t columns;
    Answer answer;
  };
  const Case cases[] = {
      {"empty walk: Up passes", Qt::Key_Up, none, std::nullopt, 0, 1, {}},
      {"empty walk: Down passes", Qt::Key_Down, none, std::nullopt, 0, 1, {}},
      {"empty walk: Return passes", Qt::Key_Return, none, std::nullopt, 0, 1, {}},
      {"one column: Left passes", Qt::Key_Left, three, "b", 0, 1, {}},
      {"one column: Right passes", Qt::Key_Right, three, std::nullopt, 0, 1, {}},
      {"nothing chosen: Down gives the first", Qt::Key_Down, three, std::nullopt, 0, 1, {K::choose, "a"}},
      {"nothing chosen: Up gives the first", Qt::Key_Up, three, std::nullopt, 0, 1, {K::choose, "a"}},
      {"chosen outside order: the first", Qt::Key_Down, three, "z", 0, 1, {K::choose, "a"}},
      {"Down walks", Qt::Key_Down, three, "a", 0, 1, {K::choose, "b"}},
      {"Down on the last stays, handled", Qt::Key_Down, three, "c", 0, 1, {K::choose, "c"}},
      {"Up on the first stays, handled", Qt::Key_Up, three, "a", 0, 1, {K::choose, "a"}},
      {"Return opens the chosen", Qt::Key_Return, three, "b", 0, 1, {K::open, "b"}},
      {"Enter opens too", Qt::Key_Enter, three, "b", 0, 1, {K::open, "b"}},
      {"Return opens an id outside order", Qt::Key_Return, three, "z", 0, 1, {K::open, "z"}},
      {"Return with nothing chosen passes", Qt::Key_Return, three, std::nullopt, 0, 1, {}},
      {"another key passes", Qt::Key_Space, three, "a", 0, 1, {}},
      {"3 columns over 8: Down from 5 gives 7", Qt::Key_Down, eight, "5", 0, 3, {K::choose, "7"}},
      {"3 columns over 8: Down from 4 gives 7", Qt::Key_Down, eight, "4", 0, 3, {K::choose, "7"}},
      {"3 columns over 8: Down from 6 stays", Qt::Key_Down, eight, "6", 0, 3, {K::choose, "6"}},
      {"3 columns over 8: Right crosses the row end", Qt::Key_Right, eight, "2", 0, 3, {K::choose, "3"}},
      {"2 leading rows: Up from the grid's first", Qt::Key_Up, eight, "2", 2, 3, {K::choose, "1"}},
      {"2 leading rows: Down from the last leading", Qt::Key_Down, eight, "1", 2, 3, {K::choose, "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyboardWalk::answer(c.key, c.order, c.chosen, c.leading, c.columns), c.answer);
  }
}

TEST(KeyboardWalk, WalksValuesOfAnyComparableType) {
  const std::vector<int> order = {10, 20, 30};
  const auto answer = KeyboardWalk::answer<int>(Qt::Key_Down, order, 20, 0, 1);
  EXPECT_EQ(answer.kind, KeyboardWalk::Answer<int>::Kind::choose);
  EXPECT_EQ(answer.id, 30);
}

}  // namespace item_clicks_test
}  // namespace sorrelby
