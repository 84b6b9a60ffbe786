// The pile panel's keys and scrolling over a small book in the model: the walk in each
// view, Return and Space, the keys an empty view passes on, and where the list scrolls.

#include <gtest/gtest.h>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/pile/PilePanel.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/pile/PileFixturesModel.h"

namespace sorrelby {
namespace pile_panel_test {

using View = AppModel::PanelView;
using Key = PilePanel::Key;

class PilePanelKeys : public ::testing::Test {
 protected:
  void SetUp() override { model.setState(pile::panelState()); }
  ModelWorld world;
  AppModel& model = world.start();
};

TEST_F(PilePanelKeys, OrderedIdsByView) {
  EXPECT_EQ(PilePanel::orderedIds(model), (std::vector<std::string>{"a1", "a2", "a3"}));
  model.setPanelView(View::planned);
  EXPECT_EQ(PilePanel::orderedIds(model), (std::vector<std::string>{"p1", "t1"}));
  model.setPanelView(View::estimated);
  EXPECT_EQ(PilePanel::orderedIds(model), std::vector<std::string>{"e1"});
  model.setPanelView(View::done);
  EXPECT_TRUE(PilePanel::orderedIds(model).empty());
}

TEST_F(PilePanelKeys, WalkReturnAndSpace) {
  struct Step {
    Key key;
    bool handled;
    std::optional<std::string> chosen;
  };
  struct Case {
    const char* name;
    View view;
    std::optional<std::string> chosenBefore;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      // The first row is the highlighted full card: the current thing.
      {"to place, nothing chosen: Down chooses the second", View::toPlace, std::nullopt, {{Key::down, true, "a2"}}},
      {"to place: Up from the first stays on it", View::toPlace, std::nullopt, {{Key::up, true, "a1"}}},
      {"planned, nothing chosen: Down chooses the first", View::planned, std::nullopt, {{Key::down, true, "p1"}}},
      {"planned, nothing chosen: Up chooses the first", View::planned, std::nullopt, {{Key::up, true, "p1"}}},
      {"Down on the last row is handled and stays", View::toPlace, "a3", {{Key::down, true, "a3"}, {Key::down, true, "a3"}}},
      {"a chosen thing of another view: the walk starts at the first", View::planned, "a2", {{Key::down, true, "p1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.setSelection(std::nullopt);
    model.setChosenTrackerId(c.chosenBefore);
    model.setPanelView(c.view);
    for (const Step& step : c.steps) {
      EXPECT_EQ(PilePanel::handleKey(model, step.key), step.handled);
      EXPECT_EQ(model.chosenTrackerId(), step.chosen);
    }
  }

  // Return opens the current thing: the highlighted first row while nothing is chosen.
  model.setChosenTrackerId(std::nullopt);
  model.setPanelView(View::toPlace);
  EXPECT_TRUE(PilePanel::handleKey(model, Key::enter));
  EXPECT_EQ(model.selectedTrackerId(), "a1");

  // Space flips the bookmark of a thing that offers one, twice over.
  ASSERT_FALSE(model.entry("a1")->cycle.bookmarked);
  EXPECT_TRUE(PilePanel::handleKey(model, Key::space));
  EXPECT_TRUE(model.entry("a1")->cycle.bookmarked);
  model.setChosenTrackerId("a1");
  EXPECT_TRUE(PilePanel::handleKey(model, Key::space));
  EXPECT_FALSE(model.entry("a1")->cycle.bookmarked);
}

TEST_F(PilePanelKeys, DoneViewWalksTheDoneItems) {
  model.setPanelView(View::done);
  const auto items = model.doneItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(PilePanel::handleKey(model, Key::down));  // from none: the first
  EXPECT_EQ(model.chosenDoneItemInPile(), items[0].id);
  EXPECT_TRUE(PilePanel::handleKey(model, Key::down));
  EXPECT_EQ(model.chosenDoneItemInPile(), items[1].id);
  EXPECT_EQ(model.chosenTrackerId(), items[1].entry.tracker.id);
  EXPECT_TRUE(PilePanel::handleKey(model, Key::down));  // held at the last
  EXPECT_EQ(model.chosenDoneItemInPile(), items[1].id);
  EXPECT_TRUE(PilePanel::handleKey(model, Key::up));
  EXPECT_EQ(model.chosenDoneItemInPile(), items[0].id);

  // The passport, done once, offers no bookmark: Space goes on.
  model.chooseDoneItem(*std::ranges::find(items, std::string("d1-1"), &AppModel::DoneItem::id));
  EXPECT_EQ(PilePanel::currentId(model), "d1");
  const GlobalState before = model.state();
  EXPECT_FALSE(PilePanel::handleKey(model, Key::space));
  EXPECT_EQ(model.state(), before);
}

TEST_F(PilePanelKeys, EmptyViewsPassTheKeysOn) {
  model.setState(GlobalState{});
  for (const View view : {View::toPlace, View::planned, View::estimated, View::done}) {
    model.setPanelView(view);
    for (const Key key : {Key::down, Key::up, Key::enter, Key::space}) {
      EXPECT_FALSE(PilePanel::handleKey(model, key)) << static_cast<int>(view) << " " << static_cast<int>(key);
    }
  }
  EXPECT_FALSE(model.selectedTrackerId());
}

TEST_F(PilePanelKeys, ScrollReactions) {
  using Reaction = PilePanel::Reaction;
  // Nothing chosen: no scroll, and no keyboard from the chosen thing.
  EXPECT_EQ(PilePanel::chosenThingChanged(model), Reaction{});
  model.setChosenTrackerId("p1");
  model.setPanelView(View::planned);
  EXPECT_EQ(PilePanel::chosenThingChanged(model), (Reaction{"p1", true, true}));
  EXPECT_EQ(PilePanel::panelViewChanged(model), (Reaction{"p1", true, false}));
  // The done view scrolls to the done item, only into sight.
  model.setChosenTrackerId("e1");
  model.setPanelView(View::done);
  EXPECT_EQ(PilePanel::panelViewChanged(model), (Reaction{"e1-1", false, false}));
  EXPECT_EQ(PilePanel::chosenDoneItemChanged(model), (Reaction{"e1-1", false, true}));
  model.setPanelView(View::estimated);
  EXPECT_EQ(PilePanel::chosenDoneItemChanged(model), Reaction{});
  // A followed change: its thing, into sight.
  EXPECT_EQ(PilePanel::followedChangeChanged(model), Reaction{});
  model.setFollowedChange(AppModel::FollowedChange{.trackerId = "a2", .id = QUuid::createUuid()});
  EXPECT_EQ(PilePanel::followedChangeChanged(model), (Reaction{"a2", false, false}));
  // Followed from a view that does not list it, the pile switches to one that does.
  const std::vector<View> listing = model.panelViewsListing("a2");
  ASSERT_FALSE(listing.empty());
  for (const View view : {View::toPlace, View::planned, View::estimated, View::done}) {
    model.setPanelView(view);
    const bool listed = std::ranges::find(listing, view) != listing.end();
    EXPECT_EQ(PilePanel::followedChangeChanged(model), (Reaction{"a2", false, false}));
    EXPECT_TRUE(std::ranges::find(listing, model.panelView()) != listing.end()) << static_cast<int>(view);
    if (listed) {
      EXPECT_EQ(model.panelView(), view);
    }
  }
}

}  // namespace pile_panel_test
}  // namespace sorrelby
