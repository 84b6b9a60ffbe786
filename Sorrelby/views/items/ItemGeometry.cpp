#include "Sorrelby/views/items/ItemGeometry.h"

#include <algorithm>
#include <limits>

namespace sorrelby {

QSizeF FlowGeometry::measure(std::span<const QSizeF> children, double spacing, std::optional<double> proposedWidth) {
  const double limit = proposedWidth.value_or(std::numeric_limits<double>::infinity());
  double x = 0, y = 0, lineHeight = 0, widest = 0;
  for (const QSizeF& child : children) {
    if (x > 0 && x + child.width() > limit) {
      y += lineHeight + spacing;
      lineHeight = 0;
      x = 0;
    }
    x += child.width() + spacing;
    lineHeight = std::max(lineHeight, child.height());
    widest = std::max(widest, x - spacing);
  }
  if (children.empty()) return {0, 0};
  return {widest, y + lineHeight};
}

std::vector<QPointF> FlowGeometry::place(std::span<const QSizeF> children, double spacing, const QRectF& bounds) {
  std::vector<QPointF> corners;
  corners.reserve(children.size());
  double x = bounds.left(), y = bounds.top(), lineHeight = 0;
  for (const QSizeF& child : children) {
    if (x > bounds.left() && x + child.width() > bounds.right()) {
      x = bounds.left();
      y += lineHeight + spacing;
      lineHeight = 0;
    }
    corners.emplace_back(x, y);
    x += child.width() + spacing;
    lineHeight = std::max(lineHeight, child.height());
  }
  return corners;
}

QSizeF upToContentSize(QSizeF child, std::optional<double> proposedWidth, std::optional<double> proposedHeight) {
  const double height = proposedHeight ? std::min(child.height(), *proposedHeight) : child.height();
  return {proposedWidth.value_or(child.width()), height};
}

std::vector<OutlineSegment> NoteArrow::outline(const QRectF& rect) {
  const double x0 = rect.left(), y0 = rect.top(), w = rect.width(), h = rect.height();
  const QPointF tip(x0 + 0.1 * w, y0 + 0.85 * h);
  const QPointF start(x0 + w - 0.05 * w, y0 + 0.15 * h);
  const QPointF control(x0 + 0.35 * w, y0);
  // A quadratic curve is the cubic whose controls lie two thirds of the way from each
  // end towards the quadratic's control point.
  const QPointF first = start + (control - start) * (2.0 / 3.0);
  const QPointF second = tip + (control - tip) * (2.0 / 3.0);
  using K = OutlineSegment::Kind;
  return {
      {K::moveTo, {start}},
      {K::cubicTo, {first, second, tip}},
      {K::moveTo, {tip}},
      {K::lineTo, {QPointF(tip.x() + 0.02 * w, tip.y() - 0.4 * h)}},
      {K::moveTo, {tip}},
      {K::lineTo, {QPointF(tip.x() + 0.3 * w, tip.y() - 0.05 * h)}},
  };
}

QString svgPathText(std::span<const OutlineSegment> segments) {
  QString text;
  for (const OutlineSegment& segment : segments) {
    if (!text.isEmpty()) text += ' ';
    switch (segment.kind) {
      case OutlineSegment::Kind::moveTo: text += 'M'; break;
      case OutlineSegment::Kind::lineTo: text += 'L'; break;
      case OutlineSegment::Kind::cubicTo: text += 'C'; break;
    }
    for (const QPointF& point : segment.points) {
      text += ' ' + QString::number(point.x(), 'g', 12) + ' ' + QString::number(point.y(), 'g', 12);
    }
  }
  return text;
}

}  // namespace sorrelby
