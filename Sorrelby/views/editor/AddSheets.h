#pragma once
// The add sheet (AddSheetState, in the app library) as the QML type AddSheetState, and
// AddSheets, which makes one per showing of the sheet, over the requests the program
// made with the model (the AddSheetRequests singleton) and the program's assistant
// (over the model server named in the settings; without one the sheet offers no
// reading) or the one a test provides.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/editor/AddSheetState.h"
#include "Sorrelby/views/editor/ThingForms.h"

namespace sorrelby {

struct AddSheetStateForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::AddSheetState)
  QML_NAMED_ELEMENT(AddSheetState)
  QML_UNCREATABLE("An AddSheetState is made by AddSheets.")
};

// The sheet's rows as QML reads them.
struct AddSheetKindChipRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::AddSheetKindChipRow)
  QML_VALUE_TYPE(addSheetKindChipRow)
};

struct AddSheetTileRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::AddSheetTileRow)
  QML_VALUE_TYPE(addSheetTileRow)
};

struct AddSheetGroupRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::AddSheetGroupRow)
  QML_VALUE_TYPE(addSheetGroupRow)
};

class AddSheets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A sheet for one showing, owned by the caller's JavaScript; null without a model or
  // without requests.
  Q_INVOKABLE sorrelby::AddSheetState* make(bool compact) const;

  // A sheet over the model's catalogue, searching its titles in every language of the
  // program. The model, the requests and the assistant must outlive it.
  static AddSheetState* sheet(AppModel& model, AddSheetRequests& requests, ThingAssistant& assistant, Clock& clock,
                              bool compact);

  // The assistant the sheets read sentences with (none: the program's own, over the
  // language model Linux has, which is none). The caller keeps it alive.
  static void provide(ThingAssistant* assistant);
};

}  // namespace sorrelby
