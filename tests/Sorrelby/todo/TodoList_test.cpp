// The to-do screen over a small book in the model on fakes: the urgency groups, the
// search over titles, recipients and category names, what the screen shows, the walk's
// order, and its rows following the model without a reset.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/todo/TodoListModel.h"
#include "Sorrelby/todo/TodoListView.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/model/SharingFixtures.h"

namespace sorrelby {
namespace todo_list_test {

using namespace listing;

// Today is Monday 2026-01-05. Yearly things:
// - "late" (Dentist, health): never done, so overdue: the now group;
// - "gift" (Present, family) for Léa Martin: done 350 days ago, due within a month;
// - "vet" (Vet, the user's category Animals): done 300 days ago, due within three months;
// - "car" (Car service, car): done 30 days ago, due in a year;
GlobalState todoBook() {
  GlobalState state;
  addContact(state, "c1", "Léa", "Martin");
  add(state, thing("late"));
  Tracker gift = thing("gift", Schedule::interval(DateDuration(1, 0, 0, 0)), "Present");
  gift.category = "family";
  gift.contactId = "c1";
  add(state, gift);
  add(state, "gift", appointment("gift-1", monday.adding(-350), "10:00", true));
  Tracker vet = thing("vet", Schedule::interval(DateDuration(1, 0, 0, 0)), "Vet");
  vet.category = "pets";
  state.categories.set("pets", Stamped<Category>(Category{"pets", "Animals", "paletteTeal", 0},
                                                 "2026-01-02T10:00:00.000Z", "device-a"));
  add(state, vet);
  add(state, "vet", appointment("vet-1", monday.adding(-300), "10:00", true));
  Tracker car = thing("car", Schedule::interval(DateDuration(1, 0, 0, 0)), "Car service");
  car.category = "car";
  add(state, car);
  add(state, "car", appointment("car-1", monday.adding(-30), "10:00", true));
  return state;
}

struct GroupIds {
  std::string id;
  std::vector<std::string> things;
  friend bool operator==(const GroupIds&, const GroupIds&) = default;
};

std::vector<GroupIds> ids(const std::vector<TodoListView::UrgencyGroup>& groups) {
  std::vector<GroupIds> found;
  for (const auto& group : groups) {
    GroupIds one{group.id, {}};
    for (const auto& entry : group.entries) one.things.push_back(entry.tracker.id);
    found.push_back(std::move(one));
  }
  return found;
}

void PrintTo(const GroupIds& group, std::ostream* out) {
  *out << group.id << ":";
  for (const auto& id : group.things) *out << " " << id;
}

class TodoList : public ::testing::Test {
 protected:
  void SetUp() override { model.setState(todoBook()); }
  std::vector<TodoListView::UrgencyGroup> shown(const std::string& query) {
    return TodoListView::shownGroups(model, TodoListView::groups(model), query);
  }
  ModelWorld world;
  AppModel& model = world.start();
};

TEST_F(TodoList, GroupsByUrgencyInTheirFixedOrder) {
  const auto groups = TodoListView::groups(model);
  EXPECT_EQ(ids(groups), (std::vector<GroupIds>{{"now", {"late"}}, {"month", {"gift"}}, {"quarter", {"vet"}},
                                                {"later", {"car"}}}));
  EXPECT_EQ(groups[0].title, localizedString("todo.group.now"));
  EXPECT_EQ(groups[3].title, localizedString("todo.group.later"));
}

TEST_F(TodoList, SearchNarrowsGroupsAndTheWalk) {
  struct Case {
    std::string query;
    std::vector<GroupIds> groups;
    TodoListView::Content content;
  };
  const std::vector<Case> cases{
      // The contact's name finds her thing, though its title does not hold it.
      {"léa", {{"month", {"gift"}}}, TodoListView::Content::list},
      {"Martin", {{"month", {"gift"}}}, TodoListView::Content::list},
      // The category's name finds its things.
      {"animals", {{"quarter", {"vet"}}}, TodoListView::Content::list},
      // A title; a query emptying a group removes it.
      {"car serv", {{"later", {"car"}}}, TodoListView::Content::list},
      // No words: every group.
      {"  ?! ", {{"now", {"late"}}, {"month", {"gift"}}, {"quarter", {"vet"}}, {"later", {"car"}}},
       TodoListView::Content::list},
      {"nothing like it", {}, TodoListView::Content::noResult},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const auto groups = TodoListView::groups(model);
    const auto narrowed = TodoListView::shownGroups(model, groups, c.query);
    EXPECT_EQ(ids(narrowed), c.groups);
    EXPECT_EQ(TodoListView::content(groups, narrowed), c.content);
    std::vector<std::string> order;
    for (const auto& group : c.groups) order.insert(order.end(), group.things.begin(), group.things.end());
    EXPECT_EQ(TodoListView::walkOrder(narrowed), order);
  }
}

TEST_F(TodoList, NothingToDoShowsTheEmptyStateWhateverTheSearch) {
  model.setState(GlobalState{});
  for (const std::string query : {"", "dentist"}) {
    const auto groups = TodoListView::groups(model);
    EXPECT_EQ(TodoListView::content(groups, TodoListView::shownGroups(model, groups, query)),
              TodoListView::Content::empty);
  }
}

// "mark" (Boiler, home), due in a few days and bookmarked, stands above the late thing.
TEST_F(TodoList, BookmarkedThingStandsFirstInItsGroup) {
  GlobalState state = todoBook();
  Tracker boiler = thing("mark", Schedule::interval(DateDuration(1, 0, 0, 0)), "Boiler");
  boiler.category = "home";
  add(state, boiler);
  add(state, "mark", appointment("mark-1", monday.adding(-360), "10:00", true));
  model.setState(std::move(state));
  model.perform(Action::bookmark(true), "mark");
  const auto groups = TodoListView::groups(model);
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(ids(groups)[0], (GroupIds{"now", {"mark", "late"}}));
}

class TodoRowsTest : public TodoList {
 protected:
  TodoListModel rows{&model, &world.services().syncStatus()};
  QAbstractItemModelTester tester{&rows, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(TodoRowsTest, RowsFollowTheSearchAndTheChoiceWithoutReset) {
  rows.refresh();
  ASSERT_EQ(rows.count(), 4);
  EXPECT_EQ(rows.walkOrder(), (QStringList{"late", "gift", "vet", "car"}));
  EXPECT_EQ(rows.value("gift", "groupId").toString(), "month");
  EXPECT_TRUE(rows.value("late", "late").toBool());
  EXPECT_FALSE(rows.value("car", "late").toBool());
  ASSERT_TRUE(model.shouldOfferBackup());  // four things, no backup
  EXPECT_TRUE(rows.showsOfferCard());

  QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
  int removed = 0;
  QObject::connect(&rows, &QAbstractItemModel::rowsRemoved,
                   [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });
  QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
  model.setChosenTrackerId("vet");
  EXPECT_TRUE(processEventsUntil([&] { return rows.value("vet", "chosen").toBool(); }));
  EXPECT_EQ(changed.count(), 1);

  model.setSearch(" ?! ");  // no words: still the card
  rows.refresh();
  EXPECT_TRUE(rows.showsOfferCard());
  EXPECT_EQ(rows.count(), 4);

  model.setSearch("léa");
  EXPECT_TRUE(processEventsUntil([&] { return rows.count() == 1; }));
  EXPECT_EQ(rows.rows()[0].key, "gift");
  EXPECT_EQ(removed, 3);
  EXPECT_FALSE(rows.showsOfferCard());  // no card while searching
  EXPECT_EQ(rows.content(), TodoListModel::List);

  model.setSearch("zzz");
  EXPECT_TRUE(processEventsUntil([&] { return rows.count() == 0; }));
  EXPECT_EQ(rows.content(), TodoListModel::NoResult);
  EXPECT_EQ(resets.count(), 0);
}

TEST_F(TodoRowsTest, TheOfferCardComesAndGoesWithTheBackupService) {
  rows.refresh();
  ASSERT_TRUE(rows.showsOfferCard());
  world.syncStatus.setHasService(false);
  EXPECT_TRUE(processEventsUntil([&] { return !rows.showsOfferCard(); }));
  EXPECT_FALSE(model.showsReturningUser());
  world.syncStatus.setHasService(true);
  EXPECT_TRUE(processEventsUntil([&] { return rows.showsOfferCard(); }));
}

}  // namespace todo_list_test
}  // namespace sorrelby
