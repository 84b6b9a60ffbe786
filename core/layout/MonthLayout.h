#pragma once
// The month grid's arithmetic: how many band rows a week row shows and where each
// band and the more mark stand in it, and how many one-line items a day cell lists
// before its more line. Lengths are points.
//
// Sizes the grid measures are taken as they come, with two guards: a row height that is
// not finite or is below the least row height counts as that least height, and a width
// that is not finite or is negative counts as 0, so no conversion to a whole number is
// undefined.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/layout/AgendaBand.h"

namespace sorrelby::MonthLayout {

// Between band rows, and kept free per band row in every day cell.
inline constexpr double bandPitch = 22;
inline constexpr double bandHeight = 20;
// From the top of the week row to band row 0: the cell's top padding and its header.
inline constexpr double bandLayerTop = 30;
// Kept free on each side of a band within its days.
inline constexpr double bandInset = 3;
// Band rows of a week, the more mark's row included.
inline constexpr std::int64_t mostBandRows = 4;
inline constexpr double leastRowHeight = 52;

// The day cell: its padding, the stack's spacing, the header line, the day-number
// circle, the room one item line takes, and the height taken before items are counted.
inline constexpr double cellPadding = 4;
inline constexpr double cellSpacing = 3;
inline constexpr double cellHeaderHeight = 26;
inline constexpr double dayCircle = 24;
inline constexpr double itemLineHeight = 20;
inline constexpr double cellFixedHeight = 40;

struct Frame {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const Frame&, const Frame&) = default;
};

struct WeekRow {
  // Band rows that fit the row (1 to 4), and the limit the bands are split at.
  std::int64_t capacity = 1;
  std::int64_t limit = 1;
  BandSplit split;
  // Rows drawn (the more mark's included) and the height every cell keeps for them.
  std::int64_t rows = 0;
  double reserved = 0;
  double columnWidth = 0;
  // One frame per shown band, in split.shown's order, from the band layer's top-left.
  std::vector<Frame> bandFrames;
  // The more mark's frame when a band is hidden; its width is left to the mark.
  std::optional<Frame> moreFrame;
  friend bool operator==(const WeekRow&, const WeekRow&) = default;
};

// Where a band stands in the band layer of a week row whose days are `columnWidth`
// wide: over its days, less the inset on each side, on its band row.
Frame bandFrame(const AgendaBand& band, double columnWidth);

// The week row of that height and width over `dayCount` days with the week's bands.
// When a day of the week lists items (`keepsItemLine`), the bands leave every cell the
// room of one item line, so that its items, or the more line that counts them, still show.
WeekRow weekRow(double height, double width, std::int64_t dayCount, std::vector<AgendaBand> bands,
                bool keepsItemLine = false);

struct CellFit {
  // The items listed, from the first.
  std::int64_t shown = 0;
  // The count on the more line; none when the line is not shown.
  std::optional<std::int64_t> more;
  friend bool operator==(const CellFit&, const CellFit&) = default;
};

// How many of `count` items a cell of that height lists with `reserved` points kept
// for the week's bands: all when they fit; else as many as fit above the more line,
// which tells how many are left out and is `moreHeight` tall (an item line's height
// when not given; the line is a smaller text, so one item often still fits above it).
// Items are never left out without the more line.
CellFit cellFit(double height, double reserved, std::int64_t count, double moreHeight = itemLineHeight - cellSpacing);

}  // namespace sorrelby::MonthLayout
