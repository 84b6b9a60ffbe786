#pragma once
// What the pile shows of one of its things (the QML type PileCardModel): the full
// card, the compact card's two information lines, the sequel line in a view, the
// action buttons, and a done item of the done list. Each property follows the model
// (ModelChanges::panel) and the inputs, and the full card also the agenda mode (alone
// among them it reads whether the agenda is a time grid: a switch of mode leaves the
// other lines of every card as they were); a tracker id the listing does not hold reads
// as a row that is not listed, an empty text or no buttons. A row is worked out at its
// first read after a change and kept until the next: QML reads a row property again for
// each of its fields.

#include <QObject>
#include <QString>

#include <optional>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "Sorrelby/model/UiState.h"
#include "Sorrelby/views/common/ModelChanges.h"
#include "Sorrelby/views/pile/Pile.h"

namespace sorrelby {

class PileCardModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The thing shown, by tracker id.
  Q_PROPERTY(QString trackerId READ trackerId WRITE setTrackerId NOTIFY trackerIdChanged)
  // The appearance the styled lines are coloured for.
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
  // The buttons leave out choose a day, book and already done (a card on a time grid).
  Q_PROPERTY(bool drags READ drags WRITE setDrags NOTIFY dragsChanged)
  // The pile's view the sequel line is for (UiState::PanelView).
  Q_PROPERTY(sorrelby::UiState::PanelView view READ view WRITE setView NOTIFY viewChanged)
  // The done item shown by a done row, by its done id.
  Q_PROPERTY(QString doneId READ doneId WRITE setDoneId NOTIFY doneIdChanged)

  // The full card, as Pile::card gives it.
  Q_PROPERTY(sorrelby::PileCardRow card READ card NOTIFY cardChanged)
  // The compact card's information line, full and short, as Pile::compactLine gives it.
  Q_PROPERTY(sorrelby::CompactLineRow fullLine READ fullLine NOTIFY changed)
  Q_PROPERTY(sorrelby::CompactLineRow shortLine READ shortLine NOTIFY changed)
  // The sequel line in `view` (rich text); empty for none.
  Q_PROPERTY(QString sequel READ sequel NOTIFY changed)
  // The action buttons, each a CardActionRow.
  Q_PROPERTY(QVariantList actions READ actions NOTIFY changed)
  // The done item `doneId` as Pile::doneSections gives its items; an empty id for none.
  Q_PROPERTY(sorrelby::DoneItemRow doneItem READ doneItem NOTIFY changed)

 public:
  explicit PileCardModel(QObject* parent = nullptr);

  const QString& trackerId() const noexcept { return trackerId_; }
  void setTrackerId(const QString& trackerId);
  bool dark() const noexcept { return dark_; }
  void setDark(bool dark);
  bool drags() const noexcept { return drags_; }
  void setDrags(bool drags);
  UiState::PanelView view() const noexcept { return view_; }
  void setView(UiState::PanelView view);
  const QString& doneId() const noexcept { return doneId_; }
  void setDoneId(const QString& doneId);

  const PileCardRow& card() const;
  const CompactLineRow& fullLine() const;
  const CompactLineRow& shortLine() const;
  QString sequel() const;
  QVariantList actions() const;
  const DoneItemRow& doneItem() const;

 signals:
  void trackerIdChanged();
  void darkChanged();
  void dragsChanged();
  void viewChanged();
  void doneIdChanged();
  // Any property may have changed; cardChanged follows it.
  void changed();
  void cardChanged();

 private:
  // Sets `field` and tells of it, with `changed`, when `value` is another.
  template <typename Value>
  void update(Value& field, const Value& value, void (PileCardModel::*signal)());
  void forgetRows();

  ModelChanges changes_{ModelChanges::panel()};
  ModelChanges modeChanges_{ModelChanges::agendaMode()};
  QString trackerId_;
  bool dark_ = false;
  bool drags_ = false;
  UiState::PanelView view_ = UiState::ToPlace;
  QString doneId_;
  mutable std::optional<PileCardRow> card_;
  mutable std::optional<CompactLineRow> fullLine_;
  mutable std::optional<CompactLineRow> shortLine_;
  mutable std::optional<DoneItemRow> doneItem_;
};

}  // namespace sorrelby
