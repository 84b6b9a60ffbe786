#pragma once
// The item interactions' values as QML reads them: the keyboard walk's answer and the
// entries of an item's context menu.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/views/common/Interactions.h"

namespace sorrelby {

struct WalkAnswerForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::WalkAnswer)
  QML_VALUE_TYPE(keyboardWalkAnswer)
};

struct MenuEntryRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::MenuEntryRow)
  QML_VALUE_TYPE(menuEntryRow)
};

}  // namespace sorrelby
