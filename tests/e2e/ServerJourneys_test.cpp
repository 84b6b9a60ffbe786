// Two programs through the sorrelby-server program itself, on its SQLite storage
// over HTTPS on 127.0.0.1: signed up and signed in by code through the backup
// wizard, syncing a thing, with the server killed and started again between the
// two devices.

#include <gtest/gtest.h>

#include <QString>
#include <signal.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ProgramWindow.h"
#include "tests/support/ServerProgram.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCertificate.h"

namespace sorrelby {
namespace server_journeys_test {

using sorrelby::testing::ServerProgram;
using sorrelby::testing::TestCertificate;

constexpr const char* email = "ana@example.org";
constexpr const char* password = "correct horse battery";

// The book's lines of the dental check-up, through the sqlite3 tool.
std::string dentalLines(const std::filesystem::path& book) {
  return runCommand({"sqlite3", "-readonly", book.string(),
                     "SELECT tbl, id, alive FROM line WHERE book LIKE '%Dental check-up%' ORDER BY tbl, id;"})
      .output;
}

class ServerJourneys : public ::testing::Test {
 protected:
  ServerJourneys() {
    writeFile(folder_.path() / "cert.pem", TestCertificate::loopback().certificatePEM);
    writeFile(folder_.path() / "key.pem", TestCertificate::loopback().privateKeyPEM);
    startServer("0");
  }

  // Starts the server on its data; "0" for a port the system picks.
  void startServer(const std::string& port) {
    server_.reset();
    server_ = std::make_unique<ServerProgram>(
        SORRELBY_SERVER_EXECUTABLE,
        std::vector<std::string>{"--data", (folder_.path() / "data").string(), "--cert",
                                 (folder_.path() / "cert.pem").string(), "--key", (folder_.path() / "key.pem").string(),
                                 "--port", port},
        folder_.path() / ("server-" + std::to_string(++starts_) + ".log"));
    ASSERT_TRUE(server_->listening()) << server_->log();
  }

  // Kills the server, then starts it again on the same data and port.
  void restartServer() {
    const int port = server_->port();
    server_->signal(SIGKILL);
    ASSERT_EQ(server_->finish(), 128 + SIGKILL);
    startServer(std::to_string(port));
  }

  std::vector<std::string> serviceArguments() const {
    return {"--test-service=" + server_->hostAndPort(),
            "--test-service-certificate=" + (folder_.path() / "cert.pem").string()};
  }

  // A sign-in code for the account, made by the server program for its operator.
  std::string signInCode() {
    const std::filesystem::path log = folder_.path() / "code.log";
    Subprocess::Options options;
    options.log = log;
    Subprocess made({SORRELBY_SERVER_EXECUTABLE, "--data", (folder_.path() / "data").string(), "--make-sign-in-code",
                     email},
                    options);
    EXPECT_EQ(made.finish(), 0) << readFile(log);
    std::smatch found;
    const std::string text = readFile(log);
    EXPECT_TRUE(std::regex_search(text, found, std::regex(R"(sign-in code for ana@example\.org: ([A-Z0-9]{8}))")))
        << text;
    return found.empty() ? std::string() : found[1].str();
  }

  int appends() const { return server_->countInLog(R"( POST /journal 200 )"); }

  void signUp(ProgramWindow& one) {
    ASSERT_TRUE(one.click("Sign in to my backup")) << one.shownNames();
    ASSERT_TRUE(one.click("Create one")) << one.shownNames();
    ASSERT_TRUE(one.click("E-mail address")) << one.shownNames();
    one.type(email);
    ASSERT_TRUE(one.click("Send Code")) << one.shownNames();
    const auto code = server_->waitInLog(R"(sign-up code for ana@example\.org: (\d{6}))");
    ASSERT_TRUE(code) << server_->log() << one.log() << one.shownNames();
    ASSERT_TRUE(one.click("6-digit code")) << one.shownNames();
    one.type(QString::fromStdString(*code));
    ASSERT_TRUE(one.click("Continue")) << one.shownNames();
    ASSERT_TRUE(one.click("Password")) << one.shownNames();
    one.type(password);
    ASSERT_TRUE(one.click("Create Account")) << one.shownNames();
    ASSERT_TRUE(one.waitFor("Backup on")) << one.shownNames();
  }

  void signInByCode(ProgramWindow& two) {
    ASSERT_TRUE(two.click("Sign in to my backup")) << two.shownNames();
    ASSERT_TRUE(two.click("Use a sign-in code")) << two.shownNames();
    ASSERT_TRUE(two.click("Sign-in code")) << two.shownNames();
    two.type(QString::fromStdString(signInCode()));
    ASSERT_TRUE(two.click("Sign In")) << two.shownNames();
  }

  TempFolder folder_;
  int starts_ = 0;
  std::unique_ptr<ServerProgram> server_;
  TestDesktop first_{SORRELBY_EXECUTABLE};
  TestDesktop second_{SORRELBY_EXECUTABLE};
};

TEST_F(ServerJourneys, AThingSyncedBeforeTheServerWasKilledReachesTheOtherDevice) {
  ProgramWindow one(first_, serviceArguments());
  signUp(one);
  ASSERT_TRUE(one.click("Add")) << one.shownNames();
  ASSERT_TRUE(one.click("Dental check-up")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Every year")) << one.shownNames();
  ASSERT_TRUE(one.click("Add")) << one.shownNames();
  ASSERT_TRUE(one.waitForGone("How often?")) << one.shownNames();
  ASSERT_TRUE(eventually([&] { return appends() > 0; })) << server_->log() << one.log();

  // What the server answered is on its disk: a kill loses none of it.
  restartServer();

  ProgramWindow two(second_, serviceArguments());
  signInByCode(two);
  EXPECT_TRUE(two.waitFor("Dental check-up")) << two.shownNames();
  // The window shows the thing once it is merged; the book marks the line as the
  // account's when the pass that read it ends. Both books agree once both passes have.
  EXPECT_TRUE(eventually([&] { return dentalLines(second_.book()) == dentalLines(first_.book()); }))
      << dentalLines(first_.book()) << dentalLines(second_.book());
  EXPECT_EQ(one.quit(), 0) << one.log();
  EXPECT_EQ(two.quit(), 0) << two.log();

  const std::string first = dentalLines(first_.book());
  EXPECT_NE(first.find("trackers|"), std::string::npos) << first;
  EXPECT_EQ(dentalLines(second_.book()), first);
}

}  // namespace server_journeys_test
}  // namespace sorrelby
