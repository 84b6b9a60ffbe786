// Accounts done properly, on every storage: codes single-use and expiring,
// attempts limited per account and per address, one account's token never
// reaching another's records, no secret kept in the clear, and accounts and
// sessions that end: a scheduled deletion carried out at its time, inactive
// accounts deleted, idle tokens refused; a device's last sync kept to the minute.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>

#include "core/values/CalendarDate.h"
#include "core/values/Digest.h"
#include "server/Service.h"
#include "tests/server/StorageKinds.h"
#include "tests/support/TempFolder.h"

namespace sorrelby::server::testing {
namespace accounts_test {

using Json = nlohmann::json;

constexpr const char* password = "correct horse battery";

// The same UTC time of day, `months` calendar months later.
Instant monthsAfter(Instant from, std::int64_t months) {
  const std::int64_t day = utcDayNumber(from);
  const double inDay = from.secondsSince1970 - double(day) * 86400;
  return Instant::fromSeconds(double(CalendarDate(day).addingMonths(months).dayNumber()) * 86400 + inDay);
}

// A storage that counts the writing transactions it passes on.
class CountedStorage : public Storage {
 public:
  explicit CountedStorage(Storage& storage) : storage_(storage) {}
  void transact(const std::function<void(Transaction&)>& work) override {
    ++writes;
    storage_.transact(work);
  }
  void read(const std::function<void(Transaction&)>& work) override { storage_.read(work); }
  int writes = 0;

 private:
  Storage& storage_;
};

class AccountsTest : public ::testing::TestWithParam<StorageKind> {
 protected:
  void SetUp() override {
    if (const std::string why = GetParam().unavailable(); !why.empty()) GTEST_SKIP() << why;
    storage_ = GetParam().open(folder_.path());
    counted_ = std::make_unique<CountedStorage>(*storage_);
    service_ = newService();
  }
  // Another service over the same storage, as another server process would be.
  std::unique_ptr<Service> newService() {
    ServiceSettings settings;
    settings.passwordCost = PasswordCost::quickest();
    return std::make_unique<Service>(*counted_, settings, [this] { return now_; },
                                     [this](const CodeMessage& m) { codes_[m.email] = m.code; });
  }

