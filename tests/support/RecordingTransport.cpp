#include "tests/support/RecordingTransport.h"

#include <gtest/gtest.h>

namespace sorrelby::testing {

void RecordingTransport::answerAlways(HttpResponse response) {
  answerWith([response = std::move(response)](const HttpRequest&) { return response; });
}

void RecordingTransport::answerWith(Answerer answerer) {
  std::lock_guard lock(mutex_);
  answerer_ = std::move(answerer);
  failing_ = false;
}

void RecordingTransport::failAlways() {
  std::lock_guard lock(mutex_);
  failing_ = true;
}

HttpResponse RecordingTransport::send(const HttpRequest& request, std::stop_token stop) {
  Answerer answerer;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    if (failing_ || stop.stop_requested()) throw TransportFailure("scripted failure");
    answerer = answerer_;
  }
  return answerer(request);
}

std::vector<HttpRequest> RecordingTransport::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

HttpRequest RecordingTransport::lastRequest() const {
  std::lock_guard lock(mutex_);
  EXPECT_FALSE(requests_.empty());
  return requests_.empty() ? HttpRequest{} : requests_.back();
}

HttpRequest RecordingTransport::onlyRequest() const {
  std::lock_guard lock(mutex_);
  EXPECT_EQ(requests_.size(), 1u);
  return requests_.empty() ? HttpRequest{} : requests_.back();
}

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> queryItemsOf(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> items;
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view item = query.substr(0, amp);
    const auto eq = item.find('=');
    items.emplace_back(percentDecoded(item.substr(0, eq)),
                       eq == std::string_view::npos ? std::string() : percentDecoded(item.substr(eq + 1)));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return items;
}

RequestAddress addressOf(const std::string& url, const std::string& baseURL) {
  RequestAddress address;
  EXPECT_TRUE(url.starts_with(baseURL + "/")) << url;
  std::string_view rest = std::string_view(url).substr(std::min(url.size(), baseURL.size() + 1));
  const auto question = rest.find('?');
  address.path = percentDecoded(rest.substr(0, question));
  if (question == std::string_view::npos) return address;
  address.hasQuery = true;
  address.query = queryItemsOf(rest.substr(question + 1));
  return address;
}

}  // namespace sorrelby::testing
