#include "Sorrelby/views/pile/PanelModel.h"

#include "Sorrelby/views/pile/Panel.h"
#include "Sorrelby/views/pile/Pile.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

PanelModel::PanelModel(QObject* parent) : QObject(parent) {
  // The kept empty pile goes first, before anything that reads it hears of the change.
  connect(this, &PanelModel::changed, this, [this] { emptyPile_.reset(); });
  connect(&changes_, &ModelChanges::changed, this, &PanelModel::changed);
}

void PanelModel::setDark(bool dark) {
  if (dark_ == dark) return;
  dark_ = dark;
  emptyPile_.reset();
  emit darkChanged();
  emit changed();
}

QVariantList PanelModel::tabs() const { return Panel().tabs(); }
QString PanelModel::chosenHereText() const { return Panel().chosenHereText(); }
QString PanelModel::hint() const { return Panel().hint(); }
QString PanelModel::elsewhereText() const { return Panel().elsewhereText(); }
QVariantList PanelModel::elsewhereViews() const { return Panel().elsewhereViews(); }
const EmptyPileRow& PanelModel::emptyPile() const {
  if (!emptyPile_) emptyPile_ = Panel().emptyPile();
  return *emptyPile_;
}
QVariantList PanelModel::doneSections() const { return Pile().doneSections(dark_); }
QString PanelModel::chosenDoneItem() const { return Pile().chosenDoneItem(); }

bool PanelModel::offersBackup() const {
  AppModel* shared = sharedAppModel();
  return shared && shared->shouldOfferBackup();
}

}  // namespace sorrelby
