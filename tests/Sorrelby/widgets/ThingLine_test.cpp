// The status line of a thing: its rhythm before the status for things that come back,
// the caller's tone on the status alone.

#include <gtest/gtest.h>

#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/widgets/ThingLine.h"
#include "tests/Sorrelby/pile/PileFixtures.h"

namespace sorrelby {
namespace thing_line_test {

using namespace pile;

TEST(ThingLineStatusText, RhythmBySchedule) {
  const EchoScope scope;
  Rule interval = yearly();
  Rule seasonal = yearly();
  seasonal.schedule = Schedule::seasonal(MonthDay::fromMonthDay(4, 1), MonthDay::fromMonthDay(6, 30));
  Rule renewed = yearly();
  renewed.schedule = Schedule::anchor("passport", DateDuration(10, 0, 0, 0), true);
  Rule anchored = renewed;
  anchored.schedule = Schedule::anchor("passport", DateDuration(10, 0, 0, 0), false);
  struct Case {
    const char* name;
    Rule rule;
    std::string rhythm;  // empty: none
  };
  const Case cases[] = {
      {"interval", interval, "rhythm.years.exactlyOne"},
      {"seasonal", seasonal, "rhythm.years.exactlyOne"},
      {"renewed anchor", renewed, "[rhythm.renew]"},
      {"anchor not renewed", anchored, ""},
      {"once", once(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto thing = entry(c.rule, Status::toDo);
    const std::string status = formatStatusLine(thing.cycle, thing.tracker.rule);
    const TextRuns runs = ThingLine::statusText(thing, RunTone::coralText, true);
    EXPECT_EQ(shown(runs), c.rhythm.empty() ? status : "<repeat> " + c.rhythm + "[ \u00B7 ]" + status);
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i].tone, RunTone::secondary) << i;
    EXPECT_EQ(runs.back().tone, RunTone::coralText);
    EXPECT_EQ(shown(ThingLine::statusText(thing, RunTone::secondary, false)), status);
  }
}

TEST(ThingLineStatusText, LateToneOnlyWhileNotSnoozed) {
  Cycle cycle("t1", Status::overdue);
  EXPECT_EQ(ThingLine::statusTone(cycle, RunTone::secondary), RunTone::coralText);
  cycle.snoozed = true;
  EXPECT_EQ(ThingLine::statusTone(cycle, RunTone::secondary), RunTone::secondary);
  EXPECT_EQ(ThingLine::statusTone(Cycle("t1", Status::toDo), RunTone::primary), RunTone::primary);
}

}  // namespace thing_line_test
}  // namespace sorrelby
