#pragma once
// The item detail sheet's form states (in the app library) as QML types, and
// DetailStates, which makes one for a thing of the model's listing each time a form
// is built, over a copy of the thing's entry as listed now.

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include "Sorrelby/detail/ChooseDayState.h"

namespace sorrelby {

struct ChooseDayStateForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ChooseDayState)
  QML_NAMED_ELEMENT(ChooseDayState)
  QML_UNCREATABLE("A ChooseDayState is made by DetailStates.chooseDay().")
};

class DetailStates : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A new choose-a-day state for the listed thing, owned by the caller's JavaScript;
  // null when the thing is not listed or no model was given.
  Q_INVOKABLE sorrelby::ChooseDayState* chooseDay(const QString& trackerId) const;
};

}  // namespace sorrelby
