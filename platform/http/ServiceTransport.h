#pragma once
// The transport of the requests to the backup service and its kin: https through the
// program's secure transport, and plain http only to a loopback address literal of
// this computer (127.0.0.0/8 or [::1], written in its canonical form, the way the
// settings rebuild a service address) through a second transport that allows it.
// Plain http anywhere else never leaves: it fails as a TransportFailure.

#include <memory>
#include <string_view>

#include "core/cloud/HttpTransport.h"

namespace sorrelby {

class ServiceTransport final : public HttpTransport {
 public:
  ServiceTransport(std::shared_ptr<HttpTransport> secure, std::shared_ptr<HttpTransport> loopbackHttp);

  HttpResponse send(const HttpRequest& request, std::stop_token stop) override;

  // Whether `url` is plain http to a canonical loopback literal.
  static bool isLoopbackHttp(std::string_view url);

 private:
  std::shared_ptr<HttpTransport> secure_;
  std::shared_ptr<HttpTransport> loopbackHttp_;
};

}  // namespace sorrelby
