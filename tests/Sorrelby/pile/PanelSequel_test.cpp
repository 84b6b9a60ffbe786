// The sequel line under a pile card, over a small state in the model: the same thing in
// the four views, planned things coming back to the day or to the month, last done in
// this year or another, with and without a time, and never done. Today is Monday
// 2026-01-05 (the model fixtures' day).

#include <gtest/gtest.h>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/pile/PanelSequel.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/pile/PileFixtures.h"

namespace sorrelby {
namespace panel_sequel_test {

using namespace listing;
using View = AppModel::PanelView;

// "both": done a month ago at 10:00 and booked on Wednesday. "fortnight": every two
// weeks, booked on Wednesday. "once": booked once. "recent": done on Saturday, on a
// day without a time. "quiet": done on Friday without an appointment. "never": to place.
GlobalState sequelState() {
  GlobalState state;
  add(state, thing("both"));
  add(state, "both", appointment("both1", monday.adding(-30), "10:00", true));
  add(state, "both", appointment("both2", monday.adding(2), "10:00"));
  add(state, thing("fortnight", Schedule::interval(DateDuration(0, 0, 2, 0))));
  add(state, "fortnight", appointment("f1", monday.adding(2), "10:00"));
  add(state, thing("once", Schedule::once()));
  add(state, "once", appointment("o1", monday.adding(2), "10:00"));
  add(state, thing("recent"));
  add(state, "recent", appointment("r1", monday.adding(-2), std::nullopt, true));
  add(state, thing("quiet"));
  Occurrence quiet;
  quiet.id = "q1";
  quiet.outcome = Outcome::done;
  quiet.completedOn = monday.adding(-3);
  add(state, "quiet", quiet);
  add(state, thing("never"));
  return state;
}

class PanelSequelLine : public ::testing::Test {
 protected:
  void SetUp() override { model.setState(sequelState()); }
  std::string line(View view, const std::string& id) {
    return pile::shown(PanelSequel::line(model, view, *model.entry(id)));
  }
  ModelWorld world;
  AppModel& model = world.start();
  MainBundleScope strings{echoBundle()};
  LocaleScope locale{"en_GB"};
};

TEST_F(PanelSequelLine, EveryCase) {
  const std::string lastYearDay = dateShortText(monday.adding(-30));
  const std::string nextYear = monthYearText(monday.adding(2).addingYears(1));
  struct Case {
    const char* name;
    View view;
    const char* id;
    std::string line;
  };
  const Case cases[] = {
      {"one thing, to place: nothing", View::toPlace, "both", "-"},
      {"one thing, done: nothing", View::done, "both", "-"},
      {"one thing, planned: back in a year, to the month", View::planned, "both", "<repeat> pile.then(" + nextYear + ")"},
      {"one thing, estimated: done last year, at its time", View::estimated, "both",
       "<checkmark> pile.doneOnAt(" + lastYearDay + "|" + formatTimeText("10:00") + ")"},
      {"planned, back within the month: to the day", View::planned, "fortnight",
       "<repeat> pile.thenDay(" + dayMonthLongText(monday.adding(16)) + ")"},
      {"a once thing planned: nothing", View::planned, "once", "-"},
      {"done this year, on the agenda without a time", View::estimated, "recent",
       "<checkmark> pile.doneOn(" + weekdayShortText(monday.adding(-2)) + ")"},
      {"done this year, not on the agenda", View::estimated, "quiet",
       "<checkmark> pile.doneOn(" + weekdayShortText(monday.adding(-3)) + ")"},
      {"never done: nothing", View::estimated, "never", "-"},
      {"not booked: nothing planned", View::planned, "never", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(line(c.view, c.id), c.line);
  }
}

}  // namespace panel_sequel_test
}  // namespace sorrelby
