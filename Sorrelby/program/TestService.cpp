#include "Sorrelby/program/TestService.h"

#include <QFile>
#include <QUrl>

#include <stdexcept>

namespace sorrelby {
namespace {

const QString addressPrefix = QStringLiteral("--test-service=");
const QString certificatePrefix = QStringLiteral("--test-service-certificate=");

std::optional<QString> valueOf(const QStringList& arguments, const QString& prefix) {
  std::optional<QString> value;
  for (const QString& argument : arguments) {
    if (argument.startsWith(prefix)) value = argument.mid(prefix.size());
  }
  return value;
}

}  // namespace

std::optional<TestService> TestService::from(const QStringList& arguments) {
  const auto address = valueOf(arguments, addressPrefix);
  if (!address) return std::nullopt;
  const QUrl url(QStringLiteral("https://") + *address);
  const QString host = url.host();
  const bool loopback = host == QStringLiteral("127.0.0.1") || host == QStringLiteral("::1") ||
                        host == QStringLiteral("localhost");
  if (!url.isValid() || !loopback || url.port() <= 0 || !url.path().isEmpty() || url.hasQuery() ||
      !url.userInfo().isEmpty()) {
    throw std::invalid_argument("the test service \"" + address->toStdString() +
                                "\" is no loopback host and port");
  }
  TestService service{.apiHost = address->toStdString(), .certificatePEM = std::nullopt};
  if (const auto certificate = valueOf(arguments, certificatePrefix)) {
    QFile file(*certificate);
    if (!file.open(QIODevice::ReadOnly)) {
      throw std::invalid_argument("the test service's certificate " + certificate->toStdString() +
                                  " cannot be read");
    }
    service.certificatePEM = file.readAll().toStdString();
  }
  return service;
}

bool TestService::isArgument(const QString& argument) {
  return argument.startsWith(addressPrefix) || argument.startsWith(certificatePrefix);
}

}  // namespace sorrelby
