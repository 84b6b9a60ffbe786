// The pile's cards over hand-made cycles: the full card's content, the compact card's
// information line, and the target and call lines.

#include <gtest/gtest.h>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/pile/PileCard.h"
#include "Sorrelby/pile/TargetCallLines.h"
#include "tests/Sorrelby/pile/PileFixtures.h"

namespace sorrelby {
namespace pile_card_test {

using namespace pile;

std::string day(int offset) { return weekdayShortText(today.adding(offset)); }

TEST(PileCardContent, EveryCaseOfTheCard) {
  const EchoScope scope;
  const std::string yearlyPrefix = "<repeat> rhythm.years.exactlyOne";

  auto booked = entry(yearly(), Status::booked);
  booked.cycle.appointmentDate = today.adding(2);
  auto snoozed = entry(yearly(), Status::overdue, -2, -20);
  snoozed.cycle.snoozed = true;
  auto onceDone = entry(once(), Status::toDo, 5, 5);
  onceDone.cycle.lastDoneOn = today.adding(-100);

  struct Case {
    const char* name;
    AppModelTypes::Entry entry;
    bool grid;
    bool callChip;
    std::optional<int> lateSince;
    std::string status;  // "-" without
    RunTone statusTone;
    std::string rhythm;
    std::string target;
    RunTone targetTone;
    std::string call;
    std::optional<std::string> drag;
  };
  const Case cases[] = {
      {"no target: status and sequel; a booked thing moves", booked, true, false, std::nullopt,
       yearlyPrefix + "[ \u00B7 ]" + formatStatusLine(booked.cycle, booked.tracker.rule), RunTone::primary, "-", "",
       RunTone::primary, "-", "card.dragLabelMove"},
      {"the same off the time grid: no drag label", booked, false, false, std::nullopt,
       yearlyPrefix + "[ \u00B7 ]" + formatStatusLine(booked.cycle, booked.tracker.rule), RunTone::primary, "-", "",
       RunTone::primary, "-", std::nullopt},
      {"target and call line: no call chip", entry(yearly(), Status::toBook, 30, 3), true, false, std::nullopt, "-",
       RunTone::primary, yearlyPrefix, "card.deadline(" + day(30) + "|card.daysLeft(30))", RunTone::primary,
       "card.callBy(" + day(3) + "|card.daysLeft(3)) card.callWhyWait(2 weeks)", "card.dragLabel"},
      {"target without call line (no typical wait): the call chip",
       entry(yearly(Mode::appointment, 0), Status::toBook, 30, 3), true, true, std::nullopt, "-", RunTone::primary,
       yearlyPrefix, "card.deadline(" + day(30) + "|card.daysLeft(30))", RunTone::primary, "-", "card.dragLabel"},
      {"late: the late chip, the target since, calling now", entry(yearly(), Status::overdue, -2, -20), true, false, -20,
       "-", RunTone::primary, yearlyPrefix, "status.overdue(" + day(-2) + ")", RunTone::coralText,
       "[card.callNow] card.callWhyNow(2 weeks|" + dayMonthLongText(today.adding(14)) + ")", "card.dragLabel"},
      {"late and snoozed: no target, the status in the primary colour, both chips", snoozed, false, true, -20,
       yearlyPrefix + "[ \u00B7 ]" + formatStatusLine(snoozed.cycle, snoozed.tracker.rule), RunTone::primary, "-", "",
       RunTone::primary, "-",
       std::nullopt},
      {"a once thing done before: the last done day alone", onceDone, true, false, std::nullopt, "-",
       RunTone::primary, "card.lastDone(" + dateShortText(today.adding(-100)) + ")",
       "card.deadline(" + day(5) + "|card.daysLeft(5))", RunTone::primary, "-", "card.dragLabel"},
      {"a recurring thing never done: its rhythm alone; due tomorrow", entry(yearly(Mode::task), Status::toDo, 1, 1),
       true, false, std::nullopt, "-", RunTone::primary, yearlyPrefix, "card.deadlineTomorrow(" + day(1) + ")",
       RunTone::primary, "-", "card.dragLabel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PileCard::Content content = PileCard::content(c.entry, today, c.grid);
    EXPECT_EQ(content.callChip, c.callChip);
    EXPECT_EQ(content.lateSince, c.lateSince ? std::optional(today.adding(*c.lateSince)) : std::nullopt);
    EXPECT_EQ(shown(content.status), c.status);
    if (content.status) {
      EXPECT_EQ(content.status->back().tone, c.statusTone);
    }
    EXPECT_EQ(shown(content.rhythm), c.rhythm);
    EXPECT_EQ(content.target.value_or(""), c.target);
    EXPECT_EQ(content.targetTone, c.targetTone);
    EXPECT_EQ(shown(content.call), c.call);
    EXPECT_EQ(content.dragLabelKey, c.drag);
  }
}

TEST(PileCardContent, LateStatusIsCoralOnlyWhenNotSnoozed) {
  const EchoScope scope;
  // Overdue without a due day: no card lines, so the status line shows, in coral.
  const auto late = entry(yearly(), Status::overdue, std::nullopt, -3);
  const auto content = PileCard::content(late, today, true);
  ASSERT_TRUE(content.status);
  EXPECT_EQ(content.status->back().tone, RunTone::coralText);
  // The rhythm part stays secondary.
  EXPECT_EQ(content.status->front().tone, RunTone::secondary);
  EXPECT_EQ(content.lateSince, today.adding(-3));
}

TEST(CompactCardInfoLine, EveryCaseOfTheLine) {
  const EchoScope scope;
  const std::string prefix = "<repeat> rhythm.years.exactlyOne[ \u00B7 ]";
  auto snoozed = entry(yearly(), Status::overdue, -2, -20);
  snoozed.cycle.snoozed = true;
  auto booked = entry(yearly(), Status::booked);
  booked.cycle.appointmentDate = today.adding(2);
  // A task past its due day folds to nothing: its status text carries the line.
  const auto lateTask = entry(yearly(Mode::task), Status::overdue, -1, -1);
  struct Case {
    const char* name;
    AppModelTypes::Entry entry;
    bool full;
    std::string lead;
    bool chip;
    std::string trail;
    RunTone tone;  // of the last run of lead or trail
  };
  const Case cases[] = {
      {"to book, full: rhythm, chip, call-by", entry(yearly(), Status::toBook, 30, 3), true, prefix, true,
       "card.foldCallBy(" + dayMonthShortText(today.adding(3)) + ")", RunTone::secondary},
      {"to book, short: chip, call-by", entry(yearly(), Status::toBook, 30, 3), false, "", true,
       "card.foldCallBy(" + dayMonthShortText(today.adding(3)) + ")", RunTone::secondary},
      {"a once task, full: no rhythm, one text", entry(once(), Status::toDo, 4, 4), true,
       "card.foldDoBy(" + dayMonthShortText(today.adding(4)) + ")", false, "", RunTone::secondary},
      {"late: coral", lateTask, true, prefix + formatStatusLine(lateTask.cycle, lateTask.tracker.rule), false, "",
       RunTone::coralText},
      {"snoozed: the status text, secondary, then the chip", snoozed, true,
       prefix + formatStatusLine(snoozed.cycle, snoozed.tracker.rule), true, "", RunTone::secondary},
      {"booked, short: the status alone, no chip", booked, false, formatStatusLine(booked.cycle, booked.tracker.rule),
       false, "", RunTone::secondary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompactCard::InfoLine line = CompactCard::infoLine(c.entry, today, c.full);
    EXPECT_EQ(shown(line.lead), c.lead);
    EXPECT_EQ(line.callChip, c.chip);
    EXPECT_EQ(shown(line.trail), c.trail);
    const TextRuns& last = line.trail.empty() ? line.lead : line.trail;
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().tone, c.tone);
  }
}

TEST(TargetAndCallLines, EveryCase) {
  const EchoScope scope;
  using Target = CardLines::Target;
  using Call = CardLines::Call;
  struct TargetCase {
    Target target;
    std::string text;
    RunTone tone;
  };
  const TargetCase targets[] = {
      {{Target::Key::by, today, 0}, "[card.deadlineToday]", RunTone::primary},
      {{Target::Key::by, today.adding(1), 1}, "card.deadlineTomorrow(" + day(1) + ")", RunTone::primary},
      {{Target::Key::by, today.adding(5), 5}, "card.deadline(" + day(5) + "|card.daysLeft(5))", RunTone::primary},
      {{Target::Key::since, today.adding(-1), std::nullopt}, "status.overdue(" + day(-1) + ")", RunTone::coralText},
  };
  for (const TargetCase& c : targets) {
    EXPECT_EQ(TargetLine::text(c.target), c.text);
    EXPECT_EQ(TargetLine::tone(c.target), c.tone);
  }

  struct CallCase {
    Call call;
    std::string main;
    std::string reason;
  };
  const CallCase calls[] = {
      {{Call::Key::by, today.adding(1), 1, 14}, "card.callByTomorrow(" + day(1) + ")", "card.callWhyWait(2 weeks)"},
      {{Call::Key::by, today.adding(3), 3, 13}, "card.callBy(" + day(3) + "|card.daysLeft(3))",
       "card.callWhyWait(13 days)"},
      {{Call::Key::today, std::nullopt, std::nullopt, 17}, "[card.callToday]", "card.callWhyWait(2 weeks)"},
      {{Call::Key::now, today.adding(18), std::nullopt, 18}, "[card.callNow]",
       "card.callWhyNow(3 weeks|" + dayMonthLongText(today.adding(18)) + ")"},
      // A call now whose day lies beyond the engine's days gives the plain reason.
      {{Call::Key::now, std::nullopt, std::nullopt, 18}, "[card.callNow]", "card.callWhyWait(3 weeks)"},
      // A missing day and count give an empty day and 0.
      {{Call::Key::by, std::nullopt, std::nullopt, 14}, "card.callBy(|card.daysLeft(0))", "card.callWhyWait(2 weeks)"},
  };
  for (const CallCase& c : calls) {
    SCOPED_TRACE(c.main);
    EXPECT_EQ(CallLine::mainText(c.call), c.main);
    EXPECT_EQ(CallLine::reasonText(c.call), c.reason);
    const TextRuns runs = CallLine::runs(c.call);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].strong);
    EXPECT_EQ(runs[0].tone, c.call.key == Call::Key::now ? RunTone::coralText : RunTone::petrol);
    EXPECT_EQ(runs[1].words, " " + c.reason);
  }
}

}  // namespace pile_card_test
}  // namespace sorrelby
