#include "Sorrelby/views/news/ArticleSheets.h"

#include <QJSEngine>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/shell/SheetChoice.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

ArticleSheetModel* ArticleSheets::make(const QString& articleId) const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  AppServices* services = sharedServices();
  if (model == nullptr || services == nullptr) return nullptr;
  const Article* article = SheetChoice::findArticle(model->content().news, articleId.toStdString());
  if (article == nullptr) return nullptr;
  auto* made = new ArticleSheetModel(*model, services->clock(), *article);
  QJSEngine::setObjectOwnership(made, QJSEngine::JavaScriptOwnership);
  return made;
}

}  // namespace sorrelby
