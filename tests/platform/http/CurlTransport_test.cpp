// The HTTPS transport against a server of the test's own on 127.0.0.1.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/cloud/CloudClient.h"
#include "platform/http/CurlTransport.h"
#include "tests/support/CloudErrorOf.h"
#include "tests/support/LocalHttpsServer.h"

namespace sorrelby {
namespace curl_transport_test {

using testing::cloudErrorOf;
using testing::LocalHttpsServer;
using testing::ReceivedRequest;
using testing::TestCertificate;

// Holds a handler until the test lets it go; lets go of it when destroyed.
class Gate {
 public:
  ~Gate() { open(); }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void enter() {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  bool wasEntered() {
    std::lock_guard lock(mutex_);
    return entered_;
  }
  void waitUntilEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_ || open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  bool entered_ = false;
};

std::shared_ptr<CurlTransport> trustingTransport(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  return std::make_shared<CurlTransport>(
      CurlTransport::Settings{timeout, TestCertificate::loopback().certificatePEM});
}

struct Recorder {
  std::mutex mutex;
  std::vector<ReceivedRequest> received;
  HttpResponse answer{200, {{"ETag", "\"e1\""}, {"X-Answer", "yes"}}, R"({"ok":true})"};

  LocalHttpsServer::Handler handler() {
    return [this](const ReceivedRequest& request) {
      std::lock_guard lock(mutex);
      received.push_back(request);
      return answer;
    };
  }
  std::set<std::string> headerNames(std::size_t i) {
    std::set<std::string> names;
    for (const auto& [name, value] : received.at(i).headers) names.insert(name);
    return names;
  }
};

TEST(CurlTransport, TheServerReceivesExactlyWhatWasSent) {
  Recorder recorder;
  LocalHttpsServer server(TestCertificate::loopback(), recorder.handler());
  const CloudClient client(server.baseURL(), "tok", "DE", trustingTransport());

  const std::string bytes("\x00\x01 raw\r\n", 8);
  const HttpResponse answer =
      client.send("PUT", "files/devices/a b.bin", {{"seq", "3"}, {"skipped", "1,2"}}, std::nullopt, bytes,
                  {{"Content-Type", "application/octet-stream"}, {"If-None-Match", "*"}}, true, {200});
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, R"({"ok":true})");
  EXPECT_EQ(answer.header("etag"), "\"e1\"");
  EXPECT_EQ(answer.header("X-ANSWER"), "yes");

  client.send("GET", "account", {}, std::nullopt, std::nullopt, {}, false, {200});
  client.send("DELETE", "devices/abc", {}, std::nullopt, std::nullopt, {}, true, {200});
  client.send("POST", "signup/code", {}, JSONValue(JSONObject{{"email", JSONValue("a@b.c")}}), std::nullopt, {}, true,
              {200});

