#pragma once
// An HTTPS server on 127.0.0.1, on a port the system picks, answering every
// request with one handler on its own threads. It presents a TestCertificate and
// stops, waiting for its threads, when destroyed.

#include <functional>
#include <memory>
#include <string>

#include "core/cloud/HttpTransport.h"
#include "tests/support/TestCertificate.h"

namespace sorrelby::testing {

struct ReceivedRequest {
  std::string method;
  std::string target;  // the request line's target, exactly as it came
  HttpHeaders headers;  // every field received, ordered by name
  std::string body;
};

class LocalHttpsServer {
 public:
  using Handler = std::function<HttpResponse(const ReceivedRequest&)>;

  LocalHttpsServer(const TestCertificate& certificate, Handler handler);
  ~LocalHttpsServer();
  LocalHttpsServer(const LocalHttpsServer&) = delete;
  LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

  int port() const;
  // "https://127.0.0.1:" + the port.
  std::string baseURL() const;

 private:
  struct Running;
  std::unique_ptr<Running> running_;
};

}  // namespace sorrelby::testing
