#pragma once
// The event sheet's view model (EventEditorSheet, in the app library) as the QML type
// EventEditorState, and EventEditorStates, which makes one over the model's open event
// sheet for each showing of the sheet.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/editor/EventEditorSheet.h"

namespace sorrelby {

struct EventEditorStateForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::EventEditorSheet)
  QML_NAMED_ELEMENT(EventEditorState)
  QML_UNCREATABLE("An EventEditorState is made by EventEditorStates.forOpenSheet().")
};

class EventEditorStates : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A new state over the model's open event sheet, owned by the caller's JavaScript;
  // null when no sheet is open or no model was given.
  Q_INVOKABLE sorrelby::EventEditorSheet* forOpenSheet() const;
};

}  // namespace sorrelby
