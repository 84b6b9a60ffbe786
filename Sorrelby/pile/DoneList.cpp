#include "Sorrelby/pile/DoneList.h"

#include <algorithm>
#include <map>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "core/layout/Lines.h"

namespace sorrelby {

namespace DoneList {

std::int64_t monthKey(CalendarDate day) {
  const CivilDay civil = day.civil();
  return civil.year * 12 + civil.month;
}

std::vector<Section> sections(const std::vector<AppModelTypes::DoneItem>& items) {
  std::map<std::int64_t, std::vector<AppModelTypes::DoneItem>, std::greater<>> byMonth;
  for (const auto& item : items) byMonth[monthKey(item.day)].push_back(item);
  std::vector<Section> result;
  result.reserve(byMonth.size());
  for (auto& [key, group] : byMonth) {
    const CalendarDate first = group.front().day;
    result.push_back(Section{key, formatMonthRange(first, first), result.empty(), std::move(group)});
  }
  return result;
}

}  // namespace DoneList

namespace DoneRow {

std::string doneOnText(const AppModelTypes::DoneItem& item) {
  const char* key = "pile.doneOn";
  if (item.isPresumed) {
    key = item.entry.tracker.rule.mode == Mode::task ? "pile.presumedDoneOnTask" : "pile.presumedDoneOn";
  }
  return localizedFormat(key, {weekdayShortText(item.day)});
}

std::optional<TextRuns> nextLine(AppModel& model, const AppModelTypes::DoneItem& item) {
  const AppModel::Listing& listing = model.listing();
  const std::string& trackerId = item.entry.tracker.id;
  const auto newest = std::ranges::find(listing.lists.done, trackerId, &DoneTime::trackerId);
  if (newest == listing.lists.done.end() || newest->id != item.id) return std::nullopt;
  if (item.entry.tracker.rule.happensOnce()) return TextRuns{TextRun::text(localizedString("pile.doneOnce"), RunTone::petrol)};
  std::string text;
  if (std::ranges::find(listing.lists.estimated, trackerId) != listing.lists.estimated.end()) {
    const std::optional<ComingBack> back = Engine::comingBack(item.entry.cycle);
    if (!back) return std::nullopt;
    text = back->toTheDay ? localizedFormat("pile.nextDay", {dayMonthLongText(back->date)})
                          : localizedFormat("pile.next", {monthYearText(back->date)});
  } else {
    text = formatStatusLine(item.entry.cycle, item.entry.tracker.rule);
  }
  return TextRuns{TextRun::mark(std::string(repeatSymbolName), RunTone::petrol),
                  TextRun::text(" " + text, RunTone::petrol)};
}

bool markNotDone(AppModel& model, const AppModelTypes::DoneItem& item) {
  const std::string& trackerId = item.entry.tracker.id;
  if (item.isPresumed) return model.perform(Action::notDone(std::nullopt), trackerId);
  return model.markDoneItemNotDone(item.id, trackerId);
}

}  // namespace DoneRow
}  // namespace sorrelby
