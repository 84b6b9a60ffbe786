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
#include "core/state/GlobalState.h"
#include "tests/support/FakeBackupService.h"
#include "tests/support/ProgramWindow.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace two_devices_test {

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

  // The first device signs up with the code the service mails.
  // A fresh book's agenda links to the wizard; otherwise it starts from the Backup tab.
  void signUp(ProgramWindow& one) {
    if (one.find("Sign in to my backup").visible) {
      ASSERT_TRUE(one.click("Sign in to my backup")) << one.shownNames();
    } else {
      ASSERT_TRUE(one.click("Settings")) << one.shownNames();
      ASSERT_TRUE(one.click("Backup")) << one.shownNames();
      ASSERT_TRUE(one.click("Turn on backup")) << one.shownNames();
    }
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
  }

  // The second device signs in with a code that the first would show.
  void signInByCode(ProgramWindow& two) {
    ASSERT_TRUE(two.click("Sign in to my backup")) << two.shownNames();
    ASSERT_TRUE(two.click("Use a sign-in code")) << two.shownNames();
    ASSERT_TRUE(two.click("Sign-in code")) << two.shownNames();
    two.type(QString::fromStdString(service_.makeLinkCode(email)));
    ASSERT_TRUE(two.click("Sign In")) << two.shownNames();
  }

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

// A book of 40 things kept for one group, and a contact whose card shows that a
// sync came through.
constexpr int choirThings = 40;

GlobalState choirBook() {
  constexpr const char* at = "2026-01-02T10:00:00.000Z";
  constexpr const char* by = "device-a";
  const std::string choir = "group-5f0c2a8e-7d41-4b6e-9c3a-2e8f1b7d6a90";
  GlobalState state;
  Contact ana;
  ana.id = "contact-ana-martin";
  ana.firstName = "Ana";
  ana.lastName = "Martin";
  state.contacts.set(ana.id, Stamped<Contact>(ana, at, by));
  state.groups.set(choir, Stamped<ContactGroup>(ContactGroup{.id = choir, .name = "Choir", .sortOrder = 10}, at, by));
  for (int index = 1; index <= choirThings; ++index) {
    Tracker thing;
    thing.id = "choir-" + std::to_string(index);
    thing.title = "Rehearsal " + std::to_string(index);
    thing.category = "health";
    thing.groupId = choir;
    state.trackers.set(thing.id, Stamped<Tracker>(thing, at, by));
  }
  return state;
}

// The live things of a book, through the sqlite3 tool.
int liveThings(const std::filesystem::path& book) {
  return std::stoi(runCommand({"sqlite3", "-readonly", book.string(),
                               "SELECT count(*) FROM line WHERE tbl = 'trackers' AND alive = 1;"})
                       .output);
}

struct MassDeletionAnswer {
  const char* button;
  // Whether the group and its things are still in both books afterwards.
  bool kept;
};

class MassDeletionJourneys : public TwoDeviceJourneys, public ::testing::WithParamInterface<MassDeletionAnswer> {};

TEST_P(MassDeletionJourneys, DeletingAGroupOfManyThingsIsHeldUntilTheAnswerIsCarriedOut) {
  std::filesystem::create_directories(first_.dataFolder());
  {
    BookDatabase book(first_.book());
    ASSERT_EQ(book.writeBook(choirBook()), std::nullopt);
  }
  ProgramWindow one(first_, serviceArguments());
  signUp(one);
  ASSERT_TRUE(eventually([&] { return appends() > 0; }, 30'000)) << one.shownNames();

  // The group's card is the last one with an "Edit" button; deleting the group deletes its things.
  ASSERT_TRUE(one.click("Contacts")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Choir")) << one.shownNames();
  ASSERT_TRUE(one.click("Edit")) << one.shownNames();
  ASSERT_TRUE(one.click("Delete Group")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Delete the group Choir?")) << one.shownNames();
  ASSERT_TRUE(one.click("Delete Group")) << one.shownNames();
  ASSERT_TRUE(one.waitForGone("Choir")) << one.shownNames();

  // The next sync holds the deletion; the window's notice leads to the question.
  ASSERT_TRUE(one.waitFor("Many items were deleted at once. Confirm or restore them before syncing resumes.", 30'000))
      << one.shownNames();
  ASSERT_TRUE(one.click("Backup settings…")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Many deletions are waiting")) << one.shownNames();
  const int appendsBeforeAnswer = appends();
  ASSERT_TRUE(one.click(GetParam().button)) << one.shownNames();
  ASSERT_TRUE(one.waitForGone("Many deletions are waiting", 30'000)) << one.shownNames();
  if (GetParam().kept) {
    EXPECT_TRUE(one.waitFor("Choir")) << one.shownNames();
  } else {
    EXPECT_TRUE(eventually([&] { return appends() > appendsBeforeAnswer; }, 30'000));
  }

  // A second device signed in afterwards holds what the answer left in the backup.
  ProgramWindow two(second_, serviceArguments());
  signInByCode(two);
  ASSERT_TRUE(two.click("Contacts")) << two.shownNames();
  ASSERT_TRUE(two.waitFor("Ana Martin", 30'000)) << two.shownNames();
  EXPECT_EQ(two.find("Choir").found, GetParam().kept) << two.shownNames();
  EXPECT_EQ(one.quit(), 0) << one.log();
  EXPECT_EQ(two.quit(), 0) << two.log();

  const int expected = GetParam().kept ? choirThings : 0;
  EXPECT_EQ(liveThings(first_.book()), expected);
  EXPECT_EQ(liveThings(second_.book()), expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, MassDeletionJourneys,
                         ::testing::Values(MassDeletionAnswer{"Delete Them", false},
                                           MassDeletionAnswer{"Put Them Back", true}),
                         [](const ::testing::TestParamInfo<MassDeletionAnswer>& answer) {
                           return std::string(answer.param.kept ? "PutBack" : "Sent");
                         });

}  // namespace two_devices_test
}  // namespace sorrelby
