#include "platform/time/QtMainExecutor.h"

#include <QMetaObject>
#include <QObject>

namespace sorrelby {

QtMainExecutor::QtMainExecutor() : context_(std::make_unique<QObject>()) {}

QtMainExecutor::~QtMainExecutor() = default;

void QtMainExecutor::post(std::function<void()> work) {
  QMetaObject::invokeMethod(context_.get(), std::move(work), Qt::QueuedConnection);
}

}  // namespace sorrelby
