#pragma once
// The news screen's decisions, made in QML as
// NewsScreen { model: AppModel; newsReader: NewsReader }; its shown list comes with it
// as `articles`.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/news/NewsArticlesModel.h"
#include "Sorrelby/news/NewsScreen.h"

namespace sorrelby {

struct NewsScreenType {
  Q_GADGET
  QML_FOREIGN(sorrelby::NewsScreen)
  QML_NAMED_ELEMENT(NewsScreen)
};

struct NewsArticlesModelType {
  Q_GADGET
  QML_FOREIGN(sorrelby::NewsArticlesModel)
  QML_NAMED_ELEMENT(NewsArticlesModel)
  QML_UNCREATABLE("The news screen makes its list.")
};

}  // namespace sorrelby