  HttpResponse send(const std::string& method, const std::string& target, const Json& body = nullptr,
                    const std::string& token = {}, const std::string& address = "192.0.2.1") {
    HttpHeaders headers;
    std::string text;
    if (!body.is_null()) {
      headers.emplace_back("Content-Type", "application/json");
      text = body.dump();
    }
    if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
    return service_->handle(requestOf(method, target, headers, text, address));
  }
  HttpResponse sendBytes(const std::string& method, const std::string& target, const std::string& bytes,
                         const std::string& token) {
    HttpHeaders headers{{"Content-Type", "application/octet-stream"},
                        {"Content-Digest", contentDigest(bytes)},
                        {"Authorization", "Bearer " + token}};
    return service_->handle(requestOf(method, target, headers, bytes, "192.0.2.1"));
  }
  static std::string code(const HttpResponse& answer) {
    const Json body = Json::parse(answer.body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"]["code"].get<std::string>() : "";
  }
  static Json device(const std::string& id) { return Json{{"id", id}, {"name", "Laptop"}, {"platform", "linux"}}; }

  // Signs an address up through the three steps; gives the session's token.
  std::string signUp(const std::string& email, const std::string& deviceId = "d1") {
    EXPECT_EQ(send("POST", "/signup/code", {{"email", email}, {"lang", "fr"}}).status, 204);
    const HttpResponse verified = send("POST", "/signup/verify", {{"email", email}, {"code", codes_[email]}});
    EXPECT_EQ(verified.status, 200) << verified.body;
    const std::string reference = Json::parse(verified.body)["signup"];
    const HttpResponse made = send("POST", "/signup/password", {{"signup", reference},
                                                                 {"password", password},
                                                                 {"device", device(deviceId)},
                                                                 {"marketingConsent", false}});
    EXPECT_EQ(made.status, 200) << made.body;
    return Json::parse(made.body)["token"];
  }

  TempFolder folder_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<CountedStorage> counted_;
  std::unique_ptr<Service> service_;
  Instant now_ = Instant::fromSeconds(1772442000);
  std::map<std::string, std::string> codes_;
};

TEST_P(AccountsTest, AnotherAccountsTokenGetsNothingOfTheFirst) {
  const std::string ana = signUp("ana@example.org", "ana-laptop");
  ASSERT_EQ(sendBytes("POST", "/journal", "ana's batch", ana).status, 200);
  ASSERT_EQ(service_->handle(requestOf("PUT", "/files/devices/ana-laptop.bin",
                                       {{"Content-Type", "application/octet-stream"},
                                        {"If-None-Match", "*"},
                                        {"Authorization", "Bearer " + ana}},
                                       "ana's state"))
                .status,
            200);
  const HttpResponse shared = send("POST", "/shares", {{"thingId", "t1"}, {"recipient", "Cleo"}}, ana);
  ASSERT_EQ(shared.status, 201);
  const std::string shareId = Json::parse(shared.body)["id"];
  service_->recordCompletion(shareId, "2026-03-02", "Cleo", std::nullopt);

  const std::string ben = signUp("ben@example.org", "ben-desk");
  const Json journal = Json::parse(send("GET", "/journal?after=0", nullptr, ben).body);
  EXPECT_EQ(journal["head"], 0);
  EXPECT_TRUE(journal["batches"].empty());
  const Json devices = Json::parse(send("GET", "/devices", nullptr, ben).body)["devices"];
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0]["id"], "ben-desk");
  EXPECT_EQ(code(send("DELETE", "/devices/ana-laptop", nullptr, ben)), "device_not_found");
  EXPECT_TRUE(Json::parse(send("GET", "/files", nullptr, ben).body)["files"].empty());
  EXPECT_EQ(code(send("GET", "/files/devices/ana-laptop.bin", nullptr, ben)), "file_not_found");
  EXPECT_TRUE(Json::parse(send("GET", "/versions?date=2026-03-02", nullptr, ben).body)["files"].empty());
  EXPECT_EQ(code(send("GET", "/versions/ana-laptop/2026-03-02.bin", nullptr, ben)), "file_not_found");
  EXPECT_TRUE(Json::parse(send("GET", "/shares", nullptr, ben).body)["shares"].empty());
  EXPECT_EQ(code(send("DELETE", "/shares/" + shareId + "?after=99", nullptr, ben)), "share_not_found");
  EXPECT_TRUE(Json::parse(send("GET", "/shares/news?after=0", nullptr, ben).body)["completions"].empty());
  EXPECT_EQ(Json::parse(send("GET", "/account", nullptr, ben).body)["email"], "ben@example.org");

  // And the first account still has all of its own.
  EXPECT_EQ(Json::parse(send("GET", "/journal?after=0", nullptr, ana).body)["head"], 1);
  EXPECT_EQ(Json::parse(send("GET", "/shares/news?after=0", nullptr, ana).body)["last"], 1);
}

TEST_P(AccountsTest, TokensAreCheckedAndEndWithTheirDevice) {
  const std::string ana = signUp("ana@example.org", "d1");
  EXPECT_EQ(code(send("GET", "/account")), "unauthenticated");
  EXPECT_EQ(code(send("GET", "/account", nullptr, ana + "0")), "unauthenticated");
  EXPECT_EQ(code(send("GET", "/account", nullptr, ana.substr(0, ana.size() - 1))), "unauthenticated");
  EXPECT_EQ(send("DELETE", "/devices/d1", nullptr, ana).status, 204);
  EXPECT_EQ(code(send("GET", "/account", nullptr, ana)), "device_removed");
}

TEST_P(AccountsTest, SignupCodesAreSingleUseExpiringAndLimited) {
  const std::string email = "ana@example.org";
  ASSERT_EQ(send("POST", "/signup/code", {{"email", email}, {"lang", "fr"}}).status, 204);
  const std::string right = codes_[email];
  const std::string wrong = right == "000000" ? "000001" : "000000";

  // Wrong, then right, then the same code again.
  EXPECT_EQ(code(send("POST", "/signup/verify", {{"email", email}, {"code", wrong}})), "code_invalid");
  EXPECT_EQ(send("POST", "/signup/verify", {{"email", email}, {"code", right}}).status, 200);
  EXPECT_EQ(code(send("POST", "/signup/verify", {{"email", email}, {"code", right}})), "code_invalid");

  // Expired.
  now_ = now_.adding(61);
  ASSERT_EQ(send("POST", "/signup/code", {{"email", email}, {"lang", "fr"}}).status, 204);
  const std::string second = codes_[email];
  now_ = now_.adding(15 * 60 + 1);
  EXPECT_EQ(code(send("POST", "/signup/verify", {{"email", email}, {"code", second}})), "code_expired");

  // The fifth wrong one, and the right one after it.
  ASSERT_EQ(send("POST", "/signup/code", {{"email", email}, {"lang", "fr"}}).status, 204);
  const std::string third = codes_[email];
  const std::string miss = third == "000000" ? "000001" : "000000";
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(code(send("POST", "/signup/verify", {{"email", email}, {"code", miss}})), "code_invalid") << i;
  }
  EXPECT_EQ(code(send("POST", "/signup/verify", {{"email", email}, {"code", miss}})), "code_attempts_exceeded");
  EXPECT_EQ(code(send("POST", "/signup/verify", {{"email", email}, {"code", third}})), "code_attempts_exceeded");
}

