#include "Sorrelby/program/TestService.h"

#include <QFile>
#include <QHostAddress>
#include <QUrl>

#include <stdexcept>
#include <string>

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
  const auto refuse = [&] {
    return std::invalid_argument("the test service \"" + address->toStdString() + "\" is no loopback host and port");
  };
  const QUrl url(QStringLiteral("https://") + *address, QUrl::StrictMode);
  if (!url.isValid() || url.port() <= 0 || !url.path().isEmpty() || url.hasQuery() || url.hasFragment() ||
      !url.userInfo().isEmpty()) {
    throw refuse();
  }
  // The address handed on is rebuilt from what was read, never the text itself: QUrl
  // reads shortened and odd forms ("127.1", "0x7f.1") as a loopback address that a
  // resolver given the raw text would look up by name.
  const QString host = url.host();
  std::string literal;
  if (host == QStringLiteral("localhost")) {
    literal = "localhost";  // answered by curl itself, never by a name server
  } else {
    const QHostAddress parsed(host);
    if (parsed.isNull() || !parsed.isLoopback()) throw refuse();
    literal = parsed.protocol() == QAbstractSocket::IPv6Protocol ? "[" + parsed.toString().toStdString() + "]"
                                                                 : parsed.toString().toStdString();
  }
  TestService service{.apiHost = literal + ":" + std::to_string(url.port()), .certificatePEM = std::nullopt};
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
