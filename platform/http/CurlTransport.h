#pragma once
// The HTTPS transport over libcurl: one easy handle per call, TLS verification
// always on, https only (unless a caller allows plain http to loopback), no
// redirect followed, no header of curl's own, the path sent exactly as built. An
// exchange fails after a time without progress and after a longest time in all;
// a stop token ends it at once.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "core/cloud/HttpTransport.h"

namespace sorrelby {

class CurlTransport : public HttpTransport {
 public:
  struct Settings {
    // The longest time an exchange may go without progress; a request's own
    // timeout applies when it is shorter.
    std::chrono::milliseconds longestTimeout{60'000};
    // One more trusted certificate authority, in PEM, besides the system's own
    // (a test's local server). Verification itself is never turned off.
    std::optional<std::string> extraTrustedCertificatePEM;
    // The longest a whole exchange may take, progress or not, so that a server
    // that trickles its answer cannot hold a request for ever. Far above what
    // the largest snapshot the service takes needs over a slow line.
    std::chrono::milliseconds longestExchange{300'000};
    // Also plain http, straight to the host without any proxy: only for a caller
    // that sends to a loopback address it has checked itself.
    bool allowsLoopbackHttp = false;
    // The most bytes of an answer's body kept (at most HttpTransport::maxAnswerBytes).
    std::size_t maxAnswerBytes = HttpTransport::maxAnswerBytes;
  };

  // Throws std::invalid_argument when the extra certificate does not read.
  explicit CurlTransport(Settings settings);
  CurlTransport();
  ~CurlTransport() override;

  HttpResponse send(const HttpRequest& request, std::stop_token stop) override;

 private:
  struct Trust;
  Settings settings_;
  std::shared_ptr<Trust> trust_;
};

}  // namespace sorrelby
