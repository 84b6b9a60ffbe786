#pragma once
// The shell's helpers for QML: the sync notice banner's state as the singleton
// SyncNotices (the object the program or a test gave with provide(), null otherwise,
// its owner's), and the search texts as the singleton SearchTexts.

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include "Sorrelby/shell/SyncNoticeBannerState.h"

class QJSEngine;
class QQmlEngine;

namespace sorrelby {

struct SyncNoticesSingleton {
  Q_GADGET
  QML_FOREIGN(sorrelby::SyncNoticeBannerState)
  QML_NAMED_ELEMENT(SyncNotices)
  QML_SINGLETON

 public:
  static SyncNoticeBannerState* create(QQmlEngine* engine, QJSEngine* js);
  static void provide(SyncNoticeBannerState* state);
};

class SearchTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit SearchTexts(QObject* parent = nullptr) : QObject(parent) {}

  // The description of a search that found nothing.
  Q_INVOKABLE QString noResult(const QString& search) const;
};

}  // namespace sorrelby
