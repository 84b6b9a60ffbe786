#pragma once
// The contacts screen's state and the two editors' working copies (in the app
// library) as QML types, and ContactsStates, which makes them over the run's model
// and tells when the model asks for an editor.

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

class ContactsStates : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  // The model asks for the contact (group) editor: its sheet field holds a value.
  Q_PROPERTY(bool contactSheetAsked READ contactSheetAsked NOTIFY contactSheetChanged)
  Q_PROPERTY(bool groupSheetAsked READ groupSheetAsked NOTIFY groupSheetChanged)

 public:
  explicit ContactsStates(QObject* parent = nullptr);

  // New objects over the run's model, owned by the caller's JavaScript; null without
  // a model, or when the model asks for no such sheet. The editors are not loaded yet.
  Q_INVOKABLE sorrelby::ContactsScreen* screen() const;
  Q_INVOKABLE sorrelby::ContactEditor* contactEditor() const;
  Q_INVOKABLE sorrelby::GroupEditor* groupEditor() const;
  // Closes an editor without writing: the model's sheet field goes back to none.
  Q_INVOKABLE void dismissContactSheet() const;
  Q_INVOKABLE void dismissGroupSheet() const;

  bool contactSheetAsked() const;
  bool groupSheetAsked() const;

 signals:
  void contactSheetChanged();
  void groupSheetChanged();
};

}  // namespace sorrelby
