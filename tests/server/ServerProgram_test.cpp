// The sorrelby-server program on its SQLite storage: where it listens, what it
// keeps across a kill, how it stops, and what its log holds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core/values/Digest.h"
#include <httplib.h>

#include "server/SqliteStorage.h"
#include "tests/support/ServerProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCertificate.h"

namespace sorrelby::server::testing {
namespace server_program_test {

using Json = nlohmann::json;
using sorrelby::testing::ServerProgram;
using sorrelby::testing::TestCertificate;


std::unique_ptr<httplib::Client> clientOf(const ServerProgram& server) {
  auto made = std::make_unique<httplib::Client>("127.0.0.1", server.port());
  made->set_read_timeout(30, 0);
  return made;
}

constexpr const char* email = "ana@example.org";
constexpr const char* password = "correct horse battery";

Json device(const std::string& id) { return Json{{"id", id}, {"name", "Laptop"}, {"platform", "linux"}}; }

Json post(httplib::Client& client, const std::string& path, const Json& body, int expected = 200) {
  const auto answer = client.Post(path.c_str(), body.dump(), "application/json");
  EXPECT_TRUE(answer) << path;
  if (!answer) return nullptr;
  EXPECT_EQ(answer->status, expected) << path << " " << answer->body;
  return answer->body.empty() ? Json() : Json::parse(answer->body, nullptr, false);
}

// Signs up through the program, the code read from its log; gives the token.
std::string signUp(ServerProgram& server) {
  auto client = clientOf(server);
  post(*client, "/signup/code", {{"email", email}, {"lang", "fr"}}, 204);
  const auto code = server.waitInLog(R"(sign-up code for ana@example\.org: (\d{6}))");
  EXPECT_TRUE(code) << server.log();
  const Json verified = post(*client, "/signup/verify", {{"email", email}, {"code", code.value_or("")}});
  const Json made = post(*client, "/signup/password",
                         {{"signup", verified.value("signup", "")},
                          {"password", password},
                          {"device", device("d1")},
                          {"marketingConsent", false}});
  return made.value("token", "");
}

std::int64_t append(httplib::Client& client, const std::string& token, const std::string& bytes) {
  const httplib::Headers headers{{"Authorization", "Bearer " + token}, {"Content-Digest", contentDigest(bytes)}};
  const auto answer = client.Post("/journal", headers, bytes, "application/octet-stream");
  if (!answer || answer->status != 200) return -1;
  return Json::parse(answer->body)["seq"].get<std::int64_t>();
}

Json journal(httplib::Client& client, const std::string& token) {
  const auto answer = client.Get("/journal?after=0", httplib::Headers{{"Authorization", "Bearer " + token}});
  if (!answer || answer->status != 200) return nullptr;
  return Json::parse(answer->body);
}

TEST(ServerRun, ListensInPlainHttpOnLoopbackOnly) {
  TempFolder folder;
  for (const std::string address : {"0.0.0.0", "192.0.2.1", "::"}) {
    ServerProgram refused(SORRELBY_SERVER_EXECUTABLE,
                          {"--data", (folder.path() / "data").string(), "--listen", address}, folder.path() / "log");
    EXPECT_FALSE(refused.listening());
    EXPECT_EQ(refused.finish(), 2) << address;
    EXPECT_NE(refused.log().find("loopback"), std::string::npos) << refused.log();
  }
  ServerProgram served(SORRELBY_SERVER_EXECUTABLE, {"--data", (folder.path() / "data").string()},
                       folder.path() / "log");
  ASSERT_TRUE(served.listening()) << served.log();
  const auto answer = clientOf(served)->Get("/account");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 401);
  EXPECT_TRUE(answer->has_header("Date"));
}

// A client that takes a while to send its request's bytes (a slow link, a busy
// machine) still gets its answer. The pause is the input here, longer than
// the server library's own five seconds.
TEST(ServerRun, AnswersAClientSlowToSendItsRequest) {
  TempFolder folder;
  ServerProgram served(SORRELBY_SERVER_EXECUTABLE, {"--data", (folder.path() / "data").string()},
                       folder.path() / "log");
  ASSERT_TRUE(served.listening()) << served.log();
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  const timeval patience{60, 0};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(served.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const auto sent = [&](const std::string& bytes) {
    return ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  };
  EXPECT_TRUE(sent("GET /account HTTP/1.1\r\n"));
  std::this_thread::sleep_for(std::chrono::seconds(7));
  EXPECT_TRUE(sent("Host: 127.0.0.1\r\nConnection: close\r\n\r\n"));
  std::string answer;
  char buffer[4096];
  for (ssize_t got; (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, std::size_t(got));
  ::close(socket);
  EXPECT_EQ(answer.rfind("HTTP/1.1 401", 0), 0u) << answer;
}

TEST(ServerRun, ServesHttpsWithTheGivenCertificate) {
  TempFolder folder;
  const TestCertificate& certificate = TestCertificate::loopback();
  writeFile(folder.path() / "cert.pem", certificate.certificatePEM);
  writeFile(folder.path() / "key.pem", certificate.privateKeyPEM);
  ServerProgram served(SORRELBY_SERVER_EXECUTABLE,
                       {"--data", (folder.path() / "data").string(), "--listen", "127.0.0.1", "--cert",
                        (folder.path() / "cert.pem").string(), "--key", (folder.path() / "key.pem").string()},
                       folder.path() / "log");
  ASSERT_TRUE(served.listening()) << served.log();
  httplib::SSLClient client("127.0.0.1", served.port());
  client.set_ca_cert_path((folder.path() / "cert.pem").c_str());
  client.enable_server_certificate_verification(true);
  const auto answer = client.Get("/account");
  ASSERT_TRUE(answer) << httplib::to_string(answer.error());
  EXPECT_EQ(answer->status, 401);
  EXPECT_NE(answer->body.find("unauthenticated"), std::string::npos);
}

TEST(ServerRun, KeepsEveryAnsweredRequestAcrossAKill) {
  TempFolder folder;
  const std::vector<std::string> arguments{"--data", (folder.path() / "data").string()};
  std::string token;
  std::vector<std::string> sent;
  {
    ServerProgram server(SORRELBY_SERVER_EXECUTABLE, arguments, folder.path() / "log-1");
    ASSERT_TRUE(server.listening()) << server.log();
    token = signUp(server);
    ASSERT_FALSE(token.empty());
    auto client = clientOf(server);
    for (int i = 1; i <= 20; ++i) {
      sent.push_back("batch " + std::to_string(i));
      ASSERT_EQ(append(*client, token, sent.back()), i);
    }
    server.signal(SIGKILL);
    EXPECT_EQ(server.finish(), 128 + SIGKILL);
  }
  ServerProgram again(SORRELBY_SERVER_EXECUTABLE, arguments, folder.path() / "log-2");
  ASSERT_TRUE(again.listening()) << again.log();
  auto client = clientOf(again);
  const Json listed = journal(*client, token);
  ASSERT_TRUE(listed.is_object()) << "the token from before the kill still works";
  ASSERT_EQ(listed["head"], 20);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(*Base64::decoded(listed["batches"][i]["data"].get<std::string>()), sent[i]);
  }
  const Json session =
      post(*client, "/auth/login", {{"email", email}, {"password", password}, {"device", device("d2")}});
  EXPECT_TRUE(session.contains("token"));
}

TEST(ServerRun, StopsOnSigtermAndLogsNoSecretButTheCodes) {
  TempFolder folder;
  ServerProgram server(SORRELBY_SERVER_EXECUTABLE, {"--data", (folder.path() / "data").string()},
                       folder.path() / "log");
  ASSERT_TRUE(server.listening()) << server.log();
  const std::string token = signUp(server);
  ASSERT_FALSE(token.empty());
  auto client = clientOf(server);
  post(*client, "/auth/login", {{"email", email}, {"password", "a wrong password"}, {"device", device("d1")}}, 401);
  ASSERT_EQ(append(*client, token, "a batch"), 1);
  server.signal(SIGTERM);
  EXPECT_EQ(server.finish(), 0);

  const std::string log = server.log();
  EXPECT_NE(log.find("stopped"), std::string::npos) << log;
  EXPECT_NE(log.find("sign-up code for ana@example.org"), std::string::npos) << "codes go to the log";
  for (const std::string& secret : {std::string(password), std::string("a wrong password"), token}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
  std::string stored;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "data")) {
    stored += readFile(entry.path());
  }
  for (const std::string& secret : {std::string(password), std::string("a wrong password"), token}) {
    EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
  }
}

// The program carries out what came due while it was not running as soon as
// it starts, and keeps what is not due.
TEST(ServerRun, SweepsAtStart) {
  TempFolder folder;
  const std::filesystem::path data = folder.path() / "data";
  std::filesystem::create_directories(data);
  {
    SqliteStorage storage(data / SqliteStorage::fileName, SqliteStorage::Sync::normal);
    const double now = double(std::time(nullptr));
    storage.transact([&](Transaction& tx) {
      tx.putAccount({"gone@example.org", "$argon2id$x", "fr", "2001-01-01T00:00:00Z", now});
      tx.putAccount({"kept@example.org", "$argon2id$x", "fr", std::nullopt, now});
      tx.putBatch("gone@example.org", {1, "d1", "a batch", 0});
    });
  }
  ServerProgram server(SORRELBY_SERVER_EXECUTABLE, {"--data", data.string()}, folder.path() / "log");
  ASSERT_TRUE(server.listening()) << server.log();
  EXPECT_EQ(server.waitInLog(R"(sweep: (\d+) account)"), "1") << server.log();
  server.signal(SIGTERM);
  EXPECT_EQ(server.finish(), 0);

  SqliteStorage storage(data / SqliteStorage::fileName, SqliteStorage::Sync::normal);
  storage.transact([](Transaction& tx) {
    EXPECT_FALSE(tx.account("gone@example.org"));
    EXPECT_EQ(tx.journalHead("gone@example.org"), 0);
    EXPECT_TRUE(tx.account("kept@example.org"));
  });
}

}  // namespace server_program_test
}  // namespace sorrelby::server::testing

