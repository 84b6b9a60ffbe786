#include "Sorrelby/pile/PileCard.h"

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/pile/TargetCallLines.h"
#include "Sorrelby/widgets/ThingLine.h"
#include "core/layout/Offers.h"

namespace sorrelby {
namespace {

TextRuns repeatRuns(const RepeatLine& line, RunTone tone) {
  TextRuns runs;
  if (line.repeatSymbol) runs.push_back(TextRun::mark(std::string(repeatSymbolName), tone));
  runs.push_back(TextRun::text(line.text, tone));
  return runs;
}

std::string dragLabelKey(WeekDrop drop) {
  switch (drop) {
    case WeekDrop::book:
    case WeekDrop::plan: return "card.dragLabel";
    case WeekDrop::reschedule:
    case WeekDrop::movePlan:
    case WeekDrop::done:
    case WeekDrop::complete:
    case WeekDrop::replan: return "card.dragLabelMove";
  }
  return "card.dragLabel";
}

}  // namespace

namespace PileCard {

Content content(const AppModelTypes::Entry& entry, CalendarDate today, bool grid) {
  const Cycle& cycle = entry.cycle;
  const Rule& rule = entry.tracker.rule;
  const CardLines lines = Engine::cardLines(cycle, rule, today);
  const Offers offers = Engine::offers(cycle, rule);

  Content content;
  content.callChip = offers.call && !(lines.target && lines.call);
  if (cycle.status == Status::overdue) content.lateSince = cycle.momentEnd;

  if (!lines.target) {
    content.status = ThingLine::statusText(entry, ThingLine::statusTone(cycle, RunTone::primary), true);
  } else {
    std::optional<std::string> lastDone;
    if (lines.lastDone) lastDone = localizedFormat("card.lastDone", {dateShortText(*lines.lastDone)});
    if (const auto line = formatRepeatLine(rule, lastDone)) content.rhythm = repeatRuns(*line, RunTone::secondary);
    content.target = TargetLine::text(*lines.target);
    content.targetTone = TargetLine::tone(*lines.target);
    if (lines.call) content.call = CallLine::runs(*lines.call);
  }
  if (grid && offers.weekDrop) content.dragLabelKey = dragLabelKey(*offers.weekDrop);
  return content;
}

}  // namespace PileCard

namespace CompactCard {

InfoLine infoLine(const AppModelTypes::Entry& entry, CalendarDate today, bool full) {
  const Cycle& cycle = entry.cycle;
  const Rule& rule = entry.tracker.rule;
  const RunTone tone = ThingLine::statusTone(cycle, RunTone::secondary);
  const CardLines lines = Engine::cardLines(cycle, rule, today);
  const Offers offers = Engine::offers(cycle, rule);

  InfoLine line;
  if (!lines.folded) {
    line.lead = ThingLine::statusText(entry, tone, full);
    line.callChip = offers.call;
    return line;
  }
  line.lead = full ? ThingLine::rhythmPrefix(rule) : TextRuns{};
  TextRun folded = TextRun::text(foldedLineText(*lines.folded), tone);
  if (offers.call) {
    line.callChip = true;
    line.trail.push_back(std::move(folded));
  } else {
    line.lead.push_back(std::move(folded));
  }
  return line;
}

}  // namespace CompactCard
}  // namespace sorrelby
