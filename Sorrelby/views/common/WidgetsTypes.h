#pragma once
// The shared widgets' rows as QML reads them: a thing menu's rows, the bookmark
// button's look and a category's badge.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/views/common/Widgets.h"

namespace sorrelby {

struct ThingMenuRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ThingMenuRow)
  QML_VALUE_TYPE(thingMenuRow)
};

struct BookmarkLookRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::BookmarkLookRow)
  QML_VALUE_TYPE(bookmarkLookRow)
};

struct CategoryBadgeRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::CategoryBadgeRow)
  QML_VALUE_TYPE(categoryBadgeRow)
};

}  // namespace sorrelby
