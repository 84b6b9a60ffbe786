#pragma once
// What the pile's cards and done list ask of C++ (the QML singleton Pile): the full
// card's content, the compact card's information line, the sequel line of a view, the
// card's action buttons, and the done list's sections and rows, with the actions they
// run on the model. Things are named by tracker id and read from the model's listing;
// an id the listing does not hold reads as nothing. Styled lines come as rich text
// (their words escaped) in the colours of the appearance asked for.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class AppModel;

// A done item as the views read it: {id, trackerId, category, doneOn, next, presumed}.
QVariantMap doneItemMap(AppModel& model, const AppModelTypes::DoneItem& item, bool dark);

class Pile : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // What a card's action button does: ask for the done confirmation (the card's own
  // question), choose a day, book, already done, or the engine's cancel appointment,
  // not done and skip cycle; the cases of CardActions::Kind, in their order.
  enum class CardAction { ConfirmDone, ChooseDay, Book, AlreadyDone, CancelAppointment, NotDone, SkipCycle };
  Q_ENUM(CardAction)

  explicit Pile(QObject* parent = nullptr);

  // The full card: {listed, title, category, recipient, shared, note, noteAccessible,
  // callChip, lateSince, status, rhythm, target, targetLate, call, dragLabel}; lines
  // the card leaves out are empty texts.
  Q_INVOKABLE QVariantMap card(const QString& trackerId, bool dark) const;
  // The compact card's information line: {listed, category, colorKey, lead, callChip, trail}.
  Q_INVOKABLE QVariantMap compactLine(const QString& trackerId, bool full, bool dark) const;
  // The sequel line of the thing in the view; empty for none.
  QString sequel(const QString& trackerId, AppModelTypes::PanelView view, bool dark) const;

  // The action buttons, each {symbol, title, prominent, kind (a CardAction)}; none for
  // an unlisted id.
  Q_INVOKABLE QVariantList cardActions(const QString& trackerId, bool drags) const;
  // Runs a button's action on the thing; a kind that is no CardAction runs nothing.
  Q_INVOKABLE void runCardAction(const QString& trackerId, int kind) const;
  // The confirmed done: complete without day or time.
  Q_INVOKABLE void complete(const QString& trackerId) const;
  // The card's share and edit buttons: the thing selected, then (share) its share form.
  Q_INVOKABLE void share(const QString& trackerId) const;
  Q_INVOKABLE void edit(const QString& trackerId) const;

  // The done list of the model: its sections, each {key, title, isFirst, items}, each
  // item {id, trackerId, category, doneOn, next, presumed}.
  Q_INVOKABLE QVariantList doneSections(bool dark) const;
  // The chosen thing's done item as the pile shows it; empty for none.
  Q_INVOKABLE QString chosenDoneItem() const;
  // A done item of the list by its id: chosen (with its thing), or marked not done.
  Q_INVOKABLE void chooseDoneItem(const QString& doneId) const;
  Q_INVOKABLE void markNotDone(const QString& doneId) const;
};

}  // namespace sorrelby
