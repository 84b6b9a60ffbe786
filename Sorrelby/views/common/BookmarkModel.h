#pragma once
// Whether a thing is bookmarked (the QML type BookmarkModel), following the listing.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Sorrelby/views/common/ModelChanges.h"

namespace sorrelby {

class BookmarkModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The thing, by tracker id.
  Q_PROPERTY(QString trackerId READ trackerId WRITE setTrackerId NOTIFY trackerIdChanged)
  // The listing holds the thing and it is bookmarked.
  Q_PROPERTY(bool bookmarked READ bookmarked NOTIFY bookmarkedChanged)

 public:
  explicit BookmarkModel(QObject* parent = nullptr);

  const QString& trackerId() const noexcept { return trackerId_; }
  void setTrackerId(const QString& trackerId);
  bool bookmarked() const;

 signals:
  void trackerIdChanged();
  void bookmarkedChanged();

 private:
  ModelChanges changes_{ModelChanges::listing()};
  QString trackerId_;
};

}  // namespace sorrelby
