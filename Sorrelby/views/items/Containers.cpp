#include "Sorrelby/views/items/Containers.h"

#include <algorithm>

#include "Sorrelby/views/items/ItemGeometry.h"

namespace sorrelby {

namespace {

QSizeF idealSize(const QQuickItem* item) { return {item->implicitWidth(), item->implicitHeight()}; }

}  // namespace

ChildLayout::ChildLayout(QQuickItem* parent) : QQuickItem(parent) {}

void ChildLayout::itemChange(ItemChange change, const ItemChangeData& data) {
  if (change == ItemChildAddedChange) {
    QQuickItem* child = data.item;
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
    polish();
  } else if (change == ItemChildRemovedChange) {
    disconnect(data.item, nullptr, this, nullptr);
    polish();
  }
  QQuickItem::itemChange(change, data);
}

void ChildLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) polish();
}

void ChildLayout::componentComplete() {
  QQuickItem::componentComplete();
  relayout();
}

void ChildLayout::updatePolish() { relayout(); }

std::vector<QQuickItem*> ChildLayout::placedChildren() const {
  std::vector<QQuickItem*> children;
  for (QQuickItem* child : childItems()) {
    if (child->isVisible()) children.push_back(child);
  }
  return children;
}

std::optional<double> ChildLayout::givenWidth() const {
  if (widthValid()) return width();
  return std::nullopt;
}


FlowLayout::FlowLayout(QQuickItem* parent) : ChildLayout(parent) {}

void FlowLayout::setSpacing(qreal spacing) {
  if (spacing == spacing_) return;
  spacing_ = spacing;
  emit spacingChanged();
  polish();
}

void FlowLayout::relayout() {
  const auto children = placedChildren();
  std::vector<QSizeF> sizes;
  sizes.reserve(children.size());
  for (const QQuickItem* child : children) sizes.push_back(idealSize(child));
  const QSizeF measured = FlowGeometry::measure(sizes, spacing_, givenWidth());
  setImplicitSize(measured.width(), measured.height());
  const QRectF bounds(0, 0, givenWidth().value_or(measured.width()), measured.height());
  const auto corners = FlowGeometry::place(sizes, spacing_, bounds);
  for (std::size_t i = 0; i < children.size(); ++i) {
    children[i]->setPosition(corners[i]);
    children[i]->setSize(sizes[i]);
  }
}

UpToContentHeight::UpToContentHeight(QQuickItem* parent) : ChildLayout(parent) {}

void UpToContentHeight::setOfferedHeight(qreal height) {
  if (height == offeredHeight_) return;
  offeredHeight_ = height;
  emit offeredHeightChanged();
  polish();
}

void UpToContentHeight::relayout() {
  const auto children = placedChildren();
  if (children.empty()) {
    setImplicitSize(0, 0);
    return;
  }
  QQuickItem* child = children.front();
  const auto width = givenWidth();
  // The child's height at the offered width (a wrapping text grows to it).
  child->setWidth(width.value_or(child->implicitWidth()));
  const std::optional<double> offered = offeredHeight_ >= 0 ? std::optional<double>(offeredHeight_) : std::nullopt;
  const QSizeF size = upToContentSize(idealSize(child), width, offered);
  setImplicitSize(size.width(), size.height());
  child->setPosition({0, 0});
  child->setHeight(size.height());
}

AccessibleRowLayout::AccessibleRowLayout(QQuickItem* parent) : ChildLayout(parent) {}

void AccessibleRowLayout::setAlignment(Qt::Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  emit alignmentChanged();
  polish();
}

void AccessibleRowLayout::setSpacing(qreal spacing) {
  if (spacing == spacing_) return;
  spacing_ = spacing;
  emit spacingChanged();
  polish();
}

void AccessibleRowLayout::setStacked(bool stacked) {
  if (stacked == stacked_) return;
  stacked_ = stacked;
  emit stackedChanged();
  polish();
}

void AccessibleRowLayout::setFlexible(QQuickItem* flexible) {
  if (flexible == flexible_) return;
  flexible_ = flexible;
  emit flexibleChanged();
  polish();
}

void AccessibleRowLayout::relayout() {
  const auto children = placedChildren();
  double along = 0, across = 0;
  if (stacked_) {
    const auto limit = givenWidth();
    for (QQuickItem* child : children) {
      const double width = limit ? std::min(child->implicitWidth(), *limit) : child->implicitWidth();
      child->setWidth(width);
      child->setHeight(child->implicitHeight());
      child->setPosition({0, along});
      along += child->implicitHeight() + spacing_;
      across = std::max(across, child->implicitWidth());
    }
    setImplicitSize(across, children.empty() ? 0 : along - spacing_);
    return;
  }
  std::vector<QSizeF> sizes;
  double wanted = children.empty() ? 0 : -spacing_;
  for (const QQuickItem* child : children) {
    sizes.push_back(idealSize(child));
    wanted += sizes.back().width() + spacing_;
  }
  const auto limit = givenWidth();
  const auto flexible = std::find(children.begin(), children.end(), flexible_.data());
  if (limit && wanted > *limit && flexible != children.end()) {
    // The flexible child gives up what is missing; its height follows its new width
    // (a wrapping text grows a line).
    QSizeF& size = sizes[flexible - children.begin()];
    (*flexible)->setWidth(std::max(0.0, size.width() - (wanted - *limit)));
    size = {(*flexible)->width(), (*flexible)->implicitHeight()};
  }
  for (const QSizeF& size : sizes) across = std::max(across, size.height());
  for (std::size_t i = 0; i < children.size(); ++i) {
    const QSizeF& size = sizes[i];
    double y = 0;
    if (alignment_ & Qt::AlignVCenter) y = (across - size.height()) / 2;
    if (alignment_ & Qt::AlignBottom) y = across - size.height();
    children[i]->setSize(size);
    children[i]->setPosition({along, y});
    along += size.width() + spacing_;
  }
  setImplicitSize(wanted, across);
}

}  // namespace sorrelby
