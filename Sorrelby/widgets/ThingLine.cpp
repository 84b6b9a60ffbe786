#include "Sorrelby/widgets/ThingLine.h"

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "core/layout/Lines.h"

namespace sorrelby::ThingLine {

TextRuns rhythmPrefix(const Rule& rule) {
  if (rule.happensOnce()) return {};
  return {TextRun::mark(std::string(repeatSymbolName), RunTone::secondary),
          TextRun::text(" " + rhythmLineText(Engine::rhythm(rule)), RunTone::secondary),
          TextRun::text(localizedString(" \u00B7 "), RunTone::secondary)};
}

TextRuns statusText(const AppModelTypes::Entry& entry, RunTone tone, bool showsRhythm) {
  std::string status = formatStatusLine(entry.cycle, entry.tracker.rule);
  TextRuns runs = showsRhythm ? rhythmPrefix(entry.tracker.rule) : TextRuns{};
  // A thing without a status phrase (a dismissed one) keeps its rhythm alone.
  if (status.empty() && !runs.empty()) {
    runs.pop_back();
    return runs;
  }
  runs.push_back(TextRun::text(std::move(status), tone));
  return runs;
}

RunTone statusTone(const Cycle& cycle, RunTone otherwise) { return cycle.isLate() ? RunTone::coralText : otherwise; }

}  // namespace sorrelby::ThingLine
