#pragma once
// What the sidebar's rows count: the things to act on of the to-do list (the listing's
// actionable count) and the unread news articles (the articles the "news.read" setting
// does not hold). Recounted when the model's listing or state changes; countsChanged is
// told once per change of either count, never when both stay. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/resources/Article.h"

namespace sorrelby {

class SidebarState final : public QObject {
  Q_OBJECT
  // The to-do row's badge; 0 shows none.
  Q_PROPERTY(int todoCount READ todoCount NOTIFY countsChanged)
  // The news row's badge; 0 shows none.
  Q_PROPERTY(int newsUnread READ newsUnread NOTIFY countsChanged)

 public:
  // The articles the news screen shows, read at each recount.
  using Articles = std::function<std::vector<Article>()>;

  // Over `model`, which outlives it. Without `articles` there is no news to count.
  explicit SidebarState(AppModel& model, Articles articles = {}, QObject* parent = nullptr);

  int todoCount() const noexcept { return todoCount_; }
  int newsUnread() const noexcept { return newsUnread_; }

 signals:
  void countsChanged();

 private:
  void recount();

  QPointer<AppModel> model_;
  Articles articles_;
  int todoCount_ = 0;
  int newsUnread_ = 0;
};

}  // namespace sorrelby