TEST_P(AccountsTest, SignInCodesAreSingleUseAndExpire) {
  service_->addAccount("ana@example.org", password, "fr");
  const Json body = {{"code", service_->makeLinkCode("ana@example.org")}, {"device", device("d1")}};
  EXPECT_EQ(code(send("POST", "/auth/link", {{"code", "ABCDEFGH"}, {"device", device("d1")}})), "code_invalid");
  EXPECT_EQ(send("POST", "/auth/link", body).status, 200);
  EXPECT_EQ(code(send("POST", "/auth/link", body)), "code_invalid") << "used once";

  const Json old = {{"code", service_->makeLinkCode("ana@example.org")}, {"device", device("d1")}};
  now_ = now_.adding(15 * 60 + 1);
  EXPECT_EQ(code(send("POST", "/auth/link", old)), "code_expired");
  EXPECT_EQ(code(send("POST", "/auth/link", old)), "code_invalid");
}

TEST_P(AccountsTest, FailedSignInsAreLimitedPerAccountAndPerAddress) {
  service_->addAccount("ana@example.org", password, "fr");
  const auto login = [&](const std::string& email, const std::string& pass, const std::string& address) {
    return send("POST", "/auth/login", {{"email", email}, {"password", pass}, {"device", device("d1")}}, {},
                address);
  };
  EXPECT_EQ(login("ana@example.org", password, "192.0.2.1").status, 200);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(code(login("ana@example.org", "guess " + std::to_string(i), "198.51.100." + std::to_string(i))),
              "credentials_invalid");
  }
  // The account is closed for the window, to every address, even to its password.
  const HttpResponse limited = login("ana@example.org", password, "192.0.2.1");
  EXPECT_EQ(code(limited), "rate_limited");
  EXPECT_TRUE(limited.header("Retry-After"));
  now_ = now_.adding(15 * 60);
  EXPECT_EQ(login("ana@example.org", password, "192.0.2.1").status, 200);

  // One address trying many accounts.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(code(login("nobody" + std::to_string(i) + "@example.org", "guess", "203.0.113.9")),
              "credentials_invalid");
  }
  EXPECT_EQ(code(login("ana@example.org", password, "203.0.113.9")), "rate_limited");
  EXPECT_EQ(login("ana@example.org", password, "192.0.2.1").status, 200) << "other addresses go on";
  // Guessing sign-in codes from that address is closed too.
  EXPECT_EQ(code(send("POST", "/auth/link", {{"code", "ABCDEFGH"}, {"device", device("d1")}}, {}, "203.0.113.9")),
            "rate_limited");
}

