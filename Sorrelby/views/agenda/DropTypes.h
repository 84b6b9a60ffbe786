#pragma once
// The week grid's drops and the drop confirmations as QML types over the program's model.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/agenda/WeekDrops.h"
#include "Sorrelby/interactions/DropConfirmations.h"

namespace sorrelby {

class WeekDropModel : public WeekDropTarget {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit WeekDropModel(QObject* parent = nullptr);
};

// The drops' values as QML reads them.
struct WeekDropGhostForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::WeekDropGhost)
  QML_VALUE_TYPE(weekDropGhost)
};

struct WeekEventSlotForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::WeekEventSlot)
  QML_VALUE_TYPE(weekEventSlot)
};

class DropConfirmationModel : public DropConfirmation {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit DropConfirmationModel(QObject* parent = nullptr);
};

}  // namespace sorrelby
