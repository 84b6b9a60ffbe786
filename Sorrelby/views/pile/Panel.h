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

#include "Sorrelby/pile/PileListModel.h"

namespace sorrelby {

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

  // The four tabs, each {view (a UiState.PanelView), title, hint, count, isCurrent,
  // holdsChosen}.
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
  // The scroll after a change: {scrollTo, toTop, focuses}, scrollTo empty for none.
  Q_INVOKABLE QVariantMap reaction(Change change) const;

  // The elsewhere strip: its text, its views ({view (a UiState.PanelView), title}) in
  // order; none when it is not shown.
  Q_INVOKABLE QString elsewhereText() const;
  Q_INVOKABLE QVariantList elsewhereViews() const;
  // The attention sequence as keyframes, sampled by one animation.
  Q_INVOKABLE QVariantList flash(bool reducesMotion) const;
  Q_INVOKABLE QVariantList cancelledFlash(const QVariantList& keyframes, qreal time) const;
  Q_INVOKABLE qreal flashLength(const QVariantList& keyframes) const;
  // {lit, hop} at `time` from the strip's state when the run began.
  Q_INVOKABLE QVariantMap flashFrame(const QVariantList& keyframes, qreal time, qreal startLit, qreal startHop) const;

  // The empty pile: {isNewBook, illustration, maxWidth, title, body, siblingLine, returning}.
  Q_INVOKABLE QVariantMap emptyPile() const;

  // A drop over the panel: what it would do (a Drop), its title (empty for NoDrop), and
  // the drop itself (taken or not).
  Q_INVOKABLE int currentDrop() const;
  Q_INVOKABLE QString dropTitle(int drop) const;
  Q_INVOKABLE bool performDrop(bool hasText, const QString& text) const;

  // The done row of the panel's list by its done id (as Pile.doneSections gives its items).
  Q_INVOKABLE QVariantMap doneItem(const QString& doneId, bool dark) const;
  // The panel's context menu: the add sheet.
  Q_INVOKABLE void newTracker() const;
};

// The pile's rows for QML (PileListModel), following the program's model.
class PileRows : public PileListModel {
  Q_OBJECT
  QML_NAMED_ELEMENT(PileListModel)

 public:
  explicit PileRows(QObject* parent = nullptr);
};

}  // namespace sorrelby