TEST_P(AccountsTest, PasswordsAreCheckedAgainstTheirHash) {
  const std::string token = signUp("ana@example.org");
  const auto login = [&](const std::string& pass) {
    return send("POST", "/auth/login", {{"email", "ana@example.org"}, {"password", pass}, {"device", device("d2")}});
  };
  EXPECT_EQ(login(password).status, 200);
  EXPECT_EQ(code(login(std::string(password) + " ")), "credentials_invalid");
  EXPECT_EQ(code(login("")), "credentials_invalid");
  EXPECT_EQ(code(send("POST", "/account/delete", {{"password", "nope"}}, token)), "credentials_invalid");
  EXPECT_EQ(send("POST", "/account/delete", {{"password", password}}, token).status, 200);
  storage_->transact([](Transaction& tx) {
    const auto account = tx.account("ana@example.org");
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->passwordHash.starts_with("$argon2id$")) << account->passwordHash;
  });
}

TEST_P(AccountsTest, NoPasswordCodeOrTokenIsStoredInTheClear) {
  if (GetParam().name != "Sqlite") GTEST_SKIP() << "reads the SQLite file";
  const std::string token = signUp("ana@example.org");
  // A code still waiting to be verified.
  ASSERT_EQ(send("POST", "/signup/code", {{"email", "cleo@example.org"}, {"lang", "fr"}}).status, 204);
  const std::string signupCode = codes_["cleo@example.org"];
  service_->addAccount("ben@example.org", "another secret pass", "en");
  const std::string linkCode = service_->makeLinkCode("ben@example.org");
  const HttpResponse linked = send("POST", "/auth/link", {{"code", linkCode}, {"device", device("d1")}});
  const std::string linkToken = Json::parse(linked.body)["token"];
  storage_.reset();  // closes the file, its log written back

  std::string bytes;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    bytes += readFile(entry.path());
  }
  ASSERT_NE(bytes.find("ana@example.org"), std::string::npos) << "the file was read";
  for (const std::string& secret : {std::string(password), std::string("another secret pass"), token, linkToken,
                                    linkCode, signupCode}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  }
}

// A scheduled deletion is final and takes effect at its second, whether the
// sweep or one of the account's own requests gets there first.
TEST_P(AccountsTest, AScheduledDeletionIsCarriedOutAtItsTimeAndNotBefore) {
  enum class First { sweep, request, signIn };
  for (const First first : {First::sweep, First::request, First::signIn}) {
    SCOPED_TRACE(int(first));
    const std::string ana = "ana" + std::to_string(int(first)) + "@example.org";
    const std::string token = signUp(ana, "ana-laptop");
    ASSERT_EQ(sendBytes("POST", "/journal", "ana's batch", token).status, 200);
    ASSERT_EQ(send("POST", "/shares", {{"thingId", "t1"}, {"recipient", "Cleo"}}, token).status, 201);
    const HttpResponse scheduled = send("POST", "/account/delete", {{"password", password}}, token);
    ASSERT_EQ(scheduled.status, 200) << scheduled.body;
    const std::string effectiveAt = Json::parse(scheduled.body)["effectiveAt"];
    const Instant at = now_.adding(30 * 86400.0);
    ASSERT_EQ(effectiveAt, isoText(at));

    // A second before: everything still there, and signing in again cancels nothing.
    now_ = at.adding(-1);
    EXPECT_EQ(service_->sweep().accountsDeleted, 0);
    EXPECT_EQ(send("POST", "/auth/login", {{"email", ana}, {"password", password}, {"device", device("d2")}}).status,
              200);
    const HttpResponse account = send("GET", "/account", nullptr, token);
    ASSERT_EQ(account.status, 200);
    EXPECT_EQ(Json::parse(account.body)["deletionScheduledAt"], effectiveAt);

    now_ = at;
    switch (first) {
      case First::sweep:
        EXPECT_EQ(service_->sweep().accountsDeleted, 1);
        EXPECT_EQ(code(send("GET", "/account", nullptr, token)), "unauthenticated");
        break;
      case First::request:
        EXPECT_EQ(code(send("GET", "/journal?after=0", nullptr, token)), "unauthenticated");
        break;
      case First::signIn:
        EXPECT_EQ(code(send("POST", "/auth/login", {{"email", ana}, {"password", password}, {"device", device("d3")}})),
                  "credentials_invalid");
        break;
    }
    EXPECT_EQ(service_->sweep().accountsDeleted, 0) << "nothing is left to delete";
    storage_->transact([&](Transaction& tx) {
      EXPECT_FALSE(tx.account(ana));
      EXPECT_TRUE(tx.devices(ana).empty());
      EXPECT_EQ(tx.journalHead(ana), 0);
      EXPECT_TRUE(tx.shares(ana).empty());
    });
    // The address is free again: signing up starts a new, empty account.
    const std::string again = signUp(ana, "ana-laptop");
    EXPECT_EQ(Json::parse(send("GET", "/journal?after=0", nullptr, again).body)["head"], 0);
    EXPECT_FALSE(Json::parse(send("GET", "/account", nullptr, again).body).contains("deletionScheduledAt"));
  }
}

