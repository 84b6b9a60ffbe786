// The sidebar's decisions: its widths for a text size, and the counts of its badges
// over the model (the things to act on, the unread articles).

#include <QSignalSpy>

#include "Sorrelby/shell/SidebarState.h"
#include "Sorrelby/shell/SidebarWidths.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/support/DemoState.h"

namespace sorrelby {
namespace sidebar_state_test {

TEST(SidebarWidthsTest, TheIdealFollowsTheTextSizeUpTo320) {
  struct Case {
    double scale;
    SidebarWidths expected;
  };
  const Case cases[] = {
      {1, {190, 210, 260}},
      {280.0 / 210.0, {190, 280, 280}},
      {400.0 / 210.0, {190, 320, 320}},
      // Smaller text never narrows the column below its minimum nor its maximum below 260.
      {0.8, {190, 168, 260}},
  };
  for (const Case& c : cases) {
    const SidebarWidths widths = sidebarWidths(c.scale);
    EXPECT_DOUBLE_EQ(widths.minimum, c.expected.minimum) << c.scale;
    EXPECT_DOUBLE_EQ(widths.ideal, c.expected.ideal) << c.scale;
    EXPECT_DOUBLE_EQ(widths.maximum, c.expected.maximum) << c.scale;
  }
}

Article article(std::string id) {
  Article made;
  made.id = std::move(id);
  made.publishedOn = CalendarDate::fromYearMonthDay(2025, 12, 1);
  return made;
}

class SidebarStateTest : public ::testing::Test {
 protected:
  SidebarStateTest() : strings_(shippedResources(), "fr") {}

  ModelWorld world;

 private:
  MainBundleScope strings_;
};

TEST_F(SidebarStateTest, CountsTheActionableThingsAndTheUnreadArticles) {
  AppModel& model = world.start();
  const std::vector<Article> articles{article("a1"), article("a2"), article("a3")};
  SidebarState sidebar(model, [&] { return articles; });
  EXPECT_EQ(sidebar.todoCount(), 0);
  EXPECT_EQ(sidebar.newsUnread(), 3);

  model.setState(DemoState::make(model.today(), "fr"));
  const auto actionable = model.listing().lists.actionable;
  ASSERT_GT(actionable, 0);
  EXPECT_EQ(sidebar.todoCount(), actionable);

  // Read ids are pieces between commas, exactly as written: " a3" is not "a3".
  model.saveNewsRead("a1, a3");
  EXPECT_EQ(sidebar.newsUnread(), 2);
  model.saveNewsRead("a1,a2,a3,old");
  EXPECT_EQ(sidebar.newsUnread(), 0);

  // Without a source of articles, nothing is unread.
  SidebarState withoutNews(model);
  EXPECT_EQ(withoutNews.newsUnread(), 0);
  EXPECT_EQ(withoutNews.todoCount(), actionable);
}

TEST_F(SidebarStateTest, OneMoreThingToActOnIsToldOnce) {
  AppModel& model = world.start();
  GlobalState state = DemoState::make(model.today(), "fr");
  model.setState(state);
  SidebarState sidebar(model);
  const int before = sidebar.todoCount();
  QSignalSpy told(&sidebar, &SidebarState::countsChanged);

  // A thing never done is to be done now.
  Tracker fresh = sampleThing("fresh");
  state.trackers.set(fresh.id, Stamped<Tracker>(fresh, "2026-01-02T10:00:00.000Z", "device-a"));
  model.setState(state);
  EXPECT_EQ(sidebar.todoCount(), before + 1);
  EXPECT_EQ(told.count(), 1);

  // A change that moves no count tells nothing.
  model.setState(state);
  model.saveNewsRead("a1");
  EXPECT_EQ(told.count(), 1);
}

}  // namespace sidebar_state_test
}  // namespace sorrelby
