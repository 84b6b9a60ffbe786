#pragma once
// The article sheet's model for QML, made for an article of the run's model.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/news/ArticleSheetModel.h"

namespace sorrelby {

// The things made from an article, as QML reads them.
struct ArticleTrackedRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ArticleTrackedRow)
  QML_VALUE_TYPE(articleTrackedRow)
};

struct ArticleSheetModelType {
  Q_GADGET
  QML_FOREIGN(sorrelby::ArticleSheetModel)
  QML_NAMED_ELEMENT(ArticleSheetModel)
  QML_UNCREATABLE("An ArticleSheetModel is made by ArticleSheets.")
};

class ArticleSheets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // The model of the article with this id in the content, owned by the caller's
  // JavaScript; null when the content has no such article.
  Q_INVOKABLE sorrelby::ArticleSheetModel* make(const QString& articleId) const;
};

}  // namespace sorrelby