namespace sorrelby::server::testing {
namespace server_program_test {

// Behind a trusted proxy the limits per address count the address the proxy
// forwarded; from any other peer that field is not believed.
TEST(ServerRun, LimitsPerAddressCountTheForwardedAddressOfATrustedProxyOnly) {
  TempFolder folder;
  const auto guess = [](httplib::Client& client, const std::string& forwardedFor) {
    const Json body = {{"code", "ABCDEFGH"}, {"device", device("d1")}};
    const auto answer = client.Post("/auth/link", httplib::Headers{{"X-Forwarded-For", forwardedFor}}, body.dump(),
                                    "application/json");
    return answer ? Json::parse(answer->body, nullptr, false)["error"]["code"].get<std::string>() : "no answer";
  };
  {
    ServerProgram proxied(SORRELBY_SERVER_EXECUTABLE,
                          {"--data", (folder.path() / "proxied").string(), "--trusted-proxy", "127.0.0.1"},
                          folder.path() / "proxied.log");
    ASSERT_TRUE(proxied.listening()) << proxied.log();
    auto client = clientOf(proxied);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(guess(*client, "198.51.100.7, 203.0.113.9"), "code_invalid") << i;
    EXPECT_EQ(guess(*client, "203.0.113.9"), "rate_limited");
    EXPECT_EQ(guess(*client, "192.0.2.44"), "code_invalid") << "another client behind the proxy";
  }
  ServerProgram direct(SORRELBY_SERVER_EXECUTABLE, {"--data", (folder.path() / "direct").string()},
                       folder.path() / "direct.log");
  ASSERT_TRUE(direct.listening()) << direct.log();
  auto client = clientOf(direct);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(guess(*client, "203.0.113." + std::to_string(i)), "code_invalid") << i;
  EXPECT_EQ(guess(*client, "192.0.2.44"), "rate_limited") << "the peer's own address counts";
}

}  // namespace server_program_test
}  // namespace sorrelby::server::testing
