#pragma once
// The item widgets' values as QML reads them: a thing's title with its once mark.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/views/items/Items.h"

namespace sorrelby {

struct ThingTitleRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ThingTitleRow)
  QML_VALUE_TYPE(thingTitleRow)
};

}  // namespace sorrelby
