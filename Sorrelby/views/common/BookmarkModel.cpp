#include "Sorrelby/views/common/BookmarkModel.h"

#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

BookmarkModel::BookmarkModel(QObject* parent) : QObject(parent) {
  connect(&changes_, &ModelChanges::changed, this, &BookmarkModel::bookmarkedChanged);
}

void BookmarkModel::setTrackerId(const QString& trackerId) {
  if (trackerId_ == trackerId) return;
  trackerId_ = trackerId;
  emit trackerIdChanged();
  emit bookmarkedChanged();
}

bool BookmarkModel::bookmarked() const {
  const auto listed = sharedEntry(trackerId_);
  return listed && listed->cycle.bookmarked;
}

}  // namespace sorrelby
