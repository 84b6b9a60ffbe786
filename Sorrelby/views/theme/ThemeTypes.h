#pragma once
// The theme's values as QML reads them: the pace of a motion (Theme.spring, Theme.hover).

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/views/theme/Theme.h"

namespace sorrelby {

struct ThemeMotionForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ThemeMotion)
  QML_VALUE_TYPE(themeMotion)
};

}  // namespace sorrelby
