#pragma once
// The month grid's state and the event-move question as QML types over the program's model.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "Sorrelby/agenda/EventMoveQuestion.h"
#include "Sorrelby/month/MonthGridModel.h"

namespace sorrelby {

class MonthGridState : public MonthGridModel {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit MonthGridState(QObject* parent = nullptr);
};

class EventMoveQuestionModel : public EventMoveQuestion {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit EventMoveQuestionModel(QObject* parent = nullptr);
};

}  // namespace sorrelby
