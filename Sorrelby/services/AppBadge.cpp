#include "Sorrelby/services/AppBadge.h"

#include <QPointer>

#include "platform/notifications/DockBadge.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

AppBadge::AppBadge(DockBadge& dock, MainExecutor& main, QObject* parent)
    : QObject(parent), dock_(dock), main_(main) {}

void AppBadge::start(Count count) {
  if (started_) return;
  started_ = true;
  count_ = std::move(count);
  update();
}

void AppBadge::update() { dock_.setCount(count_()); }

void AppBadge::listingChanged() {
  if (!started_ || updatePending_) return;
  updatePending_ = true;
  main_.post([badge = QPointer<AppBadge>(this)] {
    AppBadge* alive = badge.data();
    if (alive == nullptr) return;
    alive->updatePending_ = false;
    alive->update();
  });
}

}  // namespace sorrelby
