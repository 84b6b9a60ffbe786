#include "Sorrelby/views/detail/ItemDetailModel.h"

#include "Sorrelby/detail/ItemDetail.h"
#include "Sorrelby/views/detail/DetailSheetTypes.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

ItemDetailModel::ItemDetailModel(QObject* parent) : QObject(parent), sheet_(sharedDetailSheet()) {
  connect(&changes_, &ModelChanges::changed, this, &ItemDetailModel::changed);
  if (sheet_) connect(sheet_, &DetailSheet::questionChanged, this, &ItemDetailModel::changed);
}

void ItemDetailModel::setTrackerId(const QString& trackerId) {
  if (trackerId_ == trackerId) return;
  trackerId_ = trackerId;
  emit trackerIdChanged();
  emit changed();
}

void ItemDetailModel::setIsCompact(bool isCompact) {
  if (isCompact_ == isCompact) return;
  isCompact_ = isCompact;
  emit isCompactChanged();
  emit changed();
}

ItemDetailLayout ItemDetailModel::layout() const {
  AppModel* model = sharedAppModel();
  const auto layout = model && sheet_ ? ItemDetail::content(*model, *sheet_, trackerId_.toStdString(), isCompact_)
                                      : std::nullopt;
  using Form = ItemDetail::Content;
  static_assert(int(Editor) == int(Form::editor) && int(Book) == int(Form::book) &&
                int(ChooseDay) == int(Form::chooseDay) && int(AlreadyDone) == int(Form::alreadyDone) &&
                int(PresumedDone) == int(Form::presumedDone) && int(Share) == int(Form::share));
  if (!layout) return {};
  ItemDetailLayout shown;
  shown.kind = static_cast<Content>(layout->content);
  shown.width = layout->width;
  shown.margin = layout->margin;
  return shown;
}

QString ItemDetailModel::forWhom() const {
  AppModel* model = sharedAppModel();
  const auto entry = model ? model->entry(trackerId_.toStdString()) : std::nullopt;
  if (!entry) return {};
  return QString::fromStdString(ItemDetail::forWhomLine(*model, entry->tracker).value_or(""));
}

}  // namespace sorrelby
