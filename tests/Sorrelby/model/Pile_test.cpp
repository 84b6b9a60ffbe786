// The selection's follow-ups, the pile's tabs, done list, groups and highlight, over
// one small state. Today is Monday 2026-01-05, the clock at 09:00 UTC.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace pile_test {

using namespace listing;
using View = AppModel::PanelView;
using Selection = AppModel::Selection;

// "d": a single thing done ten days ago, only in the done list, shown on the agenda.
// "q": done without appointment, so in the done list but not on the agenda.
// "b": booked on Wednesday (planned). "y": done a month ago, back in a year (estimated, later).
// "m": never done, due long ago (to place).
GlobalState pileState() {
  GlobalState state;
  add(state, thing("d", Schedule::once()));
  add(state, "d", appointment("d1", monday.adding(-10), "10:00", true));
  add(state, thing("q", Schedule::once()));
  Occurrence quiet;
  quiet.id = "q1";
  quiet.outcome = Outcome::done;
  quiet.completedOn = monday.adding(-3);
  add(state, "q", quiet);
  add(state, thing("b"));
  add(state, "b", appointment("b1", monday.adding(2), "10:00"));
  add(state, thing("y"));
  add(state, "y", appointment("y1", monday.adding(-30), "10:00", true));
  add(state, thing("m"));
  return state;
}

AgendaEvent someEvent() {
  AgendaEvent event;
  event.edit().eventIdentifier = "sys-1";
  return event;
}

class Pile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceBundle::setMain(shippedResources(), "en");
    model.setState(pileState());
  }
  void TearDown() override { ResourceBundle::setMain(nullptr); }
  LocaleScope locale{"en_GB"};
  ModelWorld world;
  AppModel& model = world.start();
};

TEST_F(Pile, TheTabsOfEachThing) {
  EXPECT_EQ(model.panelViewsListing("d"), std::vector<View>{View::done});
  EXPECT_EQ(model.panelViewsListing("b"), std::vector<View>{View::planned});
  EXPECT_EQ(model.panelViewsListing("y"), (std::vector<View>{View::done, View::estimated}));
  EXPECT_EQ(model.panelViewsListing("m"), std::vector<View>{View::toPlace});
  EXPECT_TRUE(model.panelViewsListing("nothing").empty());
  const auto items = model.doneItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, "q1");  // the most recent first
  EXPECT_EQ(items[0].entry.tracker.id, "q");
  EXPECT_EQ(AppModel::title(View::toPlace), "To place");
  EXPECT_EQ(AppModel::hint(View::done), "What you did over the last twelve months.");
}

TEST_F(Pile, SelectionAndChosenThingFollowEachOther) {
  model.setChosenTrackerId("b");
  model.setSelection(Selection::booking("b"));
  EXPECT_EQ(model.chosenTrackerId(), "b");
  model.setChosenTrackerId("b");
  EXPECT_EQ(model.selection(), Selection::booking("b"));  // the chosen thing's selection stays
  model.setChosenTrackerId("m");
  EXPECT_FALSE(model.selection().has_value());  // another thing's goes
  model.setSelection(Selection::event(someEvent()));
  EXPECT_FALSE(model.chosenTrackerId().has_value());  // an event unchooses the thing
  model.setSelection(Selection::done("d1"));
  EXPECT_EQ(model.chosenTrackerId(), "d");  // a done item's thing, through its done slot
  model.setSelection(Selection::done("q1"));  // not on the agenda: no thing
  EXPECT_FALSE(model.chosenTrackerId().has_value());
}

TEST_F(Pile, SuggestedTabsAndFollowing) {
  model.setChosenTrackerId("d");
  EXPECT_EQ(model.suggestedPanelView(), View::done);
  EXPECT_EQ(model.panelViewsElsewhere(), std::vector<View>{View::done});
  model.followChange("d", false);
  EXPECT_EQ(model.panelView(), View::toPlace);  // only the done tab has it
  model.followChange("d", true);
  EXPECT_EQ(model.panelView(), View::done);
  EXPECT_FALSE(model.suggestedPanelView().has_value());
  EXPECT_TRUE(model.panelViewsElsewhere().empty());

  model.setPanelView(View::estimated);
  model.setChosenTrackerId("y");
  EXPECT_FALSE(model.suggestedPanelView().has_value());  // already there
  model.setPanelView(View::toPlace);
  EXPECT_EQ(model.suggestedPanelView(), View::estimated);  // the first one other than done
  model.setSelection(Selection::done("y1"));
  EXPECT_EQ(model.suggestedPanelView(), View::done);  // a done selection asks for done
  model.showFollowedInPile("y");
  EXPECT_EQ(model.panelView(), View::done);

  model.followChange("b", false);
  EXPECT_EQ(model.panelView(), View::planned);
  const auto first = model.followedChange();
  model.followChange("b", false);
  EXPECT_NE(model.followedChange(), first);
  EXPECT_EQ(model.followedChange()->trackerId, "b");
}

