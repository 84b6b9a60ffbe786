#pragma once
// The cloud drawn around a planned block: the numbers of the block-shapes file
// "blocks.json", the outline of the core placed in a rectangle, and the room that keeps
// a planned block's content clear of the bumps.

#include <vector>

#include <QRectF>

#include "core/layout/BlockDrawing.h"
#include "core/layout/Cloud.h"

namespace sorrelby {

class ResourceBundle;

// The block-shapes file of the bundle. Throws ResourceFault when it is missing,
// unreadable or not of its form.
BlockDrawing loadBlockDrawing(const ResourceBundle& bundle);

// The program's block drawing, read from the main bundle on first use; a fault stops the
// program, which has no numbers of its own to draw with.
const BlockDrawing& blockDrawing();

// Room around a block's content, in points.
struct EdgeInsets {
  double top = 0;
  double leading = 0;
  double bottom = 0;
  double trailing = 0;

  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct CloudShape {
  CloudSpec spec;

  // The outline at the rectangle's size, every point moved by its top-left corner.
  std::vector<PathSegment> path(const QRectF& rect) const;

  // The room for the content of a planned block of `size` points: each side's bump
  // height (Cloud::insets) plus 2 points at the top and bottom, and plus 3 points, but
  // at least the caller's minimum, at the leading (left) and trailing (right) side.
  static EdgeInsets insets(const CloudSpec& spec, double size, double minLeading, double minTrailing);
  // The same with the planned cloud of the block-shapes file.
  static EdgeInsets insets(double size, double minLeading, double minTrailing);

  friend bool operator==(const CloudShape&, const CloudShape&) = default;
};

}  // namespace sorrelby
