#include "platform/activity/AppActivity.h"

namespace sorrelby {

AppActivity::AppActivity(QObject* parent) : QObject(parent) {}

void AppActivity::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active) Q_EMIT activated();
}

ApplicationStateActivity::ApplicationStateActivity(QObject* parent) : AppActivity(parent) {}

void ApplicationStateActivity::setState(Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); }

}  // namespace sorrelby
