// Programs through the sorrelby-server program itself, on its SQLite storage over
// HTTPS on 127.0.0.1: signed up and signed in by code through the backup wizard,
// syncing a thing with the server killed and started again between the two
// devices, sharing a thing with someone who marks it done, the mass-deletion
// question, and a saved day read back for a restore.

#include <gtest/gtest.h>

#include <QString>
#include <signal.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Sorrelby/store/BookDatabase.h"
#include "core/cloud/CloudFiles.h"
#include "core/cloud/CloudJournal.h"
#include "core/sharing/ShareCard.h"
#include "core/sync/RestoreReaders.h"
#include "core/sync/SyncPass.h"
#include "platform/http/CurlTransport.h"
#include "server/Service.h"
#include "server/SqliteStorage.h"
#include "tests/e2e/BackupJourneys.h"
#include "tests/support/ProgramWindow.h"
#include "tests/support/ServerProgram.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCertificate.h"

namespace sorrelby {
namespace server_journeys_test {

using namespace sorrelby::backup_journeys;
using sorrelby::testing::ServerProgram;
using sorrelby::testing::TestCertificate;

constexpr const char* email = "ana@example.org";
constexpr const char* password = "correct horse battery";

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
    backup_journeys::signUp(one, email, password,
                            [&] { return server_->waitInLog(R"(sign-up code for ana@example\.org: (\d{6}))"); });
  }

  void signInByCode(ProgramWindow& two) { backup_journeys::signInByCode(two, signInCode()); }

  // Signs the program up and adds the catalogue's dental check-up, which its next
  // sync sends.
  void signUpAndAddTheDentalCheckUp(ProgramWindow& one) {
    ASSERT_NO_FATAL_FAILURE(signUp(one));
    ASSERT_TRUE(one.click("Add")) << one.shownNames();
    ASSERT_TRUE(one.click("Dental check-up")) << one.shownNames();
    ASSERT_TRUE(one.waitFor("Every year")) << one.shownNames();
    ASSERT_TRUE(one.click("Add")) << one.shownNames();
    ASSERT_TRUE(one.waitForGone("How often?")) << one.shownNames();
    ASSERT_TRUE(eventually([&] { return appends() > 0; })) << server_->log();
  }

  // The server's storage, opened beside the running program as a second connection.
  server::SqliteStorage& storage() {
    if (!storage_) {
      storage_ = std::make_unique<server::SqliteStorage>(folder_.path() / "data" / server::SqliteStorage::fileName);
    }
    return *storage_;
  }

  TempFolder folder_;
  int starts_ = 0;
  std::unique_ptr<ServerProgram> server_;
  std::unique_ptr<server::SqliteStorage> storage_;
  TestDesktop first_{SORRELBY_EXECUTABLE};
  TestDesktop second_{SORRELBY_EXECUTABLE};
};

TEST_F(ServerJourneys, AThingSyncedBeforeTheServerWasKilledReachesTheOtherDevice) {
  ProgramWindow one(first_, serviceArguments());
  ASSERT_NO_FATAL_FAILURE(signUpAndAddTheDentalCheckUp(one));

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

// Whether a shown name starts with `prefix`.
bool showsNameStartingWith(ProgramWindow& window, const QString& prefix) {
  const std::vector<QString> names = window.shownNameList();
  return std::any_of(names.begin(), names.end(), [&](const QString& name) { return name.startsWith(prefix); });
}

CalendarDate today() { return CalendarDate(server::utcDayNumber(Instant::fromSeconds(double(std::time(nullptr))))); }

// Shared with someone from the thing's card: the server keeps the card the link
// leads to, the person marks the thing done on it, and the completion comes back
// to the account: a device signed in afterwards tells who did it and uploads the
// card again with the day it was done.
TEST_F(ServerJourneys, AThingSharedWithSomeoneReachesThemAndTheirCompletionComesBack) {
  ProgramWindow one(first_, serviceArguments());
  ASSERT_NO_FATAL_FAILURE(signUpAndAddTheDentalCheckUp(one));
  ASSERT_TRUE(one.click("To do")) << one.shownNames();
  ASSERT_TRUE(one.click("Dental check-up")) << one.shownNames();
  ASSERT_TRUE(one.click("Share…")) << one.shownNames();
  ASSERT_TRUE(one.click("Your name")) << one.shownNames();
  one.type("Ana");
  ASSERT_TRUE(one.click("Share with")) << one.shownNames();
  one.type("Leo");
  ASSERT_TRUE(one.click("Create link")) << one.shownNames();
  ASSERT_TRUE(one.waitFor("Your link is ready. Send it or copy the message.")) << one.shownNames();
  ASSERT_TRUE(eventually([&] { return server_->countInLog(R"( PUT /shares/cards/\S+ 200 )") > 0; }))
      << server_->log();

  std::vector<server::ShareRecord> shares;
  std::map<std::string, std::string> cards;
  storage().transact([&](server::Transaction& tx) {
    shares = tx.shares(email);
    cards = tx.cards(email);
  });
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].recipient, "Leo");
  ASSERT_TRUE(cards.contains(shares[0].thingId)) << shares[0].thingId;
  const ShareCard card = decodeAs<ShareCard>(JSONValue::parse(cards.at(shares[0].thingId)));
  EXPECT_EQ(card.title, "Dental check-up");
  EXPECT_EQ(card.sharedBy, "Ana");
  EXPECT_FALSE(card.lastDone);

  // Leo marks it done on the card the link shows.
  server::Service service(
      storage(), {}, [] { return Instant::fromSeconds(double(std::time(nullptr))); }, [](const server::CodeMessage&) {});
  const CalendarDate day = today();
  const std::string completion = service.recordCompletion(shares[0].id, day.description(), "Leo", card.openOccurrence);

  ProgramWindow two(second_, serviceArguments());
  ASSERT_NO_FATAL_FAILURE(signInByCode(two));
  EXPECT_TRUE(eventually([&] { return showsNameStartingWith(two, "Leo marked “Dental check-up” done on"); }))
      << two.shownNames();
  EXPECT_TRUE(eventually([&] {
    std::optional<CalendarDate> lastDone;
    storage().transact([&](server::Transaction& tx) {
      const auto written = tx.cards(email);
      if (written.contains(card.thingId)) {
        lastDone = decodeAs<ShareCard>(JSONValue::parse(written.at(card.thingId))).lastDone;
      }
    });
    return lastDone == day;
  })) << server_->log();
  EXPECT_EQ(one.quit(), 0) << one.log();
  EXPECT_EQ(two.quit(), 0) << two.log();
  // The book keeps it as a done occurrence of the thing, under the completion's id.
  EXPECT_EQ(runCommand({"sqlite3", "-readonly", second_.book().string(),
                        "SELECT json_extract(book, '$.value.occurrence.doneBy'), json_extract(book, "
                        "'$.value.trackerId') FROM line WHERE tbl = 'occurrences' AND id = '" +
                            completion + "';"})
                .output,
            "Leo|" + card.thingId + "\n");
}

