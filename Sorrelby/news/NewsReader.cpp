#include "Sorrelby/news/NewsReader.h"

#include "Sorrelby/common/QtText.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/Publication.h"

namespace sorrelby {

NewsReader::NewsReader(AppModel& model, QObject* parent) : QObject(parent), model_(&model) {
  model.setArticleOpen(false);
}

void NewsReader::setOpenedArticleId(std::optional<std::string> id) {
  if (!Publication::store(openedArticleId_, std::move(id))) return;
  if (model_) model_->setArticleOpen(openedArticleId_.has_value());
  emit openedArticleIdChanged();
}

QString NewsReader::openedArticleIdText() const { return openedArticleId_ ? qt(*openedArticleId_) : QString(); }

void NewsReader::setOpenedArticleIdText(const QString& id) {
  setOpenedArticleId(id.isEmpty() ? std::nullopt : std::optional<std::string>(id.toStdString()));
}

}  // namespace sorrelby
