#pragma once
// Where the news reader stands: the article open in its sheet. Made with the model by
// the program (and by tests), it tells the model at every change whether an article is
// open (AppModel::setArticleOpen), the one answer of it that the model's open-sheet rule
// reads; the article itself is known only here. Nothing here is stored. The setter
// follows the model's rule (Publication.h): an equal value is stored without a signal.
// Main thread.

#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>

namespace sorrelby {

class AppModel;

class NewsReader : public QObject {
  Q_OBJECT
  // The news article open in its sheet; empty for none.
  Q_PROPERTY(QString openedArticleId READ openedArticleIdText WRITE setOpenedArticleIdText NOTIFY
                 openedArticleIdChanged)

 public:
  // Tells the model for as long as both live.
  explicit NewsReader(AppModel& model, QObject* parent = nullptr);

  const std::optional<std::string>& openedArticleId() const noexcept { return openedArticleId_; }
  void setOpenedArticleId(std::optional<std::string> id);

  // Empty stands for none.
  QString openedArticleIdText() const;
  void setOpenedArticleIdText(const QString& id);

 signals:
  void openedArticleIdChanged();

 private:
  QPointer<AppModel> model_;
  std::optional<std::string> openedArticleId_;
};

}  // namespace sorrelby
