// The pile's done list: its months, the done-on phrase, the next line over a small
// state in the model, and marking an item not done. Today is Monday 2026-01-05.

#include <gtest/gtest.h>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/pile/DoneList.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/pile/PileFixtures.h"

namespace sorrelby {
namespace done_list_test {

using namespace listing;
using DoneItem = AppModel::DoneItem;

DoneItem item(std::string id, CalendarDate day, bool presumed = false, Mode mode = Mode::appointment) {
  DoneItem done;
  done.id = std::move(id);
  done.entry.tracker = thing("t");
  done.entry.tracker.rule.mode = mode;
  done.day = day;
  done.isPresumed = presumed;
  return done;
}

std::vector<std::string> ids(const DoneList::Section& section) {
  std::vector<std::string> ids;
  for (const DoneItem& done : section.items) ids.push_back(done.id);
  return ids;
}

TEST(DoneListSections, NewestMonthFirstKeepingTheOrderWithinAMonth) {
  const LocaleScope locale("en_GB");
  const CalendarDate march = CalendarDate::fromYearMonthDay(2025, 3, 10);
  const CalendarDate january = CalendarDate::fromYearMonthDay(2026, 1, 2);
  EXPECT_TRUE(DoneList::sections({}).empty());
  EXPECT_EQ(DoneList::monthKey(january), 2026 * 12 + 1);
  for (const auto& items : {std::vector{item("a", march), item("b", january), item("c", march.adding(-9))},
                            std::vector{item("c", march.adding(-9)), item("b", january), item("a", march)}}) {
    const auto sections = DoneList::sections(items);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].title, "January 2026");
    EXPECT_TRUE(sections[0].isFirst);
    EXPECT_EQ(ids(sections[0]), std::vector<std::string>{"b"});
    EXPECT_EQ(sections[1].title, "March 2025");
    EXPECT_FALSE(sections[1].isFirst);
    std::vector<std::string> inMarch;
    for (const DoneItem& done : items) {
      if (done.id != "b") inMarch.push_back(done.id);
    }
    EXPECT_EQ(ids(sections[1]), inMarch);
  }
}

TEST(DoneRowText, RecordedPresumedTaskAndAppointment) {
  const pile::EchoScope scope;
  const CalendarDate day = monday.adding(-3);
  const std::string text = weekdayShortText(day);
  EXPECT_EQ(DoneRow::doneOnText(item("a", day)), "pile.doneOn(" + text + ")");
  EXPECT_EQ(DoneRow::doneOnText(item("a", day, true, Mode::task)), "pile.presumedDoneOnTask(" + text + ")");
  EXPECT_EQ(DoneRow::doneOnText(item("a", day, true, Mode::appointment)), "pile.presumedDoneOn(" + text + ")");
}

TEST(DoneRowText, ADayEndingInAPeriodIsNotFollowedByAnother) {
  const MainBundleScope strings(std::make_shared<MemoryBundle>(
      std::map<std::string, std::string>{{"strings/fr.json", R"({"pile.doneOn": "Fait le {1}."})"}}));
  const LocaleScope locale("fr_FR");
  const CalendarDate february = CalendarDate::fromYearMonthDay(2025, 2, 5);
  const std::string text = weekdayShortText(february);
  ASSERT_TRUE(text.ends_with(".")) << text;
  EXPECT_EQ(DoneRow::doneOnText(item("a", february)), "Fait le " + text);
}

// "two": done twice (last month at 10:00, and in the spring), back in a year. "booked":
// done last month, booked again. "once": done once. "soon": every five weeks, done a
// week ago. "task", "visit": tasks and
// appointments whose planned day passed, presumed done.
GlobalState doneState() {
  GlobalState state;
  add(state, thing("two"));
  add(state, "two", appointment("two-new", monday.adding(-30), "10:00", true));
  add(state, "two", appointment("two-old", monday.adding(-250), "10:00", true));
  add(state, thing("booked"));
  add(state, "booked", appointment("b1", monday.adding(-40), "10:00", true));
  add(state, "booked", appointment("b2", monday.adding(9), "10:00"));
  add(state, thing("once", Schedule::once()));
  add(state, "once", appointment("o1", monday.adding(-5), "10:00", true));
  add(state, thing("soon", Schedule::interval(DateDuration(0, 0, 5, 0))));
  add(state, "soon", appointment("s1", monday.adding(-7), "10:00", true));
  Tracker task = thing("task");
  task.rule.mode = Mode::task;
  add(state, task);
  add(state, "task", appointment("k1", monday.adding(-2)));
  add(state, thing("visit"));
  add(state, "visit", appointment("v1", monday.adding(-3), "10:00"));
  return state;
}

class DoneRows : public ::testing::Test {
 protected:
  void SetUp() override { model.setState(doneState()); }
  DoneItem itemNamed(const std::string& id) {
    for (DoneItem& done : model.doneItems()) {
      if (done.id == id) return done;
    }
    ADD_FAILURE() << "no done item " << id;
    return {};
  }
  std::string next(const std::string& id) { return pile::shown(DoneRow::nextLine(model, itemNamed(id))); }
  ModelWorld world;
  AppModel& model = world.start();
  MainBundleScope strings{echoBundle()};
  LocaleScope locale{"en_GB"};
};

TEST_F(DoneRows, NextLineOnTheNewestItemOfEachThing) {
  const DoneItem booked = itemNamed("b1");
  struct Case {
    const char* name;
    std::string id;
    std::string line;
  };
  const Case cases[] = {
      {"estimated, back in a year: its month", "two-new",
       "<repeat> pile.next(" + monthYearText(monday.adding(-30).addingYears(1)) + ")"},
      {"the older item of the same thing: nothing", "two-old", "-"},
      {"not estimated: its status", "b1", "<repeat> " + formatStatusLine(booked.entry.cycle, booked.entry.tracker.rule)},
      {"a once thing", "o1", "[pile.doneOnce]"},
      {"estimated, back within the month: its day", "s1",
       "<repeat> pile.nextDay(" + dayMonthLongText(monday.adding(28)) + ")"},
      {"presumed, back in a year", "presumed-task",
       "<repeat> pile.next(" + monthYearText(monday.adding(-2).addingYears(1)) + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(next(c.id), c.line);
  }
  EXPECT_TRUE(itemNamed("presumed-task").isPresumed);
  EXPECT_EQ(DoneRow::doneOnText(itemNamed("presumed-visit")),
            "pile.presumedDoneOn(" + weekdayShortText(monday.adding(-3)) + ")");
}

TEST_F(DoneRows, MarkingNotDoneTakesBackThatCompletion) {
  // A presumed item: the thing's presumption goes; its other items stay.
  ASSERT_TRUE(DoneRow::markNotDone(model, itemNamed("presumed-visit")));
  EXPECT_FALSE(model.entry("visit")->cycle.presumedDone);
  // A recorded item: that occurrence is no longer done, the older one still is.
  model.setSelection(AppModel::Selection::done("two-new"));
  ASSERT_TRUE(DoneRow::markNotDone(model, itemNamed("two-new")));
  EXPECT_FALSE(model.selection().has_value());
  std::vector<std::string> left;
  for (const DoneItem& done : model.doneItems()) left.push_back(done.id);
  EXPECT_EQ(std::ranges::count(left, "two-new"), 0);
  EXPECT_EQ(std::ranges::count(left, "two-old"), 1);
  EXPECT_EQ(model.chosenTrackerId(), "two");
}

}  // namespace done_list_test
}  // namespace sorrelby
