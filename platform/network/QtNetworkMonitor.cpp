#include "platform/network/QtNetworkMonitor.h"

#include <QMetaObject>
#include <QNetworkInformation>
#include <QObject>

namespace sorrelby {

namespace {

bool isUp(QNetworkInformation::Reachability reachability) {
  return reachability != QNetworkInformation::Reachability::Disconnected;
}

bool isUpNow() {
  const auto* information = QNetworkInformation::instance();
  return information == nullptr || isUp(information->reachability());
}

}  // namespace

QtNetworkMonitor::QtNetworkMonitor() : context_(std::make_unique<QObject>()) {}

QtNetworkMonitor::~QtNetworkMonitor() = default;

void QtNetworkMonitor::start(std::function<void(bool satisfied)> handler) {
  handler_ = std::move(handler);
  if (!QNetworkInformation::loadDefaultBackend()) {
    QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
  }
  if (auto* information = QNetworkInformation::instance()) {
    QObject::connect(information, &QNetworkInformation::reachabilityChanged, context_.get(),
                     [this](QNetworkInformation::Reachability reachability) { handler_(isUp(reachability)); });
  }
  QMetaObject::invokeMethod(
      context_.get(), [this] { handler_(isUpNow()); }, Qt::QueuedConnection);
}

std::optional<std::string> QtNetworkMonitor::backendName() const {
  const auto* information = QNetworkInformation::instance();
  if (information == nullptr) return std::nullopt;
  return information->backendName().toStdString();
}

}  // namespace sorrelby
