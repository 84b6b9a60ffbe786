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

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

struct BookmarkLookRow;
struct CategoryBadgeRow;

class Widgets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit Widgets(QObject* parent = nullptr);

  // The thing menu's rows, each a ThingMenuRow; none for an unlisted id.
  Q_INVOKABLE QVariantList thingMenuItems(const QString& trackerId) const;
  // The done confirmation's message for the thing; empty for an unlisted id.
  Q_INVOKABLE QString doneConfirmationMessage(const QString& trackerId) const;
  // Whether the listed thing is bookmarked.
  Q_INVOKABLE bool isBookmarked(const QString& trackerId) const;
  // The bookmark button's look.
  Q_INVOKABLE sorrelby::BookmarkLookRow bookmarkLook(bool bookmarked, bool hovered, bool showsEmpty,
                                                     bool isActive) const;
  // The SVG path of the ribbon in a frame of `width` by `height`.
  Q_INVOKABLE QString ribbonPath(qreal width, qreal height) const;
  // A category's badge, from its style (the fallback style for an id without one).
  Q_INVOKABLE sorrelby::CategoryBadgeRow categoryBadge(const QString& category) const;
};

// One row of a thing's menu: a separator, or an entry with its title and action.
struct ThingMenuRow {
  Q_GADGET
  Q_PROPERTY(bool separator MEMBER separator)
  // The title's string key ("card.book"); "" for a separator.
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(QString title MEMBER title)
  // What the entry runs (AppModel::runThingMenuAction); no meaning for a separator.
  Q_PROPERTY(sorrelby::AppModel::ThingMenuAction action MEMBER action)

 public:
  bool separator = false;
  QString key;
  QString title;
  AppModel::ThingMenuAction action = AppModel::ThingMenuAction{};

  bool operator==(const ThingMenuRow&) const = default;
};

// How the bookmark button looks and answers.
struct BookmarkLookRow {
  Q_GADGET
  // Whether anything is in the row.
  Q_PROPERTY(bool takesRoom MEMBER takesRoom)
  // The inactive bookmarked ribbon: drawn full, one accessibility element, no clicks.
  Q_PROPERTY(bool isStatic MEMBER isStatic)
  Q_PROPERTY(qreal fillOpacity MEMBER fillOpacity)
  Q_PROPERTY(qreal strokeOpacity MEMBER strokeOpacity)
  // The whole button's opacity, and whether it takes clicks.
  Q_PROPERTY(qreal opacity MEMBER opacity)
  Q_PROPERTY(bool takesClicks MEMBER takesClicks)
  // Scaled from the top centre while hovered.
  Q_PROPERTY(qreal scale MEMBER scale)
  Q_PROPERTY(qreal shadowOpacity MEMBER shadowOpacity)
  // The tooltip and the accessible name alike.
  Q_PROPERTY(QString text MEMBER text)

 public:
  bool takesRoom = true;
  bool isStatic = false;
  qreal fillOpacity = 1;
  qreal strokeOpacity = 0;
  qreal opacity = 1;
  bool takesClicks = false;
  qreal scale = 1;
  qreal shadowOpacity = 0;
  QString text;

  bool operator==(const BookmarkLookRow&) const = default;
};

// A category's badge: its symbol's name, the style's name and its palette key.
struct CategoryBadgeRow {
  Q_GADGET
  Q_PROPERTY(QString symbol MEMBER symbol)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString colorKey MEMBER colorKey)

 public:
  QString symbol;
  QString name;
  QString colorKey;

  bool operator==(const CategoryBadgeRow&) const = default;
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
