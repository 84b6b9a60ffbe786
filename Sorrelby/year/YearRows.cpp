#include "Sorrelby/year/YearRows.h"

#include <cmath>
#include <exception>
#include <map>
#include <set>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/year/YearTexts.h"

namespace sorrelby {

namespace {

constexpr double eventGap = 4;
constexpr double eventPadding = 6;

}  // namespace

void YearTextCache::settle() {
  std::string locale = formattingLocale().getName();
  const void* bundle = ResourceBundle::main().get();
  if (locale != locale_ || bundle != bundle_) ++generation_;
  if (locale != locale_ || bundle != bundle_ || dues_.size() + nexts_.size() > bound) {
    dues_.clear();
    nexts_.clear();
    locale_ = std::move(locale);
    bundle_ = bundle;
  }
}

const QString& YearTextCache::due(const RhythmLine& line) {
  const LineKey key{static_cast<int>(line.key), line.count.value_or(-1), line.date ? line.date->dayNumber() : -1};
  auto found = dues_.find(key);
  if (found == dues_.end()) found = dues_.emplace(key, QString::fromStdString(YearTexts::dueText(line))).first;
  return found->second;
}

const QString& YearTextCache::next(const NextLine& line) {
  const LineKey key{static_cast<int>(line.key), line.date ? line.date->dayNumber() : -1, -1};
  auto found = nexts_.find(key);
  if (found == nexts_.end()) found = nexts_.emplace(key, QString::fromStdString(YearTexts::nextText(line))).first;
  return found->second;
}

YearRowBuilder::YearRowBuilder(CalendarDate start, CalendarDate end, const CategoryStyles& styles,
                               YearTextCache& texts)
    : start_(start), end_(end), styles_(styles), texts_(texts) {
  texts_.settle();
}

YearRow YearRowBuilder::row(const AppModelTypes::Entry& entry, const EngineInput& input) {
  const Tracker& tracker = entry.tracker;
  const Cycle& cycle = entry.cycle;
  YearRow row;
  row.trackerId = tracker.id;
  row.category = tracker.category;

  auto color = colorKeys_.find(tracker.category);
  if (color == colorKeys_.end()) {
    color = colorKeys_.emplace(tracker.category, QString::fromStdString(styles_.style(tracker.category).colorKey))
                .first;
  }
  row.colorKey = color->second;
  row.dueText = texts_.due(Engine::yearRhythm(tracker.rule, cycle));
  if (const std::optional<NextLine> next = Engine::nextLine(cycle, tracker.rule)) row.nextText = texts_.next(*next);
  row.isLate = cycle.isLate();
  try {
    row.windows = Engine::yearWindows(input, cycle, start_, end_);
  } catch (const std::exception&) {
    // The row stays, with its base line and its marker.
    row.windows.clear();
  }
  row.appointment = cycle.appointmentDate;
  return row;
}

YearRow makeYearRow(const AppModelTypes::Entry& entry, const EngineInput& input, CalendarDate start,
                    CalendarDate end, const CategoryStyles& styles) {
  YearTextCache texts;
  return YearRowBuilder(start, end, styles, texts).row(entry, input);
}

YearRowGeometry placeYearRow(const YearRow& row, const YearAxis& axis) {
  YearRowGeometry geometry;
  geometry.bars.reserve(row.windows.size());
  for (const YearWindow& window : row.windows) {
    const YearAxis::Extent extent = axis.bar(window.from, window.to);
    geometry.bars.push_back(YearRowGeometry::Bar{extent.left, extent.width(), window.kind, window.projected,
                                                 YearAxis::hasCallMark(window.kind, extent)});
  }
  if (row.appointment) geometry.marker = axis.marker(*row.appointment);
  return geometry;
}

std::vector<YearEventTitle> measureYearEvents(const std::vector<AppModelTypes::YearEvent>& events, bool masked,
                                              const std::function<double(const std::string&)>& measure) {
  std::vector<YearEventTitle> titles;
  titles.reserve(events.size());
  // Masked titles are one text: measured once.
  std::optional<double> maskedWidth;
  for (const auto& event : events) {
    YearEventTitle title{event, YearTexts::eventTitle(event.event.title(), masked), 0};
    if (masked && maskedWidth) {
      title.width = *maskedWidth;
    } else {
      const double width = measure ? measure(title.title) : 0;
      title.width = std::isfinite(width) && width > 0 ? std::ceil(width) : 0;
      if (masked) maskedWidth = title.width;
    }
    titles.push_back(std::move(title));
  }
  return titles;
}

YearEventBand placeYearEvents(const std::vector<YearEventTitle>& titles, const YearAxis& axis) {
  YearEventSpec spec;
  spec.limit = axis.trackWidth();
  spec.gap = eventGap;
  spec.padding = eventPadding;
  spec.boxes.reserve(titles.size());
  // The first event of an id stands for the id.
  std::map<std::string, const YearEventTitle*> byId;
  for (const YearEventTitle& title : titles) {
    const YearAxis::Extent extent = axis.span(title.event.first, title.event.last);
    spec.boxes.push_back(
        YearEventSpec::Box{std::string(title.event.event.id()), extent.left, extent.right, title.width});
    byId.try_emplace(std::string(title.event.event.id()), &title);
  }
  const YearEventLines lines = Engine::yearEventLines(spec);

  YearEventBand band;
  band.lines = lines.lines;
  band.height = YearAxis::bandHeight(lines.lines, !titles.empty());
  std::set<std::string> drawn;
  for (const YearEventPlacement& placement : lines.placements) {
    if (!drawn.insert(placement.id).second) continue;
    const auto found = byId.find(placement.id);
    if (found == byId.end()) continue;
    const YearEventTitle& title = *found->second;
    const YearAxis::Extent extent = axis.span(title.event.first, title.event.last);
    band.spans.push_back(YearEventSpan{placement.id, title.title, title.event.first, title.event.last, extent.left,
                                       extent.right, YearAxis::lineY(placement.line), placement.title,
                                       placement.titleX});
  }
  return band;
}

}  // namespace sorrelby
