#include "Sorrelby/pile/PanelTabs.h"

#include <algorithm>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

namespace PanelTabs {

std::vector<Tab> tabs(AppModel& model) {
  const auto count = static_cast<std::int64_t>(model.listedEntries(model.listing().lists.moment).size());
  const auto elsewhere = model.suggestedPanelView();
  std::vector<Tab> tabs;
  for (const AppModel::PanelView view : AppModel::allPanelViews) {
    tabs.push_back(Tab{view, AppModel::title(view), AppModel::hint(view),
                       view == AppModel::PanelView::toPlace ? count : 0, view == model.panelView(),
                       elsewhere == view});
  }
  return tabs;
}

std::string chosenHereText(AppModel& model) {
  const auto entry = model.entry(model.chosenTrackerId());
  return entry ? localizedFormat("pile.chosenHere", {entry->tracker.title}) : std::string();
}

void press(AppModel& model, AppModelTypes::PanelView view) {
  if (model.panelView() != view) model.setPanelView(view);
}

}  // namespace PanelTabs

namespace EqualColumns {

double columnWidth(const std::vector<double>& idealWidths, std::optional<double> proposedWidth, std::int64_t columns,
                   double spacing) {
  columns = std::max<std::int64_t>(columns, 1);
  double width = idealWidths.empty() ? 0 : *std::ranges::max_element(idealWidths);
  if (proposedWidth) {
    width = std::max(width, (*proposedWidth - spacing * static_cast<double>(columns - 1)) / static_cast<double>(columns));
  }
  return width;
}

Layout layout(const std::vector<double>& idealWidths, const std::function<double(std::size_t, double)>& heightAt,
              std::optional<double> proposedWidth, std::int64_t columns, double spacing) {
  columns = std::max<std::int64_t>(columns, 1);
  const auto perRow = static_cast<std::size_t>(columns);
  Layout result;
  result.columnWidth = columnWidth(idealWidths, proposedWidth, columns, spacing);
  std::vector<double> heights;
  for (std::size_t i = 0; i < idealWidths.size(); ++i) heights.push_back(heightAt(i, result.columnWidth));
  for (std::size_t start = 0; start < heights.size(); start += perRow) {
    const auto end = std::min(start + perRow, heights.size());
    result.rowHeights.push_back(*std::max_element(heights.begin() + static_cast<std::ptrdiff_t>(start),
                                                  heights.begin() + static_cast<std::ptrdiff_t>(end)));
  }
  const auto rows = result.rowHeights.size();
  result.width = result.columnWidth * static_cast<double>(columns) + spacing * static_cast<double>(columns - 1);
  double top = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < perRow && r * perRow + c < heights.size(); ++c) {
      result.frames.push_back(
          Frame{static_cast<double>(c) * (result.columnWidth + spacing), top, result.columnWidth, result.rowHeights[r]});
    }
    top += result.rowHeights[r] + spacing;
  }
  result.height = rows == 0 ? 0 : top - spacing;
  return result;
}

}  // namespace EqualColumns
}  // namespace sorrelby
