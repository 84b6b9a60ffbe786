// The request sender: the request that goes out, and every outcome as one CloudError.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/cloud/CloudClient.h"
#include "tests/support/CloudErrorOf.h"
#include "tests/support/RecordingTransport.h"

namespace sorrelby {
namespace cloud_sender_test {

using testing::RecordingTransport;
using testing::cloudErrorOf;

const std::string base = "https://api.example.test/v1";

struct Sender : ::testing::Test {
  std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
  CloudClient client{base, transport};

  HttpRequest sent(const CloudClient& c, std::string_view path, const CloudClient::Query& query,
                   const std::optional<JSONValue>& body, const std::optional<std::string>& raw,
                   const HttpHeaders& headers, bool authorize) {
    transport->answerAlways(RecordingTransport::answer(200));
    c.send("POST", path, query, body, raw, headers, authorize, {200});
    return transport->onlyRequest();
  }
};

TEST_F(Sender, AuthorizationFollowsTheFlagAndTheToken) {
  struct Row {
    const char* name;
    std::optional<std::string> token;
    bool authorize;
    HttpHeaders headers;
    std::optional<std::string> expected;
  };
  const std::vector<Row> rows = {
      {"no token", std::nullopt, true, {}, std::nullopt},
      {"token sent unchanged", "t0k+en/=", true, {}, "Bearer t0k+en/="},
      {"empty token", "", true, {}, "Bearer "},
      {"caller's field replaced", "abc", true, {{"authorization", "Basic x"}}, "Bearer abc"},
      {"caller's field dropped when not authorizing", "abc", false, {{"Authorization", "Basic x"}}, std::nullopt},
      {"caller's field dropped without a token", std::nullopt, true, {{"Authorization", "Basic x"}}, std::nullopt},
  };
  for (const auto& row : rows) {
    auto recording = std::make_shared<RecordingTransport>();
    transport = recording;
    const CloudClient c(base, row.token, "DE", recording);
    const HttpRequest request = sent(c, "account", {}, std::nullopt, std::nullopt, row.headers, row.authorize);
    EXPECT_EQ(HttpHeader::value(request.headers, "Authorization"), row.expected) << row.name;
    // The region goes out on the two listings only, never from the sender itself.
    EXPECT_FALSE(HttpHeader::value(request.headers, "Device-Region")) << row.name;
  }
}

TEST_F(Sender, AddressJoinsBaseAndPathWithOneSlashAndAddsQueryOnlyWhenGiven) {
  EXPECT_EQ(sent(client, "journal/snapshot", {}, std::nullopt, std::nullopt, {}, true).url, base + "/journal/snapshot");
  transport = std::make_shared<RecordingTransport>();
  const CloudClient slashed(base + "/", transport);
  EXPECT_EQ(sent(slashed, "journal", {{"after", "-1"}, {"x", "a&b=c+d"}}, std::nullopt, std::nullopt, {}, true).url,
            base + "/journal?after=-1&x=a%26b%3Dc%2Bd");
  transport = std::make_shared<RecordingTransport>();
  const CloudClient c(base, transport);
  // Slashes inside a name stay separators; what a path may not hold is encoded.
  EXPECT_EQ(sent(c, "files/devices/a b?#%.bin", {}, std::nullopt, std::nullopt, {}, true).url,
            base + "/files/devices/a%20b%3F%23%25.bin");
}

TEST_F(Sender, EmptyAndDotSegmentsAreRefusedBeforeAnythingIsSent) {
  for (const char* path : {"devices/..", "devices/.", "devices/", "/devices", "files//x", "..", "", "files/../account"}) {
    const auto error = cloudErrorOf([&] {
      client.send("DELETE", path, {}, std::nullopt, std::nullopt, {}, true, {204});
    });
    EXPECT_EQ(error, CloudError("bad_request", 0)) << path;
  }
  // A dot inside a name is no dot segment.
  transport->answerAlways(RecordingTransport::answer(204));
  client.send("DELETE", "devices/..abc", {}, std::nullopt, std::nullopt, {}, true, {204});
  EXPECT_EQ(transport->requests().size(), 1u);
}

TEST_F(Sender, HeaderFieldsThatWouldBreakTheirLineAreRefused) {
  CloudClient c(base, std::string("abc\r\nX-Injected: 1"), std::nullopt, transport);
  EXPECT_EQ(cloudErrorOf([&] { c.send("GET", "account", {}, std::nullopt, std::nullopt, {}, true, {200}); }),
            CloudError("bad_request", 0));
  EXPECT_EQ(cloudErrorOf([&] {
              client.send("GET", "account", {}, std::nullopt, std::nullopt, {{"If-Match", "a\nb"}}, true, {200});
            }),
            CloudError("bad_request", 0));
  EXPECT_TRUE(transport->requests().empty());
}

TEST_F(Sender, BodiesAndTheirContentType) {
  const JSONValue json(JSONObject{{"email", JSONValue("a@b.c")}});
  HttpRequest request = sent(client, "x", {}, json, std::nullopt, {}, true);
  EXPECT_EQ(JSONValue::parse(request.body), json);
  EXPECT_EQ(HttpHeader::value(request.headers, "Content-Type"), "application/json");

  transport = std::make_shared<RecordingTransport>();
  client = CloudClient(base, transport);
  request = sent(client, "x", {}, json, std::nullopt, {{"content-type", "text/plain"}}, true);
  EXPECT_EQ(HttpHeader::value(request.headers, "Content-Type"), "text/plain");
  EXPECT_EQ(std::count_if(request.headers.begin(), request.headers.end(),
                          [](const auto& h) { return HttpHeader::sameName(h.first, "Content-Type"); }),
            1);

  const std::string bytes("\x00\xff\r\n raw", 8);
  transport = std::make_shared<RecordingTransport>();
  client = CloudClient(base, transport);
  request = sent(client, "x", {}, std::nullopt, bytes, {}, true);
  EXPECT_EQ(request.body, bytes);
  EXPECT_FALSE(HttpHeader::value(request.headers, "Content-Type"));

  transport = std::make_shared<RecordingTransport>();
  client = CloudClient(base, transport);
  request = sent(client, "x", {}, json, bytes, {}, true);
  EXPECT_EQ(JSONValue::parse(request.body), json);

  transport = std::make_shared<RecordingTransport>();
  client = CloudClient(base, transport);
  request = sent(client, "x", {}, std::nullopt, std::nullopt, {}, true);
  EXPECT_TRUE(request.body.empty());
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.timeout, CloudClient::requestTimeout);
}

TEST_F(Sender, AnAcceptedAnswerComesBackWhole) {
  transport->answerAlways(RecordingTransport::answer(201, "{}", {{"ETag", "\"7\""}}));
  const HttpResponse answer = client.send("GET", "x", {}, std::nullopt, std::nullopt, {}, true, {200, 201});
  EXPECT_EQ(answer.status, 201);
  EXPECT_EQ(answer.body, "{}");
  EXPECT_EQ(answer.header("etag"), "\"7\"");
}

TEST_F(Sender, RefusedAnswersCarryTheBodysCodeTheStatusAndTheDelay) {
  struct Row {
    std::int64_t status;
    std::string body;
    std::optional<std::string> retryAfter;
    CloudError expected;
  };
  const std::string rateLimited = R"({"error":{"code":"rate_limited"}})";
  const std::vector<Row> rows = {
      {429, rateLimited, "30", {"rate_limited", 429, 30}},
      {429, rateLimited, "-5", {"rate_limited", 429, -5}},
      {429, rateLimited, "+7", {"rate_limited", 429, 7}},
      {429, rateLimited, "7.5", {"rate_limited", 429}},
      {429, rateLimited, " 7", {"rate_limited", 429}},
      {429, rateLimited, "7 ", {"rate_limited", 429}},
      {429, rateLimited, "", {"rate_limited", 429}},
      {429, rateLimited, "-", {"rate_limited", 429}},
      {429, rateLimited, "Sun, 06 Nov 1994 08:49:37 GMT", {"rate_limited", 429}},
      {429, rateLimited, "9223372036854775807", {"rate_limited", 429, INT64_MAX}},
      {429, rateLimited, "9223372036854775808", {"rate_limited", 429}},
      {429, rateLimited, "-9223372036854775808", {"rate_limited", 429, INT64_MIN}},
      {429, rateLimited, "-9223372036854775809", {"rate_limited", 429}},
      {429, rateLimited, std::nullopt, {"rate_limited", 429}},
      {502, "<html><body>Bad gateway</body></html>", std::nullopt, {"unexpected", 502}},
      {503, "<html></html>", "120", {"unexpected", 503, 120}},
      // The error body: extra keys at both levels are ignored; every other shape is unreadable.
      {409, R"({"error":{"code":"snapshot_stale","detail":"x"},"trace":1})", std::nullopt, {"snapshot_stale", 409}},
      {400, R"({"error":{"message":"no code"}})", std::nullopt, {"unexpected", 400}},
      {400, R"({"error":null})", std::nullopt, {"unexpected", 400}},
      {400, R"({"error":{"code":null}})", std::nullopt, {"unexpected", 400}},
      {400, R"({"code":"rate_limited"})", std::nullopt, {"unexpected", 400}},
      {400, R"([{"error":{"code":"rate_limited"}}])", std::nullopt, {"unexpected", 400}},
      {400, "", std::nullopt, {"unexpected", 400}},
      {400, R"({"error":{"code":42}})", std::nullopt, {"unexpected", 400}},
      {400, R"({"Error":{"code":"x"}})", std::nullopt, {"unexpected", 400}},
      // Redirects are not followed: the token never travels to another address.
      {302, "", std::nullopt, {"unexpected", 302}},
      // An accepted status of another endpoint is refused here.
      {200, R"({"seq":1})", std::nullopt, {"unexpected", 200}},
  };
  for (const auto& row : rows) {
    HttpHeaders headers;
    if (row.retryAfter) headers.emplace_back("Retry-After", *row.retryAfter);
    if (row.status == 302) headers.emplace_back("Location", "https://elsewhere.test/");
    transport->answerAlways(RecordingTransport::answer(row.status, row.body, headers));
    EXPECT_EQ(cloudErrorOf([&] { client.send("GET", "x", {}, std::nullopt, std::nullopt, {}, true, {204}); }),
              row.expected)
        << row.status << " " << row.body << " " << row.retryAfter.value_or("(none)");
  }
}

TEST_F(Sender, NoAnswerIsANetworkFailure) {
  transport->failAlways();
  EXPECT_EQ(cloudErrorOf([&] { client.send("GET", "x", {}, std::nullopt, std::nullopt, {}, true, {200}); }),
            CloudError("network", 0));

  auto fresh = std::make_shared<RecordingTransport>();
  const CloudClient c(base, fresh);
  std::stop_source stop;
  stop.request_stop();
  EXPECT_EQ(cloudErrorOf([&] {
              c.send("GET", "x", {}, std::nullopt, std::nullopt, {}, true, {200}, stop.get_token());
            }),
            CloudError("network", 0));
  EXPECT_TRUE(fresh->requests().empty());

  fresh->answerAlways(RecordingTransport::answer(0));
  EXPECT_EQ(cloudErrorOf([&] { c.send("GET", "x", {}, std::nullopt, std::nullopt, {}, true, {200}); }),
            CloudError("network", 0));
}

TEST_F(Sender, AnAnswerPastTheBoundFailsWithItsStatus) {
  HttpResponse tooLarge = RecordingTransport::answer(200);
  tooLarge.bodyTooLarge = true;
  transport->answerAlways(tooLarge);
  EXPECT_EQ(cloudErrorOf([&] { client.send("GET", "x", {}, std::nullopt, std::nullopt, {}, true, {200}); }),
            CloudError("unexpected", 200));
}

TEST(CloudAnswer, AnAnswerOfMoreValuesThanTheBoundIsUnexpected) {
  const auto listOf = [](std::size_t values) {
    std::string body = R"({"entries":[0)";
    for (std::size_t i = 1; i < values; ++i) body += ",0";
    return HttpResponse{200, {}, body + "]}"};
  };
  // The object, its key and the array are three values.
  EXPECT_EQ(CloudAnswer::json(listOf(HttpTransport::maxAnswerValues - 3)).asObject().size(), 1u);
  EXPECT_EQ(cloudErrorOf([&] { CloudAnswer::json(listOf(HttpTransport::maxAnswerValues - 2)); }),
            CloudError("unexpected", 200));
}

TEST(ServerDate, ReadsTheHttpDateFormOnly) {
  EXPECT_EQ(CloudClient::parseServerDate("Sun, 06 Nov 1994 08:49:37 GMT"), Instant::fromSeconds(784111777));
  EXPECT_EQ(CloudClient::parseServerDate("Thu, 29 Feb 2024 23:59:59 GMT"), Instant::fromSeconds(1709251199));
  EXPECT_EQ(CloudClient::parseServerDate("Thu, 01 Jan 1970 00:00:00 GMT"), Instant::fromSeconds(0));
  for (const char* text : {"1994-11-06T08:49:37Z", "", "Sun, 06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37 PST",
                           "Sun, 06 Nov 1994 08:49:37 GMT+1", "Sun, 31 Feb 1994 08:49:37 GMT",
                           "Sun, 06 Nov 1994 24:00:00 GMT", "Sun, 06 Nov 94 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                           "Sun Nov  6 08:49:37 1994", "Xyz, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 8:49:37 GMT"}) {
    EXPECT_EQ(CloudClient::parseServerDate(text), std::nullopt) << text;
  }
}

TEST(CloudAnswer, AnUnreadableAcceptedAnswerIsUnexpectedWithStatus200) {
  const HttpResponse created{201, {{"Journal-Seq", "4x"}}, R"({"other":1})"};
  EXPECT_EQ(cloudErrorOf([&] { CloudAnswer::decoded<std::int64_t>(created); }), CloudError("unexpected", 200));
  EXPECT_EQ(cloudErrorOf([&] { CloudAnswer::json(HttpResponse{200, {}, "{"}); }), CloudError("unexpected", 200));
  EXPECT_EQ(cloudErrorOf([&] { CloudAnswer::integerHeader(created, "Journal-Seq"); }), CloudError("unexpected", 200));
  EXPECT_EQ(cloudErrorOf([&] { CloudAnswer::integerHeader(created, "Journal-Epoch"); }), CloudError("unexpected", 200));
  EXPECT_EQ(cloudErrorOf([&] { CloudAnswer::base64Bytes("Zg"); }), CloudError("unexpected", 200));
  EXPECT_EQ(CloudAnswer::base64Bytes("Zm9v"), "foo");
}

}  // namespace cloud_sender_test
}  // namespace sorrelby
