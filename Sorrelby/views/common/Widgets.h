#pragma once
// What the shared item widgets ask of C++ (the QML singleton Widgets): the rows of a
// thing's menu, the done confirmation's message, the bookmark button's look and the
// ribbon's outline, and a category badge's style. Things are named by tracker id and
// read from the model's listing; an id the listing does not hold reads as nothing.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sorrelby {

class Widgets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit Widgets(QObject* parent = nullptr);

  // The thing menu's rows, each {separator, key, title, action}; none for an unlisted id.
  Q_INVOKABLE QVariantList thingMenuItems(const QString& trackerId) const;
  // The done confirmation's message for the thing; empty for an unlisted id.
  Q_INVOKABLE QString doneConfirmationMessage(const QString& trackerId) const;
  // Whether the listed thing is bookmarked.
  Q_INVOKABLE bool isBookmarked(const QString& trackerId) const;
  // The bookmark button's look: {takesRoom, isStatic, fillOpacity, strokeOpacity,
  // opacity, takesClicks, scale, shadowOpacity, text}.
  Q_INVOKABLE QVariantMap bookmarkLook(bool bookmarked, bool hovered, bool showsEmpty, bool isActive) const;
  // The SVG path of the ribbon in a frame of `width` by `height`.
  Q_INVOKABLE QString ribbonPath(qreal width, qreal height) const;
  // A category's badge: {symbol, name, colorKey} of its style (the fallback style for
  // an id without one).
  Q_INVOKABLE QVariantMap categoryBadge(const QString& category) const;
};

// The planned cloud for QML (the singleton Clouds): the outline in a rectangle, the
// room a planned block's content keeps clear of it, and the numbers it is drawn with.
class Clouds : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit Clouds(QObject* parent = nullptr);

  // The SVG path of the planned cloud in the rectangle.
  Q_INVOKABLE QString path(qreal x, qreal y, qreal width, qreal height) const;
  // {top, leading, bottom, trailing} for the content of a planned block of `size` points.
  Q_INVOKABLE QVariantMap insets(qreal size, qreal minLeading, qreal minTrailing) const;
  // {fillOpacity, lineOpacity, line} of the planned cloud.
  Q_INVOKABLE QVariantMap planned() const;
};

}  // namespace sorrelby
