#pragma once
// What the item widgets ask of C++ (the QML singleton Items): the note arrow's path,
// a thing's title with its once mark, the for-whom chip, the late chip's text and the
// once label's width. Things are named by tracker id and read from the AppModel given
// to the views; an unknown id reads as an empty title.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sorrelby {

class Items : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit Items(QObject* parent = nullptr);

  // The SVG path of the note arrow in a frame of `width` by `height`.
  Q_INVOKABLE QString noteArrowPath(qreal width, qreal height) const;
  // {text, styled, tooltip, accessibleName} of the thing's title in an appearance and
  // at a text size (a size's name, "large"): the once mark as an inline picture; and its
  // parts apart, {plain, markSource, markWidth, markHeight} (no source: no painted mark).
  Q_INVOKABLE QVariantMap thingTitle(const QString& trackerId, bool dark, const QString& textSize) const;
  // The for-whom chip's text of the thing; empty for none.
  Q_INVOKABLE QString entryChip(const QString& trackerId, bool namesUser) const;
  // "Late since 4 Mar" for a "YYYY-MM-DD" day; empty for no day.
  Q_INVOKABLE QString lateChipText(const QString& since) const;
  // The width of a once label with its standard padding, for the week agenda.
  Q_INVOKABLE qreal onceShortWidth() const;
  // The colour of a category's once mark in the appearance.
  Q_INVOKABLE QColor categoryColor(const QString& category, bool dark) const;
  // The ids of the model's things, in id order (for the widget gallery).
  Q_INVOKABLE QStringList trackerIds() const;
};

}  // namespace sorrelby
