#pragma once
// The target line (until when the thing is to be done) and the call line (until when
// to call to book in time, and why) of the pile's full card, in words.

#include <cstdint>
#include <string>

#include "Sorrelby/theme/TextRuns.h"
#include "core/layout/CardLines.h"

namespace sorrelby {

// "card.daysLeft" for a count of days, through the count lookup.
std::string daysLeftText(std::int64_t days);

namespace TargetLine {

// since: "status.overdue" with the due day; by: "card.deadlineToday" on the day itself,
// "card.deadlineTomorrow" with the day the day before, else "card.deadline" with the
// day and the days left (a missing count counts 0).
std::string text(const CardLines::Target& target);
// coralText once the due day has passed, primary before.
RunTone tone(const CardLines::Target& target);

}  // namespace TargetLine

namespace CallLine {

// today: "card.callToday"; now: "card.callNow"; by: "card.callByTomorrow" with the day
// for one day left, else "card.callBy" with the day and the days left (a missing day
// gives an empty day text, a missing count counts 0).
std::string mainText(const CardLines::Call& call);
// now with a day: "card.callWhyNow" with the wait and the day the appointment may come;
// otherwise "card.callWhyWait" with the wait.
std::string reasonText(const CardLines::Call& call);
// The main text semibold, coralText for now and petrol otherwise, then one space and
// the reason in the label's colour.
TextRuns runs(const CardLines::Call& call);

}  // namespace CallLine
}  // namespace sorrelby