TEST_F(Pile, ChoosingDoneItems) {
  const auto items = model.doneItems();
  const auto item = [&](const std::string& id) {
    return *std::ranges::find_if(items, [&](const auto& done) { return done.id == id; });
  };
  // One done item asked for by its id is the one of the list.
  for (const auto& done : items) EXPECT_EQ(model.doneItem(done.id), done) << done.id;
  EXPECT_FALSE(model.doneItem("b1").has_value());
  model.chooseDoneItem(item("d1"));  // on the agenda: selected there
  EXPECT_EQ(model.selection(), Selection::done("d1"));
  EXPECT_EQ(model.chosenTrackerId(), "d");
  EXPECT_EQ(model.chosenDoneItemInPile(), "d1");

  model.chooseDoneItem(item("q1"));  // not on the agenda: the done selection goes
  EXPECT_FALSE(model.selection().has_value());
  EXPECT_EQ(model.chosenTrackerId(), "q");
  EXPECT_EQ(model.chosenDoneItemId(), "q1");
  EXPECT_EQ(model.chosenDoneItemInPile(), "q1");

  model.setSelection(Selection::band("q"));
  model.chooseDoneItem(item("q1"));
  EXPECT_EQ(model.selection(), Selection::band("q"));  // another selection of the thing stays
  model.setSelection(Selection::event(someEvent()));
  model.chooseDoneItem(item("q1"));
  EXPECT_FALSE(model.selection().has_value());  // an event belongs to no thing: choosing one clears it

  model.setChosenTrackerId("m");  // no done item, whatever the chosen done item
  EXPECT_EQ(model.chosenDoneItemId(), "q1");
  EXPECT_FALSE(model.chosenDoneItemInPile().has_value());
}

TEST_F(Pile, EstimatedGroupsKeepOnlyEstimatedThings) {
  const auto& lists = model.listing().lists;
  ASSERT_EQ(lists.estimated, std::vector<std::string>{"y"});
  const auto groups = model.estimatedGroups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].id, "later");
  EXPECT_EQ(groups[0].title, "Later");
  EXPECT_EQ(model.estimatedEntries().size(), 1u);
  // A booked thing coming soon is not estimated.
  for (const auto& group : groups) {
    for (const auto* entry : group.entries) EXPECT_NE(entry->tracker.id, "b");
  }
}

TEST_F(Pile, TheHighlightedItem) {
  struct Case {
    const char* name;
    View tab;
    std::optional<std::string> chosen;
    std::optional<Selection> selection;
    std::optional<std::string> highlight;
  };
  const Case cases[] = {
      {"to place, nothing chosen: the first", View::toPlace, {}, {}, "m"},
      {"to place, an event selected", View::toPlace, {}, Selection::event(someEvent()), {}},
      {"to place, chosen there", View::toPlace, "m", {}, "m"},
      {"to place, chosen elsewhere", View::toPlace, "b", {}, {}},
      {"done, chosen", View::done, "d", {}, {}},
      {"planned, nothing chosen", View::planned, {}, {}, {}},
      {"planned, chosen there", View::planned, "b", {}, "b"},
      {"estimated, chosen there", View::estimated, "y", {}, "y"},
      {"estimated, chosen elsewhere", View::estimated, "m", {}, {}},
  };
  for (const Case& c : cases) {
    model.setSelection(std::nullopt);
    model.setChosenTrackerId(std::nullopt);
    model.setPanelView(c.tab);
    model.setChosenTrackerId(c.chosen);
    if (c.selection) model.setSelection(c.selection);
    EXPECT_EQ(model.pileHighlightId(), c.highlight) << c.name;
  }
}

// The entries of the listing's own lists are looked up once per listing: read again
// they are the same as a list of the same ids gives, and a new state's listing gives
// its own, held by that listing.
TEST_F(Pile, TheListingsOwnListsFollowEachListing) {
  const auto sortedIds = [](const std::vector<const AppModel::Entry*>& entries) {
    std::vector<std::string> ids;
    for (const AppModel::Entry* entry : entries) ids.push_back(entry->tracker.id);
    std::ranges::sort(ids);
    return ids;
  };
  const auto heldByTheListing = [this](const std::vector<const AppModel::Entry*>& entries) {
    return std::ranges::all_of(entries, [this](const AppModel::Entry* entry) {
      return model.listing().entryOf(entry->tracker.id) == entry;
    });
  };
  EXPECT_EQ(sortedIds(model.listedEntries(model.listing().lists.moment)), std::vector<std::string>{"m"});
  const IdList copied = model.listing().lists.moment;
  EXPECT_EQ(model.listedEntries(copied), model.listedEntries(model.listing().lists.moment));
  EXPECT_EQ(sortedIds(model.listedEntries(model.listing().lists.planned)), std::vector<std::string>{"b"});

  GlobalState more = pileState();
  add(more, thing("n"));
  model.setState(more);
  const auto moment = model.listedEntries(model.listing().lists.moment);
  EXPECT_EQ(sortedIds(moment), (std::vector<std::string>{"m", "n"}));
  EXPECT_TRUE(heldByTheListing(moment));
}

}  // namespace pile_test
}  // namespace sorrelby
