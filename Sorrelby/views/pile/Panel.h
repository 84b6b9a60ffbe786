#pragma once
// What the pile panel asks of C++ (the QML singleton Panel): its tabs and their equal
// columns, its keys and the scroll that follows the model's changes, the elsewhere
// strip's words and attention sequence, the empty pile, and the drops onto it. The
// cards and the done list are the Pile singleton's.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "Sorrelby/model/UiState.h"
#include "Sorrelby/pile/PileListModel.h"
#include "Sorrelby/views/pile/Pile.h"

namespace sorrelby {

struct EmptyPileRow;
struct PanelReaction;
struct FlashFrame;

class Panel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // What a drop over the panel would do: nothing, or the drops of PanelDrop, in its order.
  enum class Drop { NoDrop, CancelAppointment, UnplanMoment, NotDone };
  Q_ENUM(Drop)
  // The keys the panel answers: PilePanel::Key's cases, in its order.
  enum class Key { Down, Up, Return, Space };
  Q_ENUM(Key)
  // The model's changes the list's scroll follows.
  enum class Change { ChosenThing, PanelView, ChosenDoneItem, FollowedChange };
  Q_ENUM(Change)

  explicit Panel(QObject* parent = nullptr);

  // The four tabs, each a PanelTabRow.
  Q_INVOKABLE QVariantList tabs() const;
  Q_INVOKABLE QString chosenHereText() const;
  // A press on the tab of a view (a UiState.PanelView); another number presses none.
  Q_INVOKABLE void pressTab(int view) const;
  // The current view's hint.
  Q_INVOKABLE QString hint() const;
  // Equal columns: {columnWidth, width, height, frames: [{x, y, width, height}]}, the
  // heights those of the subviews at the column width (columnWidth() first); a
  // proposed width below 0 proposes none.
  Q_INVOKABLE qreal columnWidth(const QVariantList& idealWidths, qreal proposedWidth, int columns, qreal spacing) const;
  Q_INVOKABLE QVariantMap equalColumns(const QVariantList& idealWidths, const QVariantList& heights, qreal proposedWidth,
                                       int columns, qreal spacing) const;

  // A key while the panel has the keyboard: handled.
  Q_INVOKABLE bool handleKey(Key key) const;
  // The scroll after a change.
  Q_INVOKABLE sorrelby::PanelReaction reaction(Change change) const;

  // The elsewhere strip: its text, its views (each an ElsewhereViewRow) in order; none
  // when it is not shown.
  Q_INVOKABLE QString elsewhereText() const;
  Q_INVOKABLE QVariantList elsewhereViews() const;
  // The attention sequence as keyframes, sampled by one animation.
  Q_INVOKABLE QVariantList flash(bool reducesMotion) const;
  Q_INVOKABLE QVariantList cancelledFlash(const QVariantList& keyframes, qreal time) const;
  Q_INVOKABLE qreal flashLength(const QVariantList& keyframes) const;
  // The strip at `time` from its state when the run began.
  Q_INVOKABLE sorrelby::FlashFrame flashFrame(const QVariantList& keyframes, qreal time, qreal startLit,
                                              qreal startHop) const;

  // The empty pile.
  Q_INVOKABLE sorrelby::EmptyPileRow emptyPile() const;

  // A drop over the panel: what it would do (a Drop), its title (empty for NoDrop), and
  // the drop itself (taken or not).
  Q_INVOKABLE int currentDrop() const;
  Q_INVOKABLE QString dropTitle(int drop) const;
  Q_INVOKABLE bool performDrop(bool hasText, const QString& text) const;

  // The done row of the panel's list by its done id (as Pile.doneSections gives its
  // items); an empty id for none.
  Q_INVOKABLE sorrelby::DoneItemRow doneItem(const QString& doneId, bool dark) const;
  // The panel's context menu: the add sheet.
  Q_INVOKABLE void newTracker() const;
};

// One tab of the pile.
struct PanelTabRow {
  Q_GADGET
  Q_PROPERTY(sorrelby::UiState::PanelView view MEMBER view)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString hint MEMBER hint)
  // The things to place, on the to-place tab; 0 on the others.
  Q_PROPERTY(qint64 count MEMBER count)
  Q_PROPERTY(bool isCurrent MEMBER isCurrent)
  // The tab of the view that holds the chosen thing, while the current view does not.
  Q_PROPERTY(bool holdsChosen MEMBER holdsChosen)

 public:
  UiState::PanelView view = UiState::ToPlace;
  QString title;
  QString hint;
  qint64 count = 0;
  bool isCurrent = false;
  bool holdsChosen = false;

  bool operator==(const PanelTabRow&) const = default;
};

// A view of the elsewhere strip: the pile's view that lists the chosen thing, and its
// title.
struct ElsewhereViewRow {
  Q_GADGET
  Q_PROPERTY(sorrelby::UiState::PanelView view MEMBER view)
  Q_PROPERTY(QString title MEMBER title)

 public:
  UiState::PanelView view = UiState::ToPlace;
  QString title;

  bool operator==(const ElsewhereViewRow&) const = default;
};

// The empty to-place view.
struct EmptyPileRow {
  Q_GADGET
  // No thing is listed at all.
  Q_PROPERTY(bool isNewBook MEMBER isNewBook)
  // The mascot picture and the most width it takes.
  Q_PROPERTY(QString illustration MEMBER illustration)
  Q_PROPERTY(qreal maxWidth MEMBER maxWidth)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString body MEMBER body)
  // The line about the sibling product, with its link (styled text).
  Q_PROPERTY(QString siblingLine MEMBER siblingLine)
  // The returning user's block follows.
  Q_PROPERTY(bool returning MEMBER returning)

 public:
  bool isNewBook = false;
  QString illustration;
  qreal maxWidth = 0;
  QString title;
  QString body;
  QString siblingLine;
  bool returning = false;

  bool operator==(const EmptyPileRow&) const = default;
};

// What the panel does after a change of the model.
struct PanelReaction {
  Q_GADGET
  // The row key the list scrolls to; "" for none.
  Q_PROPERTY(QString scrollTo MEMBER scrollTo)
  // The row goes to the list's top, rather than only into view.
  Q_PROPERTY(bool toTop MEMBER toTop)
  // The panel takes the keyboard.
  Q_PROPERTY(bool focuses MEMBER focuses)

 public:
  QString scrollTo;
  bool toTop = false;
  bool focuses = false;

  bool operator==(const PanelReaction&) const = default;
};

// The elsewhere strip at one moment of its attention sequence.
struct FlashFrame {
  Q_GADGET
  // The lighting, 0 to 1, and the hop in points (up is negative).
  Q_PROPERTY(qreal lit MEMBER lit)
  Q_PROPERTY(qreal hop MEMBER hop)

 public:
  qreal lit = 0;
  qreal hop = 0;

  bool operator==(const FlashFrame&) const = default;
};

// The pile's rows for QML (PileListModel), following the program's model.
class PileRows : public PileListModel {
  Q_OBJECT
  QML_NAMED_ELEMENT(PileListModel)

 public:
  explicit PileRows(QObject* parent = nullptr);
};

}  // namespace sorrelby