// A device keeps its place in an account's journal as a number under an epoch.
// An account erased and signed up again under the same address starts a journal
// whose epoch no erased account reached, so that place is not taken for one in
// the new journal; the highest erased epoch never goes down.
TEST_P(AccountsTest, ARecreatedAccountsJournalStartsAtAnEpochNoErasedAccountReached) {
  const auto epochOf = [&](const std::string& token) {
    const HttpResponse listed = send("GET", "/journal?after=0", nullptr, token);
    EXPECT_EQ(listed.status, 200) << listed.body;
    return Json::parse(listed.body)["epoch"].get<std::int64_t>();
  };
  const auto erase = [&](const std::string& token) {
    ASSERT_EQ(send("POST", "/account/delete", {{"password", password}}, token).status, 200);
    now_ = now_.adding(30 * 86400.0);
    ASSERT_EQ(service_->sweep().accountsDeleted, 1);
  };
  const std::string cleo = signUp("cleo@example.org", "cleo-desk");
  EXPECT_EQ(epochOf(cleo), 1) << "a service that erased nothing starts at 1";
  const std::string ana = signUp("ana@example.org", "ana-laptop");
  for (int batch = 0; batch < 3; ++batch) ASSERT_EQ(sendBytes("POST", "/journal", "ana's batch", ana).status, 200);
  service_->bumpEpoch("ana@example.org");
  service_->bumpEpoch("ana@example.org");
  ASSERT_EQ(sendBytes("POST", "/journal", "ana's batch", ana).status, 200);
  ASSERT_EQ(epochOf(ana), 3);
  erase(ana);

  const std::string again = signUp("ana@example.org", "ana-laptop");
  EXPECT_EQ(epochOf(again), 4);
  EXPECT_EQ(Json::parse(send("GET", "/journal?after=0", nullptr, again).body)["head"], 0);
  erase(cleo);
  service_->addAccount("dan@example.org", "dan's password", "en");
  const HttpResponse dan = send("POST", "/auth/login",
                                {{"email", "dan@example.org"}, {"password", "dan's password"}, {"device", device("d1")}});
  ASSERT_EQ(dan.status, 200) << dan.body;
  EXPECT_EQ(epochOf(Json::parse(dan.body)["token"]), 4) << "cleo's epoch 1 leaves the highest at 3";
}

// No authenticated request for the inactivity period deletes an account; any
// request or sign-in within it starts the period again.
TEST_P(AccountsTest, InactiveAccountsAreDeletedAndTouchedOnesSurvive) {
  const Instant start = now_;
  const std::string ana = signUp("ana@example.org", "ana-laptop");
  const std::string ben = signUp("ben@example.org", "ben-desk");
  ASSERT_EQ(sendBytes("POST", "/journal", "ben's batch", ben).status, 200);
  service_->addAccount("cleo@example.org", "cleo's password", "en");

  now_ = monthsAfter(start, 23);
  ASSERT_EQ(send("GET", "/journal?after=0", nullptr, ben).status, 200);
  now_ = monthsAfter(start, 24);
  EXPECT_EQ(service_->sweep().accountsDeleted, 0) << "not a moment early";
  ASSERT_EQ(send("POST", "/auth/login",
                 {{"email", "cleo@example.org"}, {"password", "cleo's password"}, {"device", device("c1")}})
                .status,
            200);

  now_ = monthsAfter(start, 24).adding(2 * 3600);
  const Service::SweepReport report = service_->sweep();
  EXPECT_EQ(report.accountsDeleted, 1);
  EXPECT_TRUE(report.failures.empty());
  EXPECT_EQ(code(send("GET", "/account", nullptr, ana)), "unauthenticated");
  EXPECT_EQ(Json::parse(send("GET", "/journal?after=0", nullptr, ben).body)["head"], 1) << "ben's survives";
  storage_->transact([](Transaction& tx) {
    EXPECT_FALSE(tx.account("ana@example.org"));
    EXPECT_TRUE(tx.account("cleo@example.org")) << "a sign-in counts";
  });
}

