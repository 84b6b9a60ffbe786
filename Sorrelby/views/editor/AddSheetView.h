#pragma once
// The add sheet's view model (AddSheetState, in the app library) as QML sees it: the
// QML type AddSheetViewState, which owns one AddSheetState and gives its texts, kind
// chips and suggestion groups as plain values, and the thing form while it shows: a
// new form each time the form's identity (the suggestion's id, or "own") changes, the
// same form while it stays. AddSheets makes one per showing of the sheet, over the
// program's assistant (over the model server named in the settings; without one the
// sheet offers no reading) or the one a test provides.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <string>

#include "Sorrelby/editor/AddSheetState.h"
#include "Sorrelby/views/editor/ThingFormView.h"

namespace sorrelby {

class AddSheetView : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AddSheetViewState)
  QML_UNCREATABLE("An AddSheetViewState is made by AddSheets.")

  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
  Q_PROPERTY(bool isReading READ isReading NOTIFY changed)
  // The assistant can read a sentence: the intro invites one.
  Q_PROPERTY(bool canAssist READ canAssist NOTIFY changed)
  Q_PROPERTY(bool isSearching READ isSearching WRITE setSearching NOTIFY changed)
  Q_PROPERTY(bool isCompact READ isCompact CONSTANT)
  // The field's prompt (also its accessible name), the add button's text, the no-match
  // note (empty when none); the add button shows the typed text on one line.
  Q_PROPERTY(QString fieldPrompt READ fieldPrompt NOTIFY changed)
  Q_PROPERTY(QString addButton READ addButton NOTIFY changed)
  Q_PROPERTY(bool addsTyped READ addsTyped NOTIFY changed)
  Q_PROPERTY(QString noMatchNote READ noMatchNote NOTIFY changed)
  // [{id, title, symbol, colorName, isSelected}]: the all-kinds chip (empty id, symbol
  // and colour name), then one per kind. colorName is a palette key for Theme.categoryColor.
  Q_PROPERTY(QVariantList kindChips READ kindChips NOTIFY changed)
  // [{category, name, symbol, tiles: [{id, title, symbol, colorName, image}]}].
  Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
  // The thing form while it shows, else null; owned by the sheet.
  Q_PROPERTY(sorrelby::ThingFormView* form READ form NOTIFY formChanged)

 public:
  // The model, the assistant and what they hold must outlive the sheet.
  AddSheetView(AppModel& model, ThingAssistant& assistant, bool isCompact, QObject* parent = nullptr);
  ~AddSheetView() override;

  AddSheetState& state() noexcept { return state_; }

  QString query() const;
  void setQuery(const QString& text);
  bool isReading() const { return state_.isReading(); }
  bool canAssist() const { return state_.canAssist(); }
  bool isSearching() const { return state_.isSearching(); }
  void setSearching(bool searching) { state_.setSearching(searching); }
  bool isCompact() const noexcept { return isCompact_; }
  QString fieldPrompt() const { return state_.fieldPromptText(); }
  QString addButton() const { return state_.addButtonText(); }
  bool addsTyped() const;
  QString noMatchNote() const { return state_.noMatchNoteText(); }
  QVariantList kindChips() const;
  QVariantList groups() const;
  ThingFormView* form() const { return form_; }

  Q_INVOKABLE void appear() { state_.appear(); }
  Q_INVOKABLE void disappear() { state_.disappear(); }
  // The add button.
  Q_INVOKABLE void submit() { state_.submit(); }
  // Return in the field: submits a typed text that is not blank, else nothing.
  Q_INVOKABLE void submitTyped();
  // A chip: an empty id clears the filters, a kind's toggles it.
  Q_INVOKABLE void toggleFilter(const QString& id);
  // A tile: the form opens on that suggestion.
  Q_INVOKABLE void choose(const QString& suggestionId);
  // The footer's cancel.
  Q_INVOKABLE void cancel() { emit close(); }

 signals:
  void changed();
  void formChanged();
  // The sheet is to close: cancel, or the form is done.
  void close();

 private:
  // Makes, keeps or drops the form after a change of what it starts from.
  void followForm();

  AppModel& model_;
  bool isCompact_;
  AddSheetState state_;
  QPointer<ThingFormView> form_;
  // The form that went last.
  QPointer<ThingFormView> retired_;
  std::string formIdentity_;
};

class AddSheets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A sheet for one showing, owned by the caller's JavaScript; null without a model.
  Q_INVOKABLE sorrelby::AddSheetView* make(bool compact) const;

  // The assistant the sheets read sentences with (none: the program's own, over the
  // language model Linux has, which is none). The caller keeps it alive.
  static void provide(ThingAssistant* assistant);
};

}  // namespace sorrelby
