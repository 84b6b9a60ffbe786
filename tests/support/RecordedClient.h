#pragma once
// A fixture for endpoint tests: a client holding the token "tok" and no region,
// over a recording transport.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/cloud/CloudClient.h"
#include "tests/support/RecordingTransport.h"

namespace sorrelby::testing {

struct RecordedClient : ::testing::Test {
  static constexpr const char* base = "https://api.example.test";
  std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
  CloudClient client{base, "tok", std::nullopt, transport};

  void answer(std::int64_t status, std::string body = {}, HttpHeaders headers = {}) {
    transport->answerAlways(status, std::move(body), std::move(headers));
  }
  HttpRequest last() const { return transport->lastRequest(); }
  RequestAddress lastAddress() const { return addressOf(last().url, base); }
};

}  // namespace sorrelby::testing
