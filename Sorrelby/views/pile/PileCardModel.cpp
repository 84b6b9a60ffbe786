#include "Sorrelby/views/pile/PileCardModel.h"

#include "Sorrelby/views/pile/Panel.h"

namespace sorrelby {

PileCardModel::PileCardModel(QObject* parent) : QObject(parent) {
  // The kept rows go first, before anything that reads them hears of the change.
  connect(this, &PileCardModel::changed, this, &PileCardModel::forgetRows);
  connect(this, &PileCardModel::cardChanged, this, [this] { card_.reset(); });
  connect(&changes_, &ModelChanges::changed, this, &PileCardModel::changed);
  connect(this, &PileCardModel::changed, this, &PileCardModel::cardChanged);
  connect(&modeChanges_, &ModelChanges::changed, this, &PileCardModel::cardChanged);
}

template <typename Value>
void PileCardModel::update(Value& field, const Value& value, void (PileCardModel::*signal)()) {
  if (field == value) return;
  field = value;
  forgetRows();
  card_.reset();
  emit(this->*signal)();
  emit changed();
}

void PileCardModel::forgetRows() {
  fullLine_.reset();
  shortLine_.reset();
  doneItem_.reset();
}

void PileCardModel::setTrackerId(const QString& trackerId) {
  update(trackerId_, trackerId, &PileCardModel::trackerIdChanged);
}
void PileCardModel::setDark(bool dark) { update(dark_, dark, &PileCardModel::darkChanged); }
void PileCardModel::setDrags(bool drags) { update(drags_, drags, &PileCardModel::dragsChanged); }
void PileCardModel::setView(UiState::PanelView view) { update(view_, view, &PileCardModel::viewChanged); }
void PileCardModel::setDoneId(const QString& doneId) { update(doneId_, doneId, &PileCardModel::doneIdChanged); }

const PileCardRow& PileCardModel::card() const {
  if (!card_) card_ = Pile().card(trackerId_, dark_);
  return *card_;
}
const CompactLineRow& PileCardModel::fullLine() const {
  if (!fullLine_) fullLine_ = Pile().compactLine(trackerId_, true, dark_);
  return *fullLine_;
}
const CompactLineRow& PileCardModel::shortLine() const {
  if (!shortLine_) shortLine_ = Pile().compactLine(trackerId_, false, dark_);
  return *shortLine_;
}
QString PileCardModel::sequel() const {
  return Pile().sequel(trackerId_, static_cast<AppModelTypes::PanelView>(view_), dark_);
}
QVariantList PileCardModel::actions() const { return Pile().cardActions(trackerId_, drags_); }
const DoneItemRow& PileCardModel::doneItem() const {
  if (!doneItem_) doneItem_ = Panel().doneItem(doneId_, dark_);
  return *doneItem_;
}

}  // namespace sorrelby
