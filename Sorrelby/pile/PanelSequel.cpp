#include "Sorrelby/pile/PanelSequel.h"

#include <algorithm>

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "core/layout/Lines.h"

namespace sorrelby::PanelSequel {
namespace {

std::optional<TextRuns> plannedLine(AppModel& model, const AppModel::Entry& entry) {
  if (entry.tracker.rule.happensOnce()) return std::nullopt;
  const std::optional<Cycle> next = model.nextTime(entry.tracker.id);
  if (!next) return std::nullopt;
  const std::optional<ComingBack> back = Engine::comingBack(*next);
  if (!back) return std::nullopt;
  const std::string text = back->toTheDay ? localizedFormat("pile.thenDay", {dayMonthLongText(back->date)})
                                          : localizedFormat("pile.then", {monthYearText(back->date)});
  return TextRuns{TextRun::mark(std::string(repeatSymbolName), RunTone::petrol),
                  TextRun::text(" " + text, RunTone::petrol)};
}

std::optional<TextRuns> estimatedLine(AppModel& model, const AppModel::Entry& entry) {
  const std::vector<DoneTime>& done = model.listing().lists.done;
  const auto last = std::ranges::find(done, entry.tracker.id, &DoneTime::trackerId);
  if (last == done.end()) return std::nullopt;
  const std::string day =
      last->day.year() == model.today().year() ? weekdayShortText(last->day) : dateShortText(last->day);
  std::string text;
  const std::optional<AppModel::DoneSlot> slot = model.doneSlot(std::string(last->id));
  if (slot && slot->start) {
    text = localizedFormat("pile.doneOnAt", {day, formatTimeText(wallTimeText(*slot->start))});
  } else {
    text = localizedFormat("pile.doneOn", {day});
  }
  return TextRuns{TextRun::mark("checkmark", RunTone::secondary), TextRun::text(" " + text, RunTone::secondary)};
}

}  // namespace

std::optional<TextRuns> line(AppModel& model, AppModelTypes::PanelView view, const AppModelTypes::Entry& entry) {
  switch (view) {
    case AppModel::PanelView::done:
    case AppModel::PanelView::toPlace: return std::nullopt;
    case AppModel::PanelView::planned: return plannedLine(model, entry);
    case AppModel::PanelView::estimated: return estimatedLine(model, entry);
  }
  return std::nullopt;
}

}  // namespace sorrelby::PanelSequel