// A token unused for the inactivity period stops working, while the account
// lives on through its other devices.
TEST_P(AccountsTest, IdleTokensAreRefusedAndUsedOnesKept) {
  const Instant start = now_;
  const std::string lost = signUp("ana@example.org", "old-laptop");
  const HttpResponse login =
      send("POST", "/auth/login", {{"email", "ana@example.org"}, {"password", password}, {"device", device("desk")}});
  ASSERT_EQ(login.status, 200);
  const std::string used = Json::parse(login.body)["token"];
  for (std::int64_t month = 1; month <= 24; ++month) {
    now_ = monthsAfter(start, month);
    ASSERT_EQ(send("GET", "/account", nullptr, used).status, 200);
  }
  now_ = monthsAfter(start, 24).adding(2 * 3600);
  EXPECT_EQ(code(send("GET", "/account", nullptr, lost)), "unauthenticated");
  EXPECT_EQ(send("GET", "/account", nullptr, used).status, 200);
  const Service::SweepReport report = service_->sweep();
  EXPECT_EQ(report.sessionsEnded, 1);
  EXPECT_EQ(report.accountsDeleted, 0);
  EXPECT_EQ(code(send("GET", "/account", nullptr, lost)), "unauthenticated");
  EXPECT_EQ(send("GET", "/devices", nullptr, used).status, 200);
}

// A deleted account's shares end cleanly for those they were sent to: a
// completion on one is refused as an unknown share, and another account's
// shares and news go on.
TEST_P(AccountsTest, SharesEndWithTheirAccount) {
  const std::string ana = signUp("ana@example.org", "ana-laptop");
  const std::string ben = signUp("ben@example.org", "ben-desk");
  const std::string anasShare =
      Json::parse(send("POST", "/shares", {{"thingId", "t1"}, {"recipient", "Ben"}}, ana).body)["id"];
  const std::string bensShare =
      Json::parse(send("POST", "/shares", {{"thingId", "t9"}, {"recipient", "Ana"}}, ben).body)["id"];
  service_->recordCompletion(anasShare, "2026-03-02", "Ben", std::nullopt);
  service_->recordCompletion(bensShare, "2026-03-02", "Ana", std::nullopt);
  ASSERT_EQ(send("POST", "/account/delete", {{"password", password}}, ana).status, 200);
  now_ = now_.adding(30 * 86400.0);
  ASSERT_EQ(send("GET", "/account", nullptr, ben).status, 200);
  ASSERT_EQ(service_->sweep().accountsDeleted, 1);

  EXPECT_THROW(service_->recordCompletion(anasShare, "2026-04-01", "Ben", std::nullopt), std::invalid_argument);
  const Json shares = Json::parse(send("GET", "/shares", nullptr, ben).body)["shares"];
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0]["id"], bensShare);
  const Json news = Json::parse(send("GET", "/shares/news?after=0", nullptr, ben).body);
  EXPECT_EQ(news["last"], 1);
  EXPECT_EQ(news["completions"].size(), 1u);
  EXPECT_EQ(code(send("DELETE", "/shares/" + anasShare + "?after=0", nullptr, ben)), "share_not_found");
  EXPECT_EQ(send("DELETE", "/shares/" + bensShare + "?after=1", nullptr, ben).status, 204);
}

