#pragma once
// The layout containers of the views, as Qt Quick items that place their children
// (hidden ones left out) by their implicit sizes, again each time a child's implicit
// size or their own size changes:
// - FlowLayout: children like words in a paragraph (FlowGeometry), `spacing` between
//   neighbours and between lines; its implicit size is the flow measured at its width
//   (at no width: one line).
// - UpToContentHeight: its first child at its width, and only as much height as the
//   child needs, up to `offeredHeight` (below 0: no limit); further children get no place.
// - AccessibleRowLayout: a row (children lined up by `alignment`) or, `stacked`, a
//   leading-aligned column with the same spacing, where a child wider than the column
//   is narrowed. The children stay the same items: a switch only re-lays them. A row
//   given less width than its children want narrows its `flexible` child (a title
//   that then elides or wraps) by what is missing; the other children keep theirs.

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace sorrelby {

class ChildLayout : public QQuickItem {
  Q_OBJECT

 public:
  explicit ChildLayout(QQuickItem* parent = nullptr);

 protected:
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void componentComplete() override;
  void updatePolish() override;
  virtual void relayout() = 0;

  // The children placed: the visible ones, in order.
  std::vector<QQuickItem*> placedChildren() const;
  // The width given to this item, when it was given one.
  std::optional<double> givenWidth() const;
};

class FlowLayout : public ChildLayout {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

 public:
  explicit FlowLayout(QQuickItem* parent = nullptr);
  qreal spacing() const { return spacing_; }
  void setSpacing(qreal spacing);

 signals:
  void spacingChanged();

 protected:
  void relayout() override;

 private:
  qreal spacing_ = 0;
};

class UpToContentHeight : public ChildLayout {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal offeredHeight READ offeredHeight WRITE setOfferedHeight NOTIFY offeredHeightChanged)

 public:
  explicit UpToContentHeight(QQuickItem* parent = nullptr);
  qreal offeredHeight() const { return offeredHeight_; }
  void setOfferedHeight(qreal height);

 signals:
  void offeredHeightChanged();

 protected:
  void relayout() override;

 private:
  qreal offeredHeight_ = -1;
};

class AccessibleRowLayout : public ChildLayout {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
  Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
  Q_PROPERTY(bool stacked READ stacked WRITE setStacked NOTIFY stackedChanged)
  Q_PROPERTY(QQuickItem* flexible READ flexible WRITE setFlexible NOTIFY flexibleChanged)

 public:
  explicit AccessibleRowLayout(QQuickItem* parent = nullptr);
  Qt::Alignment alignment() const { return alignment_; }
  void setAlignment(Qt::Alignment alignment);
  qreal spacing() const { return spacing_; }
  void setSpacing(qreal spacing);
  bool stacked() const { return stacked_; }
  void setStacked(bool stacked);
  QQuickItem* flexible() const { return flexible_; }
  void setFlexible(QQuickItem* flexible);

 signals:
  void alignmentChanged();
  void spacingChanged();
  void stackedChanged();
  void flexibleChanged();

 protected:
  void relayout() override;

 private:
  Qt::Alignment alignment_ = Qt::AlignVCenter;
  qreal spacing_ = 0;
  bool stacked_ = false;
  QPointer<QQuickItem> flexible_;
};

}  // namespace sorrelby
