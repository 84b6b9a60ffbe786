#pragma once
// The geometry of the small containers and shapes every list, card and form is made
// of, as plain functions over sizes in points: the flow of children like words in a
// paragraph, the up-to-content height, and the hand-drawn note arrow with its SVG
// path text (which Qt Quick Shapes draws).

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace sorrelby {

namespace FlowGeometry {

// The size a flow of children of these ideal sizes needs. Lines fill from the leading
// edge; a child starts a new line when it is not first on its line and would pass
// `proposedWidth` (an exact fit stays). Without a proposed width: one line. The width is
// the longest line without its trailing gap; no children measure 0 by 0.
QSizeF measure(std::span<const QSizeF> children, double spacing, std::optional<double> proposedWidth);

// The top leading corner of each child in `bounds`, by the same rule; lines are
// aligned at their tops, and a child wider than the bounds runs past the right edge.
std::vector<QPointF> place(std::span<const QSizeF> children, double spacing, const QRectF& bounds);

}  // namespace FlowGeometry

// The size of a container giving its one child the offered width and no more height
// than the child needs: the proposed width (else the child's), and the child's height
// up to the proposed height (none: the child's).
QSizeF upToContentSize(QSizeF child, std::optional<double> proposedWidth, std::optional<double> proposedHeight);

// One step of an open outline.
struct OutlineSegment {
  enum class Kind { moveTo, lineTo, cubicTo };
  Kind kind = Kind::moveTo;
  // moveTo and lineTo: points[0]; cubicTo: two control points, then the end.
  std::vector<QPointF> points;

  friend bool operator==(const OutlineSegment&, const OutlineSegment&) = default;
};

namespace NoteArrow {

// The arrow of a margin note in `rect`: a shaft bowing up from near the top right
// corner down to the tip at the lower left (a quadratic curve, given as its exact
// cubic), then two barbs from the tip, one almost straight up, one to the right.
std::vector<OutlineSegment> outline(const QRectF& rect);

}  // namespace NoteArrow

// The SVG path data of an outline ("M 28.5 3.375 C ..."), for a Shapes PathSvg.
QString svgPathText(std::span<const OutlineSegment> segments);

}  // namespace sorrelby
