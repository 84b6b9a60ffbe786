#include "Sorrelby/views/pile/PileCardModel.h"

#include "Sorrelby/views/pile/Panel.h"
#include "Sorrelby/views/pile/Pile.h"

namespace sorrelby {
namespace {

// Sets `field` and tells of it, with `changed`, when `value` is another.
template <typename Value>
void update(PileCardModel& model, Value& field, const Value& value, void (PileCardModel::*signal)()) {
  if (field == value) return;
  field = value;
  emit(model.*signal)();
  emit model.changed();
}

}  // namespace

PileCardModel::PileCardModel(QObject* parent) : QObject(parent) {
  connect(&changes_, &ModelChanges::changed, this, &PileCardModel::changed);
  connect(this, &PileCardModel::changed, this, &PileCardModel::cardChanged);
  connect(&modeChanges_, &ModelChanges::changed, this, &PileCardModel::cardChanged);
}

void PileCardModel::setTrackerId(const QString& trackerId) {
  update(*this, trackerId_, trackerId, &PileCardModel::trackerIdChanged);
}
void PileCardModel::setDark(bool dark) { update(*this, dark_, dark, &PileCardModel::darkChanged); }
void PileCardModel::setDrags(bool drags) { update(*this, drags_, drags, &PileCardModel::dragsChanged); }
void PileCardModel::setView(UiState::PanelView view) { update(*this, view_, view, &PileCardModel::viewChanged); }
void PileCardModel::setDoneId(const QString& doneId) { update(*this, doneId_, doneId, &PileCardModel::doneIdChanged); }

QVariantMap PileCardModel::card() const { return Pile().card(trackerId_, dark_); }
QVariantMap PileCardModel::fullLine() const { return Pile().compactLine(trackerId_, true, dark_); }
QVariantMap PileCardModel::shortLine() const { return Pile().compactLine(trackerId_, false, dark_); }
QString PileCardModel::sequel() const {
  return Pile().sequel(trackerId_, static_cast<AppModelTypes::PanelView>(view_), dark_);
}
QVariantList PileCardModel::actions() const { return Pile().cardActions(trackerId_, drags_); }
QVariantMap PileCardModel::doneItem() const { return Panel().doneItem(doneId_, dark_); }

}  // namespace sorrelby
