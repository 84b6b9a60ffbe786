#pragma once
// What the pile's cards and done list ask of C++ (the QML singleton Pile): the full
// card's content, the compact card's information line, the sequel line of a view, the
// card's action buttons, and the done list's sections and rows, with the actions they
// run on the model. Things are named by tracker id and read from the model's listing;
// an id the listing does not hold reads as nothing. Styled lines come as rich text
// (their words escaped) in the colours of the appearance asked for.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class AppModel;
struct PileCardRow;
struct CompactLineRow;
struct DoneItemRow;

// A done item as the views read it.
DoneItemRow doneItemRow(AppModel& model, const AppModelTypes::DoneItem& item, bool dark);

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

  // The full card (a PileCardRow); lines the card leaves out are empty texts.
  Q_INVOKABLE sorrelby::PileCardRow card(const QString& trackerId, bool dark) const;
  // The compact card's information line (a CompactLineRow).
  Q_INVOKABLE sorrelby::CompactLineRow compactLine(const QString& trackerId, bool full, bool dark) const;
  // The sequel line of the thing in the view; empty for none.
  QString sequel(const QString& trackerId, AppModelTypes::PanelView view, bool dark) const;

  // The action buttons, each a CardActionRow; none for an unlisted id.
  Q_INVOKABLE QVariantList cardActions(const QString& trackerId, bool drags) const;
  // Runs a button's action on the thing; a kind that is no CardAction runs nothing.
  Q_INVOKABLE void runCardAction(const QString& trackerId, int kind) const;
  // The confirmed done: complete without day or time.
  Q_INVOKABLE void complete(const QString& trackerId) const;
  // The card's share and edit buttons: the thing selected, then (share) its share form.
  Q_INVOKABLE void share(const QString& trackerId) const;
  Q_INVOKABLE void edit(const QString& trackerId) const;

  // The done list of the model: its sections, each a DoneSectionRow.
  Q_INVOKABLE QVariantList doneSections(bool dark) const;
  // The chosen thing's done item as the pile shows it; empty for none.
  Q_INVOKABLE QString chosenDoneItem() const;
  // A done item of the list by its id: chosen (with its thing), or marked not done.
  Q_INVOKABLE void chooseDoneItem(const QString& doneId) const;
  Q_INVOKABLE void markNotDone(const QString& doneId) const;
};

// The full card of a thing.
struct PileCardRow {
  Q_GADGET
  // Whether the listing holds the thing; every other field is empty without it.
  Q_PROPERTY(bool listed MEMBER listed)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString category MEMBER category)
  // "For whom" and "shared with" lines.
  Q_PROPERTY(QString recipient MEMBER recipient)
  Q_PROPERTY(QString shared MEMBER shared)
  // The note, and the note as its accessible text reads it.
  Q_PROPERTY(QString note MEMBER note)
  Q_PROPERTY(QString noteAccessible MEMBER noteAccessible)
  Q_PROPERTY(bool callChip MEMBER callChip)
  // The day text the late chip counts from; "" for none.
  Q_PROPERTY(QString lateSince MEMBER lateSince)
  // The status, rhythm and call lines (rich text), and the target line (plain), late
  // or not.
  Q_PROPERTY(QString status MEMBER status)
  Q_PROPERTY(QString rhythm MEMBER rhythm)
  Q_PROPERTY(QString target MEMBER target)
  Q_PROPERTY(bool targetLate MEMBER targetLate)
  Q_PROPERTY(QString call MEMBER call)
  // The invitation to drag the card onto the agenda.
  Q_PROPERTY(QString dragLabel MEMBER dragLabel)

 public:
  bool listed = false;
  QString title;
  QString category;
  QString recipient;
  QString shared;
  QString note;
  QString noteAccessible;
  bool callChip = false;
  QString lateSince;
  QString status;
  QString rhythm;
  QString target;
  bool targetLate = false;
  QString call;
  QString dragLabel;

  bool operator==(const PileCardRow&) const = default;
};

// A compact card's information line: the lead, the call chip, the trail.
struct CompactLineRow {
  Q_GADGET
  // Whether the listing holds the thing; every other field is empty without it.
  Q_PROPERTY(bool listed MEMBER listed)
  // The thing's category and its palette key.
  Q_PROPERTY(QString category MEMBER category)
  Q_PROPERTY(QString colorKey MEMBER colorKey)
  // Rich text before and after the call chip.
  Q_PROPERTY(QString lead MEMBER lead)
  Q_PROPERTY(bool callChip MEMBER callChip)
  Q_PROPERTY(QString trail MEMBER trail)

 public:
  bool listed = false;
  QString category;
  QString colorKey;
  QString lead;
  bool callChip = false;
  QString trail;

  bool operator==(const CompactLineRow&) const = default;
};

// One action button of a card.
struct CardActionRow {
  Q_GADGET
  // The symbol before the title; "" for none.
  Q_PROPERTY(QString symbol MEMBER symbol)
  Q_PROPERTY(QString title MEMBER title)
  // Drawn prominent; otherwise bordered.
  Q_PROPERTY(bool prominent MEMBER prominent)
  Q_PROPERTY(sorrelby::Pile::CardAction kind MEMBER kind)

 public:
  QString symbol;
  QString title;
  bool prominent = false;
  Pile::CardAction kind = Pile::CardAction::ConfirmDone;

  bool operator==(const CardActionRow&) const = default;
};

// One done item of the done list.
struct DoneItemRow {
  Q_GADGET
  // The done id; "" for none.
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString trackerId MEMBER trackerId)
  Q_PROPERTY(QString category MEMBER category)
  // The day it was done, and on the thing's newest item what comes next (rich text).
  Q_PROPERTY(QString doneOn MEMBER doneOn)
  Q_PROPERTY(QString next MEMBER next)
  // Done by presumption, not by the user's word.
  Q_PROPERTY(bool presumed MEMBER presumed)

 public:
  QString id;
  QString trackerId;
  QString category;
  QString doneOn;
  QString next;
  bool presumed = false;

  bool operator==(const DoneItemRow&) const = default;
};

// One month of the done list.
struct DoneSectionRow {
  Q_GADGET
  // The month's key, as a number's text.
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(QString title MEMBER title)
  // The list's first section.
  Q_PROPERTY(bool isFirst MEMBER isFirst)
  // Its done items in order, each a DoneItemRow.
  Q_PROPERTY(QVariantList items READ itemList)

 public:
  QString key;
  QString title;
  bool isFirst = false;
  QList<DoneItemRow> items;

  QVariantList itemList() const;
  bool operator==(const DoneSectionRow&) const = default;
};

}  // namespace sorrelby
