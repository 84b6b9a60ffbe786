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

#include "Sorrelby/store/BookDatabase.h"
#include "tests/e2e/BackupJourneys.h"
#include "tests/support/FakeBackupService.h"
#include "tests/support/ProgramWindow.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace two_devices_test {

using namespace sorrelby::backup_journeys;
using sorrelby::testing::FakeBackupService;

constexpr const char* email = "ana@example.org";
constexpr const char* password = "correct horse battery";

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

  // The first device signs up with the code the service mails.
  void signUp(ProgramWindow& one) {
    backup_journeys::signUp(one, email, password, [&]() -> std::optional<std::string> {
      if (!eventually([&] { return service_.signupCode(email).has_value(); })) return std::nullopt;
      return service_.signupCode(email);
    });
  }

  // The second device signs in with a code that the first would show.
  void signInByCode(ProgramWindow& two) { backup_journeys::signInByCode(two, service_.makeLinkCode(email)); }

  // How many journal appends the service has received.
  int appends() const {
    int count = 0;
    for (const auto& request : service_.requests()) {
      if (request.method == "POST" && request.path == "journal") ++count;
    }
    return count;
  }

  FakeBackupService service_{serviceSettings()};
  FakeBackupService::Https https_{service_};
  TempFolder certificate_;
  TestDesktop first_{SORRELBY_EXECUTABLE};
  TestDesktop second_{SORRELBY_EXECUTABLE};
};

TEST_F(TwoDeviceJourneys, AThingAddedOnOneDeviceAppearsOnTheOtherAfterItsSync) {
  ProgramWindow one(first_, serviceArguments());
  signUp(one);
  // A thing added after the sign-up goes to the service with the next sync.
  ASSERT_TRUE(one.click("Add")) << one.shownNames();
  ASSERT_TRUE(one.click("Dental check-up")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Every year")) << one.shownNames();
  ASSERT_TRUE(one.click("Add")) << one.shownNames();
  ASSERT_TRUE(one.waitForGone("How often?")) << one.shownNames();
  EXPECT_TRUE(eventually([&] { return appends() > 0; }, 30'000));

  // The second device signs in by code and brings the thing back.
  ProgramWindow two(second_, serviceArguments());
  signInByCode(two);
  EXPECT_TRUE(two.waitFor("Dental check-up", 30'000)) << two.shownNames();
  EXPECT_EQ(one.quit(), 0) << one.log();
  EXPECT_EQ(two.quit(), 0) << two.log();

  // The same thing, under the same id, in both books.
  const std::string first = dentalLines(first_.book());
  EXPECT_NE(first.find("trackers|"), std::string::npos) << first;
  EXPECT_EQ(dentalLines(second_.book()), first);
}

class MassDeletionJourneys : public TwoDeviceJourneys, public ::testing::WithParamInterface<MassDeletionAnswer> {};

TEST_P(MassDeletionJourneys, DeletingAGroupOfManyThingsIsHeldUntilTheAnswerIsCarriedOut) {
  std::filesystem::create_directories(first_.dataFolder());
  {
    BookDatabase book(first_.book());
    ASSERT_EQ(book.writeBook(choirBook()), std::nullopt);
  }
  ProgramWindow one(first_, serviceArguments());
  signUp(one);
  ASSERT_TRUE(eventually([&] { return appends() > 0; })) << one.shownNames();
  deleteTheChoirAndAnswer(one, GetParam(), [&] { return appends(); });
  if (HasFatalFailure()) return;

  ProgramWindow two(second_, serviceArguments());
  signInByCode(two);
  expectTheAnswerOnBoth(one, two, first_, second_, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Answers, MassDeletionJourneys, ::testing::ValuesIn(massDeletionAnswers), answerName);

}  // namespace two_devices_test
}  // namespace sorrelby
