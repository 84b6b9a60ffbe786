#include "platform/http/ServiceTransport.h"

#include <QHostAddress>
#include <QString>
#include <QUrl>

#include <utility>

namespace sorrelby {

ServiceTransport::ServiceTransport(std::shared_ptr<HttpTransport> secure, std::shared_ptr<HttpTransport> loopbackHttp)
    : secure_(std::move(secure)), loopbackHttp_(std::move(loopbackHttp)) {}

bool ServiceTransport::isLoopbackHttp(std::string_view url) {
  if (!url.starts_with("http://")) return false;
  const QUrl address(QString::fromUtf8(url.data(), qsizetype(url.size())), QUrl::StrictMode);
  if (!address.isValid() || address.scheme() != QStringLiteral("http") || !address.userInfo().isEmpty()) return false;
  const QString host = address.host();
  const QHostAddress literal(host);
  if (literal.isNull() || !literal.isLoopback()) return false;
  // The text curl reads must be the literal that was checked: no "127.1" or
  // "0x7f.0.0.1" that QUrl reads one way and a resolver another.
  const std::string_view afterScheme = url.substr(std::string_view("http://").size());
  const QString written = literal.protocol() == QAbstractSocket::IPv6Protocol
                              ? QStringLiteral("[") + literal.toString() + QStringLiteral("]")
                              : literal.toString();
  return afterScheme.starts_with(written.toStdString()) &&
         (afterScheme.size() == std::size_t(written.size()) ||
          std::string_view(":/").find(afterScheme[std::size_t(written.size())]) != std::string_view::npos);
}

HttpResponse ServiceTransport::send(const HttpRequest& request, std::stop_token stop) {
  if (request.url.starts_with("http://")) {
    if (!isLoopbackHttp(request.url)) throw TransportFailure("plain http only goes to this computer");
    return loopbackHttp_->send(request, std::move(stop));
  }
  return secure_->send(request, std::move(stop));
}

}  // namespace sorrelby