// A device's last sync is written when the stored one is a minute old or more:
// a reading journal request within the minute writes nothing, not even in a
// transaction of its own, and neither does one served by another process that
// finds a recent stamp stored.
TEST_P(AccountsTest, ADevicesLastSyncIsWrittenOnceAMinuteAtMost) {
  const Instant start = now_;
  const std::string token = signUp("ana@example.org", "d1");
  const auto lastSync = [&] {
    const Json devices = Json::parse(send("GET", "/devices", nullptr, token).body)["devices"];
    return devices.size() == 1 && devices[0].contains("lastSyncAt") ? devices[0]["lastSyncAt"].get<std::string>()
                                                                     : std::string("none");
  };
  const auto at = [&](double seconds) { return isoText(start.adding(seconds)); };
  struct Step {
    double seconds;
    const char* request;
    std::string lastSyncAt;
    // Writing transactions of a listing (an append is one anyway).
    int writes;
    bool otherProcess = false;
  };
  const Step steps[] = {
      {0, "list", at(0), 1},      {30, "list", at(0), 0},  {59, "append", at(0), -1},
      {61, "list", at(61), 1},    {62, "list", at(61), 0}, {90, "list", at(61), 0, true},
      {125, "append", at(125), -1}, {150, "list", at(125), 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.request) + " at +" + std::to_string(int(step.seconds)) + " s");
    now_ = start.adding(step.seconds);
    if (step.otherProcess) service_ = newService();
    const int before = counted_->writes;
    if (std::string(step.request) == "list") {
      ASSERT_EQ(send("GET", "/journal?after=0", nullptr, token).status, 200);
    } else {
      ASSERT_EQ(sendBytes("POST", "/journal", "a batch", token).status, 200);
    }
    if (step.writes >= 0) {
      EXPECT_EQ(counted_->writes - before, step.writes);
    }
    EXPECT_EQ(lastSync(), step.lastSyncAt);
  }
}

// A listing gives each number's bytes as they are now, however often it was
// listed before: after a new epoch numbered from 1 again (made by another
// process, which the first one learns only from what it reads), after a number
// made void, in a listing of a day as in the journal's.
TEST_P(AccountsTest, AListingGivesTheBytesEachNumberHoldsNow) {
  const std::string token = signUp("ana@example.org", "d1");
  using Listed = std::vector<std::pair<std::int64_t, std::string>>;
  const auto listed = [&](Service& process, const std::string& target) {
    const HttpResponse answer =
        process.handle(requestOf("GET", target, {{"Authorization", "Bearer " + token}}, {}, "192.0.2.1"));
    EXPECT_EQ(answer.status, 200) << answer.body;
    const Json body = Json::parse(answer.body);
    Listed batches;
    for (const Json& batch : body["batches"]) {
      batches.emplace_back(batch["seq"], Base64::decoded(batch["data"].get<std::string>()).value_or("?"));
    }
    return batches;
  };
  const std::string today = "/journal/days/" + CalendarDate(utcDayNumber(now_)).description();
  for (const char* bytes : {"one", "two", "three"}) ASSERT_EQ(sendBytes("POST", "/journal", bytes, token).status, 200);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(listed(*service_, "/journal?after=0"), (Listed{{1, "one"}, {2, "two"}, {3, "three"}}));
    EXPECT_EQ(listed(*service_, "/journal?after=1"), (Listed{{2, "two"}, {3, "three"}}));
    EXPECT_EQ(listed(*service_, today), (Listed{{1, "one"}, {2, "two"}, {3, "three"}}));
  }
  const std::unique_ptr<Service> first = std::exchange(service_, newService());
  service_->bumpEpoch("ana@example.org");
  const std::string uno("uno\0", 4);
  const std::string dos("dos\xff\0", 5);
  for (const std::string& bytes : {uno, dos}) ASSERT_EQ(sendBytes("POST", "/journal", bytes, token).status, 200);
  service_->voidNumbers("ana@example.org", {1});
  for (Service* process : {first.get(), service_.get()}) {
    EXPECT_EQ(listed(*process, "/journal?after=0"), (Listed{{2, dos}}));
    EXPECT_EQ(listed(*process, today), (Listed{{2, dos}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AccountsTest, ::testing::ValuesIn(storageKinds()), KindName());

}  // namespace accounts_test
}  // namespace sorrelby::server::testing
