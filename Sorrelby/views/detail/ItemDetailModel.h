#pragma once
// What a thing's detail sheet shows of it (the QML type ItemDetailModel): the content
// it holds and its header's for-whom line, following the listing and the question the
// detail sheet (the DetailSheet singleton, as provided when this is made) asks of it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Sorrelby/views/common/ModelChanges.h"

namespace sorrelby {

class DetailSheet;
struct ItemDetailLayout;

class ItemDetailModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The thing, by tracker id.
  Q_PROPERTY(QString trackerId READ trackerId WRITE setTrackerId NOTIFY trackerIdChanged)
  // The sheet is laid out for the window's compact layout.
  Q_PROPERTY(bool isCompact READ isCompact WRITE setIsCompact NOTIFY isCompactChanged)
  // The content and its size (ItemDetailLayout, below).
  Q_PROPERTY(sorrelby::ItemDetailLayout layout READ layout NOTIFY changed)
  // The for-whom line; empty for the user alone.
  Q_PROPERTY(QString forWhom READ forWhom NOTIFY changed)

 public:
  // What the sheet holds: the editor, a question's form, or nothing (a thing not listed).
  enum Content { Editor, Book, ChooseDay, AlreadyDone, PresumedDone, Share, NoContent };
  Q_ENUM(Content)

  explicit ItemDetailModel(QObject* parent = nullptr);

  const QString& trackerId() const noexcept { return trackerId_; }
  void setTrackerId(const QString& trackerId);
  bool isCompact() const noexcept { return isCompact_; }
  void setIsCompact(bool isCompact);

  ItemDetailLayout layout() const;
  QString forWhom() const;

 signals:
  void trackerIdChanged();
  void isCompactChanged();
  void changed();

 private:
  ModelChanges changes_{ModelChanges::listing(), ModelChanges::Timing::atOnce};
  QPointer<DetailSheet> sheet_;
  QString trackerId_;
  bool isCompact_ = false;
};

// What the sheet holds and how wide it lays it out.
struct ItemDetailLayout {
  Q_GADGET
  QML_VALUE_TYPE(itemDetailLayout)
  Q_PROPERTY(sorrelby::ItemDetailModel::Content kind MEMBER kind)
  // The content's width and the margin around it, in points.
  Q_PROPERTY(double width MEMBER width)
  Q_PROPERTY(double margin MEMBER margin)

 public:
  ItemDetailModel::Content kind = ItemDetailModel::NoContent;
  double width = 0;
  double margin = 0;

  bool operator==(const ItemDetailLayout&) const = default;
};

}  // namespace sorrelby
