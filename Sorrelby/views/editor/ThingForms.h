#pragma once
// The thing form (ThingFormState, in the app library) as the QML type ThingFormState,
// and ThingForms, which makes one for a thing being edited or added, over the model's
// add and delete.

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include "Sorrelby/editor/ThingFormState.h"

namespace sorrelby {

struct ThingFormStateForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ThingFormState)
  QML_NAMED_ELEMENT(ThingFormState)
  QML_UNCREATABLE("A ThingFormState is made by ThingForms or the add sheet.")
};

// The form's rows as QML reads them.
struct ThingOptionRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ThingOptionRow)
  QML_VALUE_TYPE(thingOptionRow)
};

struct WhenWayRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::WhenWayRow)
  QML_VALUE_TYPE(whenWayRow)
};

// Makes the forms of existing things for their hosts (the item detail view), and new
// ones for a form shown alone.
class ThingForms : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A form over the listed thing, owned by the caller's JavaScript; null when the
  // model has no such thing or no model was given.
  Q_INVOKABLE sorrelby::ThingFormState* forThing(const QString& trackerId, bool compact) const;
  // A form of a new thing: on the catalogue suggestion `suggestionId`, or an own thing
  // (empty id) titled `title`. Null when the suggestion is not in the catalogue.
  Q_INVOKABLE sorrelby::ThingFormState* forNew(const QString& suggestionId, const QString& title, bool compact) const;
};

}  // namespace sorrelby
