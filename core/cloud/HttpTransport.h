#pragma once
// One HTTP exchange: a request goes out, an answer or a transport failure comes
// back. Synchronous, for a worker thread; a stop token ends the exchange early.
// The client of the backup service (CloudClient) sends every request through one.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorrelby {

// Header fields in order. Names compare without regard to ASCII case.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

namespace HttpHeader {
bool sameName(std::string_view a, std::string_view b) noexcept;
// The value of the first field of that name, or absent.
std::optional<std::string> value(const HttpHeaders& headers, std::string_view name);
// Replaces the first field of that name (dropping any later ones), or appends one.
void set(HttpHeaders& headers, std::string name, std::string value);
void remove(HttpHeaders& headers, std::string_view name);
}  // namespace HttpHeader

struct HttpRequest {
  std::string method;
  // The full address, scheme to query, exactly as it is to go out.
  std::string url;
  HttpHeaders headers;
  // Sent for every method but GET and DELETE; sent for those only when not empty.
  std::string body;
  // Longest time without progress before the exchange fails.
  std::chrono::milliseconds timeout{60'000};
};

struct HttpResponse {
  std::int64_t status = 0;
  HttpHeaders headers;
  std::string body;
  // The answer's body went past HttpTransport::maxAnswerBytes; `body` holds none of it.
  bool bodyTooLarge = false;

  std::optional<std::string> header(std::string_view name) const { return HttpHeader::value(headers, name); }
};

// The exchange did not complete: no connection, TLS refused, timeout, cancelled.
class TransportFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HttpTransport {
 public:
  // The most bytes of an answer's body a transport keeps: well above any journal
  // snapshot or batch that the service accepts. A longer answer comes back with
  // `bodyTooLarge` set and its status; one that announces a longer
  // "Content-Length" is refused before any of its body is kept.
  static constexpr std::size_t maxAnswerBytes = std::size_t{256} << 20;
  // The most JSON values (object keys included) an answer's body may hold: the
  // service's answers carry their bulk in Base64 texts, and a listing of 100,000
  // batches holds under a million. Refused while reading, before the tree grows
  // past some 40 MB.
  static constexpr std::size_t maxAnswerValues = std::size_t{1} << 20;

  virtual ~HttpTransport() = default;
  // Sends one request; throws TransportFailure when no whole answer arrives,
  // also when `stop` is requested before or during the exchange.
  virtual HttpResponse send(const HttpRequest& request, std::stop_token stop) = 0;
};

}  // namespace sorrelby
