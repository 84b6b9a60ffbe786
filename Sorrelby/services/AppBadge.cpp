#include "Sorrelby/services/AppBadge.h"

#include "Sorrelby/model/AppModel.h"
#include "platform/notifications/DockBadge.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

AppBadge::AppBadge(DockBadge& dock, MainExecutor& main, QObject* parent)
    : QObject(parent), dock_(dock), main_(main) {}

void AppBadge::start(AppModel& model) {
  if (started_) return;
  started_ = true;
  model_ = &model;
  connect(&model, &AppModel::listingChanged, this, [this] {
    if (AppModel* alive = model_.data()) rearm(*alive);
  });
  observe(model);
}

void AppBadge::update(AppModel& model) { dock_.setCount(model.listing().lists.actionable); }

void AppBadge::observe(AppModel& model) { update(model); }

void AppBadge::rearm(AppModel& /*model*/) {
  if (updatePending_) return;
  updatePending_ = true;
  main_.post([badge = QPointer<AppBadge>(this)] {
    AppBadge* alive = badge.data();
    if (alive == nullptr) return;
    alive->updatePending_ = false;
    if (AppModel* model = alive->model_.data()) alive->observe(*model);
  });
}

}  // namespace sorrelby
