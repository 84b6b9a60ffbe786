#include "Sorrelby/shell/SidebarState.h"

#include <algorithm>
#include <limits>

#include "core/news/NewsRules.h"

namespace sorrelby {
namespace {

int clampedCount(std::int64_t count) {
  return static_cast<int>(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max()));
}

}  // namespace

SidebarState::SidebarState(AppModel& model, Articles articles, QObject* parent)
    : QObject(parent), model_(&model), articles_(std::move(articles)) {
  connect(&model, &AppModel::listingChanged, this, &SidebarState::recount);
  connect(&model, &AppModel::stateChanged, this, &SidebarState::recount);
  recount();
}

void SidebarState::recount() {
  if (!model_) return;
  const int todo = clampedCount(model_->listing().lists.actionable);
  int news = 0;
  if (articles_) {
    const std::optional<std::string> read = model_->newsReadText();
    news = clampedCount(NewsRules::unreadCount(articles_(), read ? std::optional<std::string_view>(*read) : std::nullopt));
  }
  if (todo == todoCount_ && news == newsUnread_) return;
  todoCount_ = todo;
  newsUnread_ = news;
  emit countsChanged();
}

}  // namespace sorrelby
