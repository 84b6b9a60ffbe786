#pragma once
// What the pile panel shows around its rows (the QML type PanelModel): its tabs and
// hint, the elsewhere strip, the empty pile, the done list and the backup offer. Each
// property follows the model (ModelChanges::panel) and the appearance asked for; the
// empty pile is worked out at its first read after a change and kept until the next.

#include <QObject>
#include <QString>

#include <optional>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "Sorrelby/views/common/ModelChanges.h"
#include "Sorrelby/views/pile/Panel.h"

namespace sorrelby {

class PanelModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The appearance the done list's styled lines are coloured for.
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

  // The four tabs, each a PanelTabRow.
  Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
  // What the tab holding the chosen thing says of it.
  Q_PROPERTY(QString chosenHereText READ chosenHereText NOTIFY changed)
  // The current view's hint.
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  // The elsewhere strip: its text and its views (each an ElsewhereViewRow); none when
  // it is not shown.
  Q_PROPERTY(QString elsewhereText READ elsewhereText NOTIFY changed)
  Q_PROPERTY(QVariantList elsewhereViews READ elsewhereViews NOTIFY changed)
  // The empty pile.
  Q_PROPERTY(sorrelby::EmptyPileRow emptyPile READ emptyPile NOTIFY changed)
  // The done list's sections, each a DoneSectionRow.
  Q_PROPERTY(QVariantList doneSections READ doneSections NOTIFY changed)
  // The chosen thing's done item as the pile shows it; empty for none.
  Q_PROPERTY(QString chosenDoneItem READ chosenDoneItem NOTIFY changed)
  // The panel's foot offers to set up the backup.
  Q_PROPERTY(bool offersBackup READ offersBackup NOTIFY changed)

 public:
  explicit PanelModel(QObject* parent = nullptr);

  bool dark() const noexcept { return dark_; }
  void setDark(bool dark);

  QVariantList tabs() const;
  QString chosenHereText() const;
  QString hint() const;
  QString elsewhereText() const;
  QVariantList elsewhereViews() const;
  const EmptyPileRow& emptyPile() const;
  QVariantList doneSections() const;
  QString chosenDoneItem() const;
  bool offersBackup() const;

 signals:
  void darkChanged();
  void changed();

 private:
  ModelChanges changes_{ModelChanges::panel()};
  bool dark_ = false;
  mutable std::optional<EmptyPileRow> emptyPile_;
};

}  // namespace sorrelby
