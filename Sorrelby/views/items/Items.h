#pragma once
// What the item widgets ask of C++ (the QML singleton Items): the note arrow's path,
// a thing's title with its once mark, the for-whom chip, the late chip's text and the
// once label's width. Things are named by tracker id and read from the AppModel given
// to the views; an unknown id reads as an empty title.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace sorrelby {

struct ThingTitleRow;

class Items : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit Items(QObject* parent = nullptr);

  // The SVG path of the note arrow in a frame of `width` by `height`.
  Q_INVOKABLE QString noteArrowPath(qreal width, qreal height) const;
  // The thing's title in an appearance and at a text size (a size's name, "large"), with
  // its once mark; empty for an unknown thing.
  Q_INVOKABLE sorrelby::ThingTitleRow thingTitle(const QString& trackerId, bool dark, const QString& textSize) const;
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

// A thing's title as its views show it.
struct ThingTitleRow {
  Q_GADGET
  // The title with the once mark as an inline picture; styled text when `styled`.
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(bool styled MEMBER styled)
  Q_PROPERTY(QString tooltip MEMBER tooltip)
  Q_PROPERTY(QString accessibleName MEMBER accessibleName)
  // Its parts apart: the plain title, and the painted mark's source and size ("" and 0
  // for no painted mark).
  Q_PROPERTY(QString plain MEMBER plain)
  Q_PROPERTY(QString markSource MEMBER markSource)
  Q_PROPERTY(qreal markWidth MEMBER markWidth)
  Q_PROPERTY(qreal markHeight MEMBER markHeight)

 public:
  QString text;
  bool styled = false;
  QString tooltip;
  QString accessibleName;
  QString plain;
  QString markSource;
  qreal markWidth = 0;
  qreal markHeight = 0;

  bool operator==(const ThingTitleRow&) const = default;
};

}  // namespace sorrelby
