#include "Sorrelby/pile/TargetCallLines.h"

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"

namespace sorrelby {

std::string daysLeftText(std::int64_t days) { return localizedCount("card.daysLeft", days); }

namespace TargetLine {

std::string text(const CardLines::Target& target) {
  const std::string day = weekdayShortText(target.date);
  if (target.key == CardLines::Target::Key::since) return localizedFormat("status.overdue", {day});
  const std::int64_t left = target.daysLeft.value_or(0);
  if (left == 0) return localizedString("card.deadlineToday");
  if (left == 1) return localizedFormat("card.deadlineTomorrow", {day});
  return localizedFormat("card.deadline", {day, daysLeftText(left)});
}

RunTone tone(const CardLines::Target& target) {
  return target.key == CardLines::Target::Key::since ? RunTone::coralText : RunTone::primary;
}

}  // namespace TargetLine

namespace CallLine {

std::string mainText(const CardLines::Call& call) {
  switch (call.key) {
    case CardLines::Call::Key::today: return localizedString("card.callToday");
    case CardLines::Call::Key::now: return localizedString("card.callNow");
    case CardLines::Call::Key::by: break;
  }
  const std::string day = call.date ? weekdayShortText(*call.date) : std::string();
  const std::int64_t left = call.daysLeft.value_or(0);
  if (left == 1) return localizedFormat("card.callByTomorrow", {day});
  return localizedFormat("card.callBy", {day, daysLeftText(left)});
}

std::string reasonText(const CardLines::Call& call) {
  const std::string wait = formatWaitDuration(call.waitDays);
  if (call.key == CardLines::Call::Key::now && call.date) {
    return localizedFormat("card.callWhyNow", {wait, dayMonthLongText(*call.date)});
  }
  return localizedFormat("card.callWhyWait", {wait});
}

TextRuns runs(const CardLines::Call& call) {
  const RunTone tone = call.key == CardLines::Call::Key::now ? RunTone::coralText : RunTone::petrol;
  return {TextRun::text(mainText(call), tone, true), TextRun::text(" " + reasonText(call))};
}

}  // namespace CallLine
}  // namespace sorrelby
