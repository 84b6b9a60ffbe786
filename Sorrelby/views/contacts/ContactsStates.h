#pragma once
// The contacts screen's state and the two editors' working copies (in the app
// library) as QML types, and ContactsStates, which makes them over the run's model and
// sheet requests (ContactSheetRequests, which QML reads for the sheets asked for).

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include "Sorrelby/contacts/ContactEditor.h"
#include "Sorrelby/contacts/ContactsScreen.h"

namespace sorrelby {

struct ContactsScreenForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ContactsScreen)
  QML_NAMED_ELEMENT(ContactsScreen)
  QML_UNCREATABLE("A ContactsScreen is made by ContactsStates.screen().")
};

struct RecipientCardsModelForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::RecipientCardsModel)
  QML_NAMED_ELEMENT(RecipientCardsModel)
  QML_UNCREATABLE("Read from a ContactsScreen.")
};

struct ContactEditorForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ContactEditor)
  QML_NAMED_ELEMENT(ContactEditor)
  QML_UNCREATABLE("A ContactEditor is made by ContactsStates.contactEditor().")
};

struct GroupEditorForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::GroupEditor)
  QML_NAMED_ELEMENT(GroupEditor)
  QML_UNCREATABLE("A GroupEditor is made by ContactsStates.groupEditor().")
};

// The editors' toggles as QML reads them.
struct ContactEditorGroupRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ContactEditorGroupRow)
  QML_VALUE_TYPE(contactEditorGroupRow)
};

struct GroupEditorContactRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::GroupEditorContactRow)
  QML_VALUE_TYPE(groupEditorContactRow)
};

class ContactsStates : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // New objects over the run's model and sheet requests, owned by the caller's
  // JavaScript; null without them, or when no such sheet is asked for. The editors are
  // not loaded yet.
  Q_INVOKABLE sorrelby::ContactsScreen* screen() const;
  Q_INVOKABLE sorrelby::ContactEditor* contactEditor() const;
  Q_INVOKABLE sorrelby::GroupEditor* groupEditor() const;
};

}  // namespace sorrelby
