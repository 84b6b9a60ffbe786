#pragma once
// The month grid's state and the event-move question as QML types over the program's model.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/agenda/EventMoveQuestion.h"
#include "Sorrelby/month/MonthGridState.h"

namespace sorrelby {

class MonthGridModel : public MonthGridState {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit MonthGridModel(QObject* parent = nullptr);
};

// The grid's rows as QML reads them.
struct MonthItemRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::MonthItemRow)
  QML_VALUE_TYPE(monthItemRow)
};

struct MonthDayRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::MonthDayRow)
  QML_VALUE_TYPE(monthDayRow)
};

struct MonthWeekRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::MonthWeekRow)
  QML_VALUE_TYPE(monthWeekRow)
};

// A week row's layout and a cell's fit.
struct MonthBandPlaceForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::MonthBandPlace)
  QML_VALUE_TYPE(monthBandPlace)
};

struct MonthMoreMarkForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::MonthMoreMark)
  QML_VALUE_TYPE(monthMoreMark)
};

struct MonthWeekLayoutForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::MonthWeekLayout)
  QML_VALUE_TYPE(monthWeekLayout)
};

struct MonthCellFitForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::MonthCellFit)
  QML_VALUE_TYPE(monthCellFit)
};

class EventMoveQuestionModel : public EventMoveQuestion {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit EventMoveQuestionModel(QObject* parent = nullptr);
};

}  // namespace sorrelby