class ServerMassDeletion : public ServerJourneys, public ::testing::WithParamInterface<MassDeletionAnswer> {};

TEST_P(ServerMassDeletion, DeletingAGroupOfManyThingsIsHeldUntilTheAnswerIsCarriedOut) {
  std::filesystem::create_directories(first_.dataFolder());
  {
    BookDatabase book(first_.book());
    ASSERT_EQ(book.writeBook(choirBook()), std::nullopt);
  }
  ProgramWindow one(first_, serviceArguments());
  ASSERT_NO_FATAL_FAILURE(signUp(one));
  ASSERT_TRUE(eventually([&] { return appends() > 0; })) << server_->log();
  ASSERT_NO_FATAL_FAILURE(deleteTheChoirAndAnswer(one, GetParam(), [&] { return appends(); }));

  ProgramWindow two(second_, serviceArguments());
  ASSERT_NO_FATAL_FAILURE(signInByCode(two));
  expectTheAnswerOnBoth(one, two, first_, second_, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Answers, ServerMassDeletion, ::testing::ValuesIn(massDeletionAnswers), answerName);

// A past day as the server keeps it, read back as a restore reads it: the journal's
// day holds what a program synced, and the device files a device wrote that day
// are its versions of the day; both outlive a kill of the server.
TEST_F(ServerJourneys, ASavedDayReadsBackFromTheJournalAndTheDeviceFilesAfterAKill) {
  ProgramWindow one(first_, serviceArguments());
  ASSERT_NO_FATAL_FAILURE(signUpAndAddTheDentalCheckUp(one));

  // A device of the test's own, signed in by code, writes its file through a sync pass.
  const auto transport = std::make_shared<CurlTransport>(
      CurlTransport::Settings{std::chrono::seconds(60), TestCertificate::loopback().certificatePEM});
  const std::string base = "https://" + server_->hostAndPort();
  const DeviceRegistration desk{"desk-0000000d", "Desk", "linux", std::nullopt};
  const Session session = CloudClient(base, transport).link(signInCode(), desk);
  const CloudClient client(base, session.token, std::nullopt, transport);
  GlobalState written;
  Contact bea;
  bea.id = "contact-bea";
  bea.firstName = "Bea";
  written.contacts.set(bea.id, Stamped<Contact>(bea, "2026-01-02T10:00:00.000Z", desk.id));
  const SyncReport wrote =
      SyncPass(std::make_shared<CloudFiles>(client), desk.id).run(written, SyncMemory{}, "2026-01-02T10:00:00.000Z");
  ASSERT_TRUE(wrote.wrote);

  restartServer();
  const std::optional<Instant> serverDate = client.listJournal(0).serverDate;
  ASSERT_TRUE(serverDate);
  const CalendarDate day(server::utcDayNumber(*serverDate));

  const std::optional<GlobalState> journalDay = dayState(CloudJournal(client), day, 1);
  ASSERT_TRUE(journalDay);
  EXPECT_TRUE(std::any_of(journalDay->trackers.begin(), journalDay->trackers.end(),
                          [](const auto& row) { return row.second.value.title == "Dental check-up"; }));
  const std::optional<GlobalState> filesDay = dayState(CloudFiles(client), day);
  ASSERT_TRUE(filesDay);
  EXPECT_TRUE(filesDay->contacts.contains(bea.id));
  EXPECT_TRUE(filesDay->trackers.empty()) << "the program keeps no device file";
  EXPECT_EQ(one.quit(), 0) << one.log();
}

}  // namespace server_journeys_test
}  // namespace sorrelby
