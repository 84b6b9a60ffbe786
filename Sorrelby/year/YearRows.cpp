#include "Sorrelby/year/YearRows.h"

#include <cmath>
#include <exception>
#include <map>
#include <set>

#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/year/YearTexts.h"

namespace sorrelby {

namespace {

constexpr double eventGap = 4;
constexpr double eventPadding = 6;

}  // namespace

YearRow makeYearRow(const AppModelTypes::Entry& entry, const EngineInput& input, CalendarDate start,
                    CalendarDate end, const CategoryStyles& styles) {
  const Tracker& tracker = entry.tracker;
  const Cycle& cycle = entry.cycle;
  YearRow row;
  row.trackerId = tracker.id;
  row.category = tracker.category;
  row.colorKey = styles.style(tracker.category).colorKey;
  row.dueText = YearTexts::dueText(tracker.rule, cycle);
  row.nextText = YearTexts::nextText(cycle, tracker.rule);
  row.isLate = cycle.isLate();
  try {
    row.windows = Engine::yearWindows(input, cycle, start, end);
  } catch (const std::exception&) {
    // The row stays, with its base line and its marker.
    row.windows.clear();
  }
  row.appointment = cycle.appointmentDate;
  return row;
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
    YearEventTitle title{event, YearTexts::eventTitle(event.event.title, masked), 0};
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
    spec.boxes.push_back(YearEventSpec::Box{title.event.event.id, extent.left, extent.right, title.width});
    byId.try_emplace(title.event.event.id, &title);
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