  ASSERT_EQ(recorder.received.size(), 4u);
  const ReceivedRequest& put = recorder.received[0];
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.target, "/files/devices/a%20b.bin?seq=3&skipped=1,2");
  EXPECT_EQ(put.body, bytes);
  EXPECT_EQ(recorder.headerNames(0), (std::set<std::string>{"Authorization", "Content-Length", "Content-Type", "Host",
                                                             "If-None-Match"}));
  EXPECT_EQ(recorder.received[1].method, "GET");
  EXPECT_EQ(recorder.received[1].target, "/account");
  EXPECT_EQ(recorder.headerNames(1), (std::set<std::string>{"Host"}));
  EXPECT_EQ(recorder.received[2].method, "DELETE");
  EXPECT_EQ(recorder.headerNames(2), (std::set<std::string>{"Authorization", "Host"}));
  EXPECT_TRUE(recorder.received[2].body.empty());
  EXPECT_EQ(recorder.received[3].method, "POST");
  EXPECT_EQ(JSONValue::parse(recorder.received[3].body), JSONValue(JSONObject{{"email", JSONValue("a@b.c")}}));
  EXPECT_EQ(recorder.headerNames(3), (std::set<std::string>{"Authorization", "Content-Length", "Content-Type", "Host"}));
  for (const auto& [name, value] : recorder.received[3].headers) {
    if (name == "Content-Type") {
      EXPECT_EQ(value, "application/json");
    }
    if (name == "Authorization") {
      EXPECT_EQ(value, "Bearer tok");
    }
  }
}

TEST(CurlTransport, ARedirectIsNotFollowed) {
  Recorder recorder;
  recorder.answer = HttpResponse{302, {{"Location", "/elsewhere"}}, ""};
  LocalHttpsServer server(TestCertificate::loopback(), recorder.handler());
  const CloudClient client(server.baseURL(), "tok", std::nullopt, trustingTransport());
  EXPECT_EQ(cloudErrorOf([&] { client.send("GET", "account", {}, std::nullopt, std::nullopt, {}, true, {200}); }),
            CloudError("unexpected", 302));
  EXPECT_EQ(recorder.received.size(), 1u);
}

TEST(CurlTransport, AnUntrustedServerOrAPlainAddressIsANetworkFailure) {
  Recorder recorder;
  LocalHttpsServer server(TestCertificate::loopback(), recorder.handler());
  const auto untrusting = std::make_shared<CurlTransport>();
  const auto trustingAnother = std::make_shared<CurlTransport>(
      CurlTransport::Settings{std::chrono::seconds(60), TestCertificate::make().certificatePEM});
  for (const auto& transport : {std::static_pointer_cast<HttpTransport>(untrusting),
                                std::static_pointer_cast<HttpTransport>(trustingAnother)}) {
    const CloudClient client(server.baseURL(), "tok", std::nullopt, transport);
    EXPECT_EQ(cloudErrorOf([&] { client.send("GET", "account", {}, std::nullopt, std::nullopt, {}, true, {200}); }),
              CloudError("network", 0));
  }
  const CloudClient plain("http://127.0.0.1:" + std::to_string(server.port()), "tok", std::nullopt,
                          trustingTransport());
  EXPECT_EQ(cloudErrorOf([&] { plain.send("GET", "account", {}, std::nullopt, std::nullopt, {}, true, {200}); }),
            CloudError("network", 0));
  EXPECT_TRUE(recorder.received.empty());
  EXPECT_THROW(CurlTransport(CurlTransport::Settings{std::chrono::seconds(1), "not a certificate"}),
               std::invalid_argument);
}

TEST(CurlTransport, AServerThatNeverAnswersTimesOut) {
  Gate gate;
  LocalHttpsServer server(TestCertificate::loopback(), [&](const ReceivedRequest&) {
    gate.enter();
    return HttpResponse{200, {}, ""};
  });
  const auto transport = trustingTransport(std::chrono::milliseconds(300));
  HttpRequest request{"GET", server.baseURL() + "/account", {}, "", std::chrono::seconds(60)};
  try {
    transport->send(request, {});
    ADD_FAILURE() << "an answer came";
  } catch (const TransportFailure& failure) {
    EXPECT_STREQ(failure.what(), "timed out");
  }
  const CloudClient client(server.baseURL(), std::nullopt, std::nullopt, transport);
  EXPECT_EQ(cloudErrorOf([&] { client.send("GET", "account", {}, std::nullopt, std::nullopt, {}, true, {200}); }),
            CloudError("network", 0));
  gate.open();
}

TEST(CurlTransport, AnExchangeEndsAtItsLongestTimeWhateverItsProgress) {
  Gate gate;
  LocalHttpsServer server(TestCertificate::loopback(), [&](const ReceivedRequest&) {
    gate.enter();
    return HttpResponse{200, {}, ""};
  });
  CurlTransport::Settings settings{std::chrono::seconds(60), TestCertificate::loopback().certificatePEM};
  settings.longestExchange = std::chrono::milliseconds(300);
  CurlTransport transport(settings);
  // Connected and then silent for less than the idle timeout: only the longest time ends it.
  HttpRequest request{"GET", server.baseURL() + "/journal", {}, "", std::chrono::seconds(60)};
  try {
    transport.send(request, {});
    ADD_FAILURE() << "an answer came";
  } catch (const TransportFailure& failure) {
    EXPECT_STREQ(failure.what(), "took too long");
  }
  gate.open();
}

TEST(CurlTransport, AnAnswerLongerThanTheLimitKeepsNoneOfItsBody) {
  LocalHttpsServer server(TestCertificate::loopback(), [&](const ReceivedRequest& request) {
    return HttpResponse{200, {}, std::string(request.target == "/long" ? 5000 : 1000, 'x')};
  });
  CurlTransport::Settings settings{std::chrono::seconds(60), TestCertificate::loopback().certificatePEM};
  settings.maxAnswerBytes = 1000;
  const auto transport = std::make_shared<CurlTransport>(settings);
  const HttpResponse atLimit = transport->send(HttpRequest{"GET", server.baseURL() + "/short", {}, ""}, {});
  EXPECT_FALSE(atLimit.bodyTooLarge);
  EXPECT_EQ(atLimit.body.size(), 1000u);
  const HttpResponse beyond = transport->send(HttpRequest{"GET", server.baseURL() + "/long", {}, ""}, {});
  EXPECT_TRUE(beyond.bodyTooLarge);
  EXPECT_EQ(beyond.status, 200);
  EXPECT_TRUE(beyond.body.empty());
  const CloudClient client(server.baseURL(), std::nullopt, std::nullopt, transport);
  EXPECT_EQ(cloudErrorOf([&] { client.send("GET", "long", {}, std::nullopt, std::nullopt, {}, true, {200}); }),
            CloudError("unexpected", 200));
}

TEST(CurlTransport, AStopEndsTheExchange) {
  Gate gate;
  LocalHttpsServer server(TestCertificate::loopback(), [&](const ReceivedRequest&) {
    gate.enter();
    return HttpResponse{200, {}, ""};
  });
  const CloudClient client(server.baseURL(), std::nullopt, std::nullopt, trustingTransport());
  std::stop_source stop;
  std::jthread stopper([&] {
    gate.waitUntilEntered();
    stop.request_stop();
  });
  EXPECT_EQ(cloudErrorOf([&] {
              client.send("GET", "account", {}, std::nullopt, std::nullopt, {}, true, {200}, stop.get_token());
            }),
            CloudError("network", 0));
  EXPECT_TRUE(gate.wasEntered());
  gate.open();
}

}  // namespace curl_transport_test
}  // namespace sorrelby
