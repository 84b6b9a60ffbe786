// Two devices through the backup service: two programs with data folders, displays and
// buses of their own, signed up and signed in through the backup wizard against the
// fake service over HTTPS on 127.0.0.1.

#include <gtest/gtest.h>

#include <QString>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeBackupService.h"
#include "tests/support/ProgramWindow.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace {

using sorrelby::testing::FakeBackupService;

constexpr const char* email = "ana@example.org";
constexpr const char* password = "correct horse battery";

// The book's lines of the dental check-up, through the sqlite3 tool.
std::string dentalLines(const std::filesystem::path& book) {
  return runCommand({"sqlite3", "-readonly", book.string(),
                     "SELECT tbl, id, alive FROM line WHERE book LIKE '%Dental check-up%' ORDER BY tbl, id;"})
      .output;
}

class TwoDeviceJourneys : public ::testing::Test {
 protected:
  TwoDeviceJourneys() {
    writeFile(certificate_.path() / "service.pem", FakeBackupService::Https::trustedCertificatePEM());
  }

  static FakeBackupService::Settings serviceSettings() {
    FakeBackupService::Settings settings;
    settings.now = Instant::fromSeconds(double(std::time(nullptr)));
    return settings;
  }

  // The arguments that point a program at the fake service.
  std::vector<std::string> serviceArguments() const {
    const std::string base = https_.baseURL();
    return {"--test-service=" + base.substr(std::string("https://").size()),
            "--test-service-certificate=" + (certificate_.path() / "service.pem").string()};
  }

  FakeBackupService service_{serviceSettings()};
  FakeBackupService::Https https_{service_};
  TempFolder certificate_;
  TestDesktop first_{SORRELBY_EXECUTABLE};
  TestDesktop second_{SORRELBY_EXECUTABLE};
};

TEST_F(TwoDeviceJourneys, AThingAddedOnOneDeviceAppearsOnTheOtherAfterItsSync) {
  // The first device signs up with the code the service mails.
  ProgramWindow one(first_, serviceArguments());
  ASSERT_TRUE(one.click("Sign in to my backup")) << one.shownNames();
  ASSERT_TRUE(one.click("Create one")) << one.shownNames();
  ASSERT_TRUE(one.click("E-mail address")) << one.shownNames();
  one.type(email);
  ASSERT_TRUE(one.click("Send Code")) << one.shownNames();
  ASSERT_TRUE(eventually([&] { return service_.signupCode(email).has_value(); })) << one.shownNames();
  ASSERT_TRUE(one.click("6-digit code")) << one.shownNames();
  one.type(QString::fromStdString(*service_.signupCode(email)));
  ASSERT_TRUE(one.click("Continue")) << one.shownNames();
  ASSERT_TRUE(one.click("Password")) << one.shownNames();
  one.type(password);
  ASSERT_TRUE(one.click("Create Account")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Backup on")) << one.shownNames();
  // A thing added after the sign-up goes to the service with the next sync.
  ASSERT_TRUE(one.click("Add")) << one.shownNames();
  ASSERT_TRUE(one.click("Dental check-up")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Every year")) << one.shownNames();
  ASSERT_TRUE(one.click("Add")) << one.shownNames();
  ASSERT_TRUE(one.waitForGone("How often?")) << one.shownNames();
  const auto appended = [&] {
    for (const auto& request : service_.requests()) {
      if (request.method == "POST" && request.path == "journal") return true;
    }
    return false;
  };
  EXPECT_TRUE(eventually(appended, 30'000));

  // The second device signs in with a code that the first would show, and brings the thing back.
  ProgramWindow two(second_, serviceArguments());
  ASSERT_TRUE(two.click("Sign in to my backup")) << two.shownNames();
  ASSERT_TRUE(two.click("Use a sign-in code")) << two.shownNames();
  ASSERT_TRUE(two.click("Sign-in code")) << two.shownNames();
  two.type(QString::fromStdString(service_.makeLinkCode(email)));
  ASSERT_TRUE(two.click("Sign In")) << two.shownNames();
  EXPECT_TRUE(two.waitFor("Dental check-up", 30'000)) << two.shownNames();
  EXPECT_EQ(one.quit(), 0) << one.log();
  EXPECT_EQ(two.quit(), 0) << two.log();

  // The same thing, under the same id, in both books.
  const std::string first = dentalLines(first_.book());
  EXPECT_NE(first.find("trackers|"), std::string::npos) << first;
  EXPECT_EQ(dentalLines(second_.book()), first);
}

}  // namespace
}  // namespace sorrelby
