// Sign-in, sign-up, account, device and presence endpoints over a recording transport.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/cloud/CloudClient.h"
#include "tests/support/CloudErrorOf.h"
#include "tests/support/RecordingTransport.h"

namespace sorrelby {
namespace account_endpoints_test {

using testing::addressOf;
using testing::cloudErrorOf;
using testing::RecordingTransport;

const std::string base = "https://api.example.test";
const DeviceRegistration desk{"mac-0a1b2c3d", "Desk", "linux", "FR"};

const char* const sessionBody =
    R"({"token":"t2","account":{"email":"a@b.c","lang":"fr","plan":"x"},)"
    R"("device":{"id":"mac-0a1b2c3d","name":"Desk","platform":"linux"}})";
const Session session{"t2", Account{"a@b.c", "fr", std::nullopt}, DeviceRegistration{"mac-0a1b2c3d", "Desk", "linux", {}}};

std::set<std::string> keysOf(const std::string& body) {
  std::set<std::string> keys;
  const JSONValue parsed = JSONValue::parse(body);
  for (const auto& [key, value] : parsed.asObject()) keys.insert(key);
  return keys;
}

struct Row {
  const char* name;
  std::function<void(const CloudClient&)> callAndCheck;
  const char* method;
  const char* path;
  std::optional<std::set<std::string>> bodyKeys;  // none: no body at all
  bool authorized;
  std::int64_t accepted;
  std::string answer;
};

TEST(AccountEndpoints, EachSendsItsRequestAndReadsItsAnswer) {
  const std::vector<Row> rows = {
      {"login",
       [](const CloudClient& c) { EXPECT_EQ(c.login("a@b.c", "pw", desk), session); },
       "POST", "auth/login", std::set<std::string>{"email", "password", "device"}, true, 200, sessionBody},
      {"link",
       [](const CloudClient& c) { EXPECT_EQ(c.link("ABCD2345", desk), session); },
       "POST", "auth/link", std::set<std::string>{"code", "device"}, true, 200, sessionBody},
      {"requestSignupCode",
       [](const CloudClient& c) { c.requestSignupCode("a@b.c", "fr"); },
       "POST", "signup/code", std::set<std::string>{"email", "lang"}, true, 204, "a body that is never read"},
      {"verifySignup",
       [](const CloudClient& c) {
         EXPECT_EQ(c.verifySignup("a@b.c", "123456"), (SignupVerification{false, "ref-1"}));
       },
       "POST", "signup/verify", std::set<std::string>{"email", "code"}, true, 200, R"({"account":false,"signup":"ref-1"})"},
      {"setSignupPassword",
       [](const CloudClient& c) { EXPECT_EQ(c.setSignupPassword("ref-1", "pw", desk, false), session); },
       "POST", "signup/password", std::set<std::string>{"signup", "password", "device", "marketingConsent"}, true, 200,
       sessionBody},
      {"account",
       [](const CloudClient& c) { EXPECT_EQ(c.account(), (Account{"a@b.c", "fr", std::nullopt})); },
       "GET", "account", std::nullopt, true, 200, R"({"email":"a@b.c","lang":"fr","deletionScheduledAt":null})"},
      {"deleteAccount",
       [](const CloudClient& c) {
         EXPECT_EQ(c.deleteAccount("pw"), (AccountDeletion{"scheduled", "2026-04-01T00:00:00Z"}));
       },
       "POST", "account/delete", std::set<std::string>{"password"}, true, 200,
       R"({"status":"scheduled","effectiveAt":"2026-04-01T00:00:00Z"})"},
      {"devices",
       [](const CloudClient& c) {
         EXPECT_EQ(c.devices(), (std::vector<AccountDevice>{{"d2", "Laptop", "mac", "2025-01-02", "2025-02-03", false},
                                                            {"d1", "Desk", "linux", "2025-01-01", std::nullopt, true}}));
       },
       "GET", "devices", std::nullopt, true, 200,
       R"({"devices":[{"id":"d2","name":"Laptop","platform":"mac","createdAt":"2025-01-02","lastSyncAt":"2025-02-03",)"
       R"("current":false},{"id":"d1","name":"Desk","platform":"linux","createdAt":"2025-01-01","current":true}]})"},
      {"removeDevice",
       [](const CloudClient& c) { c.removeDevice("abc"); },
       "DELETE", "devices/abc", std::nullopt, true, 204, R"({"ignored":true})"},
      {"reportPresence",
       [](const CloudClient& c) { c.reportPresence(PresenceReport{"0f0e-…", "linux", "1.2", true}); },
       "POST", "presence", std::set<std::string>{"counter", "platform", "version", "fresh"}, false, 204, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto transport = std::make_shared<RecordingTransport>();
    const CloudClient client(base, "tok", "DE", transport);
    transport->answerAlways(RecordingTransport::answer(row.accepted, row.answer));
    row.callAndCheck(client);

    const HttpRequest request = transport->onlyRequest();
    EXPECT_EQ(request.method, row.method);
    const auto address = addressOf(request.url, base);
    EXPECT_EQ(address.path, row.path);
    EXPECT_FALSE(address.hasQuery);
    EXPECT_EQ(HttpHeader::value(request.headers, "Authorization"),
              row.authorized ? std::optional<std::string>("Bearer tok") : std::nullopt);
    EXPECT_FALSE(HttpHeader::value(request.headers, "Device-Region"));
    if (row.bodyKeys) {
      EXPECT_EQ(keysOf(request.body), *row.bodyKeys);
      EXPECT_EQ(HttpHeader::value(request.headers, "Content-Type"), "application/json");
    } else {
      EXPECT_TRUE(request.body.empty());
      EXPECT_FALSE(HttpHeader::value(request.headers, "Content-Type"));
    }

    // Any other success status is refused: a 200 where only 204 counts, a 201 where only 200 does.
    const std::int64_t other = row.accepted == 204 ? 200 : 201;
    transport->answerAlways(RecordingTransport::answer(other, row.answer));
    EXPECT_EQ(cloudErrorOf([&] { row.callAndCheck(client); }), CloudError("unexpected", other));
  }
}

TEST(AccountEndpoints, BodiesCarryTheCallersValues) {
  auto transport = std::make_shared<RecordingTransport>();
  const CloudClient client(base, transport);
  transport->answerAlways(RecordingTransport::answer(200, sessionBody));
  client.setSignupPassword("ref-1", "s3cret", desk, false);
  client.login("a@b.c", "pw", DeviceRegistration{"mac-1", "Desk", "linux", std::nullopt});
  const auto requests = transport->requests();
  EXPECT_EQ(JSONValue::parse(requests[0].body),
            JSONValue::parse(R"({"signup":"ref-1","password":"s3cret","marketingConsent":false,)"
                             R"("device":{"id":"mac-0a1b2c3d","name":"Desk","platform":"linux","region":"FR"}})"));
  EXPECT_EQ(JSONValue::parse(requests[1].body),
            JSONValue::parse(R"({"email":"a@b.c","password":"pw","device":{"id":"mac-1","name":"Desk","platform":"linux"}})"));
}

TEST(AccountEndpoints, RefusalsAndUnreadableAnswers) {
  auto transport = std::make_shared<RecordingTransport>();
  const CloudClient client(base, transport);
  transport->answerAlways(RecordingTransport::answer(401, R"({"error":{"code":"credentials_invalid"}})"));
  EXPECT_EQ(cloudErrorOf([&] { client.login("a@b.c", "wrong", desk); }), CloudError("credentials_invalid", 401));

  const std::vector<std::pair<const char*, std::function<void()>>> unreadable = {
      {R"({"token":"t","account":{"email":"a","lang":"fr"},"device":{"id":"d","platform":"linux"}})",
       [&] { client.login("a@b.c", "pw", desk); }},
      {R"({"email":"a@b.c"})", [&] { client.account(); }},
      {R"({"devices":null})", [&] { client.devices(); }},
      {R"({"other":[]})", [&] { client.devices(); }},
      {R"({"devices":[{"id":"d","name":"n","platform":"p","createdAt":"c","current":1}]})", [&] { client.devices(); }},
      {R"({"account":"false"})", [&] { client.verifySignup("a@b.c", "1"); }},
      {"not json", [&] { client.deleteAccount("pw"); }},
  };
  for (const auto& [body, call] : unreadable) {
    transport->answerAlways(RecordingTransport::answer(200, body));
    EXPECT_EQ(cloudErrorOf(call), CloudError("unexpected", 200)) << body;
  }
  transport->answerAlways(RecordingTransport::answer(200, R"({"devices":[]})"));
  EXPECT_TRUE(client.devices().empty());
}

}  // namespace account_endpoints_test
}  // namespace sorrelby
