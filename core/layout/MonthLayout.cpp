#include "core/layout/MonthLayout.h"

#include <algorithm>
#include <cmath>

namespace sorrelby::MonthLayout {
namespace {

double rowHeight(double height) { return std::isfinite(height) && height >= leastRowHeight ? height : leastRowHeight; }

double rowWidth(double width) { return std::isfinite(width) && width >= 0 ? width : 0; }

// Whole points toward zero, of a finite value kept well inside the integers.
std::int64_t truncated(double value) {
  return static_cast<std::int64_t>(std::trunc(std::clamp(value, -1e15, 1e15)));
}

}  // namespace

Frame bandFrame(const AgendaBand& band, double columnWidth) {
  return Frame{columnWidth * static_cast<double>(band.first) + bandInset, static_cast<double>(band.row) * bandPitch,
               columnWidth * static_cast<double>(band.last - band.first + 1) - 2 * bandInset, bandHeight};
}

WeekRow weekRow(double height, double width, std::int64_t dayCount, std::vector<AgendaBand> bands,
                bool keepsItemLine) {
  const double h = rowHeight(height);
  const double w = rowWidth(width);
  WeekRow row;
  // The band rows under the cell's header, less one item line's room when items must show.
  const double bandRoom =
      keepsItemLine ? h - cellFixedHeight + cellSpacing - itemLineHeight : h - bandLayerTop;
  row.capacity = std::clamp<std::int64_t>(truncated(bandRoom / bandPitch), 1, mostBandRows);
  std::int64_t needed = 0;
  for (const AgendaBand& band : bands) needed = std::max(needed, band.row + 1);
  row.limit = needed <= row.capacity ? row.capacity : row.capacity - 1;
  row.split = Engine::splitBands(std::move(bands), row.limit);
  row.rows = row.split.rows;
  row.reserved = static_cast<double>(row.rows) * bandPitch;
  row.columnWidth = w / static_cast<double>(std::max<std::int64_t>(dayCount, 1));
  row.bandFrames.reserve(row.split.shown.size());
  for (const AgendaBand& band : row.split.shown) row.bandFrames.push_back(bandFrame(band, row.columnWidth));
  if (!row.split.hidden.empty()) {
    row.moreFrame = Frame{bandInset, static_cast<double>(row.rows - 1) * bandPitch, 0, bandHeight};
  }
  return row;
}

CellFit cellFit(double height, double reserved, std::int64_t count, double moreHeight) {
  const double h = rowHeight(height);
  const double kept = std::isfinite(reserved) ? reserved : 0;
  // The room under the bands, each line taking its height and the spacing before it.
  const double room = h - cellFixedHeight - kept + cellSpacing;
  const std::int64_t fit = truncated(room / itemLineHeight);
  const std::int64_t items = std::max<std::int64_t>(count, 0);
  if (std::max<std::int64_t>(fit, 0) >= items) return CellFit{items, std::nullopt};
  const double more = std::isfinite(moreHeight) && moreHeight > 0 ? moreHeight : itemLineHeight - cellSpacing;
  const std::int64_t shown = std::clamp<std::int64_t>(truncated((room - more - cellSpacing) / itemLineHeight), 0, items);
  return CellFit{shown, items - shown};
}

}  // namespace sorrelby::MonthLayout
