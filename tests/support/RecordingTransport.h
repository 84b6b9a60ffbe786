#pragma once
// A transport that keeps every request it is given and answers from a script:
// one fixed answer, a function of the request, or a transport failure.

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/cloud/HttpTransport.h"

namespace sorrelby::testing {

class RecordingTransport : public HttpTransport {
 public:
  using Answerer = std::function<HttpResponse(const HttpRequest&)>;

  static HttpResponse answer(std::int64_t status, std::string body = {}, HttpHeaders headers = {}) {
    return HttpResponse{status, std::move(headers), std::move(body)};
  }

  // Every later request gets this answer (a 204 until one is set).
  void answerAlways(HttpResponse response);
  void answerAlways(std::int64_t status, std::string body = {}, HttpHeaders headers = {}) {
    answerAlways(answer(status, std::move(body), std::move(headers)));
  }
  void answerWith(Answerer answerer);
  // Every later request fails in transport.
  void failAlways();

  HttpResponse send(const HttpRequest& request, std::stop_token stop) override;

  std::vector<HttpRequest> requests() const;
  // The latest request; fails the test when none was made.
  HttpRequest lastRequest() const;
  // The one request made so far; fails the test unless exactly one was made.
  HttpRequest onlyRequest() const;

 private:
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
  Answerer answerer_ = [](const HttpRequest&) { return answer(204); };
  bool failing_ = false;
};

// The parts of a request's address that the client builds, percent-decoded.
struct RequestAddress {
  std::string path;  // after the base address, without the leading "/"
  std::vector<std::pair<std::string, std::string>> query;
  bool hasQuery = false;  // a "?" was present, even with nothing after it
};
RequestAddress addressOf(const std::string& url, const std::string& baseURL);
std::string percentDecoded(std::string_view text);
// The items of a query text ("a=1&b=2", without the "?"), percent-decoded.
std::vector<std::pair<std::string, std::string>> queryItemsOf(std::string_view query);

}  // namespace sorrelby::testing
