#pragma once
// The year frieze's view model (YearFriezeModel, in the app library) as the QML type
// YearFriezeModel, and YearFriezeStates, which makes one over the model with the event
// titles measured in the theme's caption-2 font (measured again when the text size
// changes).

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/year/YearFriezeModel.h"

namespace sorrelby {

struct YearFriezeModelForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::YearFriezeModel)
  QML_NAMED_ELEMENT(YearFriezeModel)
  QML_UNCREATABLE("A YearFriezeModel is made by YearFriezeStates.make().")
};

// The frieze's rows as QML reads them.
struct YearMonthRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::YearMonthRow)
  QML_VALUE_TYPE(yearMonthRow)
};

struct YearEventRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::YearEventRow)
  QML_VALUE_TYPE(yearEventRow)
};

struct YearBarRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::YearBarRow)
  QML_VALUE_TYPE(yearBarRow)
};

struct YearLegendRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::YearLegendRow)
  QML_VALUE_TYPE(yearLegendRow)
};

class YearFriezeStates : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A new frieze over the model, owned by the caller's JavaScript; null without a model.
  Q_INVOKABLE sorrelby::YearFriezeModel* make() const;

  // The width of a text in the caption-2 font of the theme's current text size.
  static double captionTwoWidth(const std::string& text);
};

}  // namespace sorrelby
