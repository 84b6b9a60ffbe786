// The fake backup service's rules, through the real client on the in-process way in.

#include "tests/support/FakeBackupService.h"

#include <gtest/gtest.h>

#include <string>

#include "core/values/Digest.h"
#include "tests/support/CloudErrorOf.h"

namespace sorrelby {
namespace fake_backup_service_test {

using testing::cloudErrorOf;
using testing::FakeBackupService;

const std::string ada = "ada@example.test";
const std::string password = "correct horse";
const DeviceRegistration desk{"mac-0000000d", "Desk", "linux", "FR"};
const DeviceRegistration laptop{"mac-0000000a", "Laptop", "linux", std::nullopt};

FakeBackupService::Settings smallLimits() {
  FakeBackupService::Settings settings;
  settings.limits.maxBatchBytes = 16;
  settings.limits.maxSnapshotBytes = 32;
  return settings;
}

struct FakeService : ::testing::Test {
  FakeBackupService service{smallLimits()};

  FakeService() { service.addAccount(ada, password, "fr"); }

  CloudClient signedIn(const DeviceRegistration& device) {
    return service.client(service.client().login(ada, password, device).token);
  }
  // A request the client does not type: JSON in, the answer's JSON out.
  JSONValue sendJSON(const CloudClient& client, const char* method, const std::string& path,
                     const CloudClient::Query& query, std::optional<JSONValue> body, std::int64_t accepted) {
    const HttpResponse answer =
        client.send(method, path, query, std::move(body), std::nullopt, {}, true, {accepted});
    return answer.body.empty() ? JSONValue() : JSONValue::parse(answer.body);
  }
};

TEST_F(FakeService, TokensAreBoundToAnAccountAndADevice) {
  EXPECT_EQ(cloudErrorOf([&] { service.client().account(); }), CloudError("unauthenticated", 401));
  EXPECT_EQ(cloudErrorOf([&] { service.client("made-up").devices(); }), CloudError("unauthenticated", 401));

  const Session session = service.client().login(ada, password, desk);
  EXPECT_EQ(session.account, (Account{ada, "fr", std::nullopt}));
  EXPECT_EQ(session.device, desk);
  const CloudClient deskClient = service.client(session.token);
  const CloudClient laptopClient = signedIn(laptop);
  EXPECT_NE(deskClient.token(), laptopClient.token());

  // Signing in again updates the registration; the device keeps its place.
  DeviceRegistration renamed = desk;
  renamed.name = "Big desk";
  renamed.region = std::nullopt;
  const CloudClient again = signedIn(renamed);
  auto devices = laptopClient.devices();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].id, desk.id);
  EXPECT_EQ(devices[0].name, "Big desk");
  EXPECT_EQ(devices[0].createdAt, "2026-03-02T09:00:00Z");
  EXPECT_FALSE(devices[0].current);
  EXPECT_TRUE(devices[1].current);
  EXPECT_EQ(devices[1].lastSyncAt, std::nullopt);

  service.advance(90);
  laptopClient.listJournal(0);
  EXPECT_EQ(laptopClient.devices()[1].lastSyncAt, "2026-03-02T09:01:30Z");

  // Removing a device ends every token of it; an unknown id is refused.
  laptopClient.removeDevice(desk.id);
  EXPECT_EQ(cloudErrorOf([&] { deskClient.account(); }), CloudError("device_removed", 403));
  EXPECT_EQ(cloudErrorOf([&] { again.account(); }), CloudError("device_removed", 403));
  EXPECT_EQ(cloudErrorOf([&] { laptopClient.removeDevice(desk.id); }), CloudError("device_not_found", 404));
  EXPECT_EQ(cloudErrorOf([&] { laptopClient.removeDevice("nobody"); }), CloudError("device_not_found", 404));
  laptopClient.removeDevice(laptop.id);
  EXPECT_EQ(cloudErrorOf([&] { laptopClient.devices(); }), CloudError("device_removed", 403));

  // The removed desk signs in anew: a new registration, the old tokens stay dead.
  const CloudClient back = signedIn(desk);
  ASSERT_EQ(back.devices().size(), 1u);
  EXPECT_EQ(back.devices()[0].createdAt, "2026-03-02T09:01:30Z");
  EXPECT_EQ(cloudErrorOf([&] { deskClient.account(); }), CloudError("device_removed", 403));
}

TEST_F(FakeService, SignInByPasswordOrByACodeUsedOnce) {
  EXPECT_EQ(cloudErrorOf([&] { service.client().login(ada, "wrong", desk); }), CloudError("credentials_invalid", 401));
  EXPECT_EQ(cloudErrorOf([&] { service.client().login("bob@example.test", password, desk); }),
            CloudError("credentials_invalid", 401));

  const std::string code = service.makeLinkCode(ada);
  EXPECT_EQ(code.size(), 8u);
  EXPECT_EQ(code.find_first_not_of("ABCDEFGHJKMNPQRSTUVWXYZ23456789"), std::string::npos);
  EXPECT_EQ(service.client().link(code, laptop).account.email, ada);
  EXPECT_EQ(cloudErrorOf([&] { service.client().link(code, laptop); }), CloudError("code_invalid", 422));
  EXPECT_EQ(cloudErrorOf([&] { service.client().link("ABCD2345", laptop); }), CloudError("code_invalid", 422));

  const std::string old = service.makeLinkCode(ada);
  service.advance(15 * 60 + 1);
  EXPECT_EQ(cloudErrorOf([&] { service.client().link(old, laptop); }), CloudError("code_expired", 410));
}

TEST_F(FakeService, SignUpInThreeSteps) {
  const CloudClient anonymous = service.client();
  const std::string bob = "bob@example.test";
  anonymous.requestSignupCode(bob, "en");
  service.advance(20);
  EXPECT_EQ(cloudErrorOf([&] { anonymous.requestSignupCode(bob, "en"); }), CloudError("rate_limited", 429, 40));
  service.advance(40);
  anonymous.requestSignupCode(bob, "en");
  const std::string code = service.signupCode(bob).value();
  EXPECT_EQ(code.size(), 6u);
  EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);

  const std::string wrong = code == "000000" ? "111111" : "000000";
  for (int attempt = 1; attempt <= 4; ++attempt) {
    EXPECT_EQ(cloudErrorOf([&] { anonymous.verifySignup(bob, wrong); }), CloudError("code_invalid", 422));
  }
  EXPECT_EQ(cloudErrorOf([&] { anonymous.verifySignup(bob, wrong); }), CloudError("code_attempts_exceeded", 429));
  EXPECT_EQ(cloudErrorOf([&] { anonymous.verifySignup(bob, code); }), CloudError("code_attempts_exceeded", 429));

  service.advance(60);
  anonymous.requestSignupCode(bob, "en");
  service.advance(15 * 60 + 1);
  EXPECT_EQ(cloudErrorOf([&] { anonymous.verifySignup(bob, *service.signupCode(bob)); }),
            CloudError("code_expired", 410));

  anonymous.requestSignupCode(bob, "en");
  const SignupVerification verified = anonymous.verifySignup(bob, *service.signupCode(bob));
  ASSERT_FALSE(verified.account);
  const std::string reference = verified.signup.value();
  EXPECT_EQ(cloudErrorOf([&] { anonymous.setSignupPassword("made-up", "long enough", desk, false); }),
            CloudError("signup_invalid", 422));
  EXPECT_EQ(cloudErrorOf([&] { anonymous.setSignupPassword(reference, "short", desk, false); }),
            CloudError("password_invalid", 422));
  EXPECT_EQ(cloudErrorOf([&] { anonymous.setSignupPassword(reference, std::string(129, 'x'), desk, false); }),
            CloudError("password_invalid", 422));

  // A second reference for the same address, taken by the first meanwhile.
  service.advance(60);
  anonymous.requestSignupCode(bob, "en");
  const std::string second = anonymous.verifySignup(bob, *service.signupCode(bob)).signup.value();
  const Session session = anonymous.setSignupPassword(reference, "long enough", desk, true);
  EXPECT_EQ(session.account, (Account{bob, "en", std::nullopt}));
  EXPECT_EQ(service.client(session.token).devices().size(), 1u);
  EXPECT_EQ(cloudErrorOf([&] { anonymous.setSignupPassword(second, "long enough", laptop, false); }),
            CloudError("account_exists", 409));
  EXPECT_EQ(anonymous.verifySignup(bob, "123456"), (SignupVerification{true, std::nullopt}));
  EXPECT_EQ(service.client().login(bob, "long enough", laptop).account.email, bob);
}

TEST_F(FakeService, AccountDeletionIsScheduled) {
  const CloudClient client = signedIn(desk);
  EXPECT_EQ(cloudErrorOf([&] { client.deleteAccount("wrong"); }), CloudError("credentials_invalid", 401));
  EXPECT_EQ(client.deleteAccount(password), (AccountDeletion{"scheduled", "2026-04-01T09:00:00Z"}));
  EXPECT_EQ(client.account().deletionScheduledAt, "2026-04-01T09:00:00Z");
}

TEST_F(FakeService, PresenceIsRecordedWithoutAToken) {
  service.client("any token").reportPresence(PresenceReport{"c0ffee", "linux", "1.0", true});
  ASSERT_EQ(service.presenceReports().size(), 1u);
  EXPECT_EQ(JSONValue::parse(service.presenceReports()[0]),
            JSONValue::parse(R"({"counter":"c0ffee","platform":"linux","version":"1.0","fresh":true})"));
  const JSONValue report = toJSON(PresenceReport{"c", "linux", "1.0", false});
  EXPECT_EQ(cloudErrorOf([&] {
              service.client("tok").send("POST", "presence", {}, report, std::nullopt, {}, true, {204});
            }),
            CloudError("bad_request", 400));
}

TEST_F(FakeService, TheClientMustSendWhatTheServiceReads) {
  const CloudClient anonymous = service.client();
  const JSONValue noDevice = JSONValue::parse(R"({"email":"ada@example.test","password":"correct horse"})");
  const JSONValue wrongType =
      JSONValue::parse(R"({"signup":"s","password":"p","marketingConsent":"yes",)"
                       R"("device":{"id":"d","name":"n","platform":"linux"}})");
  EXPECT_EQ(cloudErrorOf([&] { anonymous.send("POST", "auth/login", {}, noDevice, std::nullopt, {}, false, {200}); }),
            CloudError("bad_request", 400));
  EXPECT_EQ(cloudErrorOf([&] {
              anonymous.send("POST", "signup/password", {}, wrongType, std::nullopt, {}, false, {200});
            }),
            CloudError("bad_request", 400));
  EXPECT_EQ(cloudErrorOf([&] {
              anonymous.send("POST", "auth/login", {}, std::nullopt, noDevice.canonical(), {}, false, {200});
            }),
            CloudError("bad_request", 400));

  const CloudClient client = signedIn(desk);
  const std::string batch = "batch";
  EXPECT_EQ(cloudErrorOf([&] {
              client.send("POST", "journal", {}, std::nullopt, batch, {{"Content-Type", "application/octet-stream"}},
                          true, {200});
            }),
            CloudError("bad_request", 400));
  EXPECT_EQ(cloudErrorOf([&] {
              client.send("POST", "journal", {}, std::nullopt, batch,
                          {{"Content-Type", "application/octet-stream"}, {"Content-Digest", contentDigest("other")}},
                          true, {200});
            }),
            CloudError("digest_mismatch", 400));
  EXPECT_EQ(cloudErrorOf([&] {
              client.send("POST", "journal", {}, std::nullopt, batch, {{"Content-Digest", contentDigest(batch)}}, true,
                          {200});
            }),
            CloudError("bad_request", 400));
  EXPECT_EQ(cloudErrorOf([&] { client.send("GET", "journal", {}, std::nullopt, std::nullopt, {}, true, {200}); }),
            CloudError("bad_request", 400));
  EXPECT_EQ(cloudErrorOf([&] { client.send("GET", "nowhere", {}, std::nullopt, std::nullopt, {}, true, {200}); }),
            CloudError("not_found", 404));
}

TEST_F(FakeService, JournalNumbersBatchesAndListsThemAfterACursor) {
  const CloudClient desk1 = signedIn(desk);
  const CloudClient laptop1 = signedIn(laptop);
  JournalListing empty = desk1.listJournal(0);
  EXPECT_EQ(empty.epoch, 1);
  EXPECT_EQ(empty.head, 0);
  EXPECT_TRUE(empty.entries.empty());

  EXPECT_EQ(desk1.appendJournal("one"), 1);
  EXPECT_EQ(laptop1.appendJournal("two!"), 2);
  EXPECT_EQ(desk1.appendJournal(std::string("\x00\xff", 2)), 3);
  EXPECT_EQ(cloudErrorOf([&] { desk1.appendJournal(std::string(17, 'x')); }), CloudError("batch_too_large", 413));

  JournalListing listing = laptop1.listJournal(1);
  EXPECT_EQ(listing.entries, (std::vector<JournalEntry>{{2, laptop.id, "two!"}, {3, desk.id, std::string("\x00\xff", 2)}}));
  EXPECT_EQ(listing.head, 3);
  EXPECT_EQ(listing.snapshotSeq, 0);
  EXPECT_EQ(listing.bytesSinceSnapshot, 9);
  EXPECT_EQ(listing.snapshotBytes, 0);
  EXPECT_EQ(listing.serverDate, service.now());

  service.voidNumbers(ada, {2});
  listing = desk1.listJournal(0);
  EXPECT_EQ(listing.entries.size(), 2u);
  EXPECT_EQ(listing.voided, (std::set<std::int64_t>{2}));
  EXPECT_EQ(listing.bytesSinceSnapshot, 5);

  service.trimThrough(ada, 2);
  listing = desk1.listJournal(0);
  EXPECT_EQ(listing.trimmedThrough, 2);
  EXPECT_TRUE(listing.voided.empty());
  ASSERT_EQ(listing.entries.size(), 1u);
  EXPECT_EQ(listing.entries[0].seq, 3);

  // A writer's id that JSON must escape comes back as it was written.
  const std::string writer = "mac-\"ff\\ff\n";
  EXPECT_EQ(service.appendRaw(ada, writer, "not a batch at all, and long"), 4);
  EXPECT_EQ(desk1.listJournal(3).entries, (std::vector<JournalEntry>{{4, writer, "not a batch at all, and long"}}));
}

TEST_F(FakeService, SnapshotsAreCheckedKeptAndTrimTheListing) {
  const CloudClient client = signedIn(desk);
  EXPECT_EQ(client.readSnapshot(), std::nullopt);
  for (const char* batch : {"a", "bb", "ccc"}) client.appendJournal(batch);

  struct Row {
    std::int64_t seq;
    std::int64_t epoch;
    std::string data;
    std::optional<CloudError> expected;
  };
  const std::vector<Row> rows = {
      {2, 2, "snap", CloudError("snapshot_stale", 409)},
      {4, 1, "snap", CloudError("snapshot_stale", 409)},
      {0, 1, "snap", CloudError("snapshot_stale", 409)},
      {2, 1, std::string(33, 's'), CloudError("snapshot_too_large", 413)},
      {2, 1, "snap-2", std::nullopt},
      {2, 1, "snap-2b", CloudError("snapshot_stale", 409)},
      {1, 1, "snap-1", CloudError("snapshot_stale", 409)},
  };
  for (const Row& row : rows) {
    if (row.expected) {
      EXPECT_EQ(cloudErrorOf([&] { client.putSnapshot(row.seq, row.epoch, {1}, row.data); }), row.expected)
          << row.seq << " " << row.epoch;
    } else {
      client.putSnapshot(row.seq, row.epoch, {1}, row.data);
    }
  }
  EXPECT_EQ(client.readSnapshot(), (JournalSnapshot{2, 1, "snap-2"}));
  service.withJournal(ada, [](testing::FakeJournal& journal) {
    EXPECT_EQ(journal.snapshot()->skipped, (std::set<std::int64_t>{1}));
  });
  const JournalListing listing = client.listJournal(0);
  EXPECT_EQ(listing.trimmedThrough, 2);
  EXPECT_EQ(listing.snapshotSeq, 2);
  EXPECT_EQ(listing.snapshotBytes, 6);
  EXPECT_EQ(listing.bytesSinceSnapshot, 3);
  EXPECT_EQ(listing.entries, (std::vector<JournalEntry>{{3, desk.id, "ccc"}}));

  service.bumpEpoch(ada);
  const JournalListing restarted = client.listJournal(3);
  EXPECT_EQ(restarted.epoch, 2);
  EXPECT_EQ(restarted.head, 0);
  EXPECT_EQ(restarted.trimmedThrough, 0);
  EXPECT_EQ(client.readSnapshot(), std::nullopt);
  EXPECT_EQ(client.appendJournal("new"), 1);
}

TEST_F(FakeService, AJournalDayStartsFromTheLastSnapshotOfThatDay) {
  const CloudClient client = signedIn(desk);
  const CalendarDate first = CalendarDate::fromYearMonthDay(2026, 3, 2);
  client.appendJournal("a");
  client.appendJournal("b");
  client.putSnapshot(2, 1, {}, "s2");
  client.appendJournal("c");
  service.advance(86400);
  client.appendJournal("d");
  client.putSnapshot(4, 1, {}, "s4");
  client.appendJournal("e");

  EXPECT_EQ(client.journalDay(first), (JournalDay{first, 3, JournalSnapshot{2, 1, "s2"}, {{3, desk.id, "c"}}}));
  const CalendarDate second = first.adding(1);
  EXPECT_EQ(client.journalDay(second), (JournalDay{second, 5, JournalSnapshot{4, 1, "s4"}, {{5, desk.id, "e"}}}));
  const CalendarDate before = first.adding(-1);
  EXPECT_EQ(client.journalDay(before), (JournalDay{before, 0, std::nullopt, {}}));
}

TEST_F(FakeService, FilesAreGuardedByTheirTags) {
  const CloudClient client = signedIn(desk);
  const CloudClient other = signedIn(laptop);
  const std::string name = "devices/" + desk.id + ".bin";
  const FileEntry created = client.writeFile(name, "v1", std::nullopt);
  EXPECT_EQ(created.size, 2);
  EXPECT_EQ(created.deviceId, desk.id);
  EXPECT_FALSE(created.deviceRemoved);
  EXPECT_EQ(cloudErrorOf([&] { other.writeFile(name, "x", std::nullopt); }), CloudError("etag_mismatch", 412));
  EXPECT_EQ(cloudErrorOf([&] { other.writeFile(name, "x", "\"stale\""); }), CloudError("etag_mismatch", 412));
  EXPECT_EQ(cloudErrorOf([&] { other.writeFile("devices/none.bin", "x", created.etag); }),
            CloudError("etag_mismatch", 412));
  const FileEntry updated = client.writeFile(name, "v2", created.etag);
  EXPECT_NE(updated.etag, created.etag);
  EXPECT_EQ(other.readFile(name), (StoredFile{"v2", updated.etag}));
  EXPECT_EQ(cloudErrorOf([&] { other.readFile("devices/none.bin"); }), CloudError("file_not_found", 404));

  other.removeDevice(desk.id);
  const FileListing listing = other.listFiles();
  ASSERT_EQ(listing.files.size(), 1u);
  EXPECT_TRUE(listing.files[0].deviceRemoved);
  EXPECT_EQ(listing.serverDate, service.now());

  EXPECT_EQ(cloudErrorOf([&] { other.deleteFile(name, created.etag); }), CloudError("etag_mismatch", 412));
  other.deleteFile(name, updated.etag);
  EXPECT_EQ(cloudErrorOf([&] { other.deleteFile(name, updated.etag); }), CloudError("file_not_found", 404));
}

TEST_F(FakeService, VersionsKeepEachDaysLastCopyOfADeviceFile) {
  const CloudClient client = signedIn(desk);
  const CalendarDate first = CalendarDate::fromYearMonthDay(2026, 3, 2);
  const std::string name = "devices/" + desk.id + ".bin";
  FileEntry entry = client.writeFile(name, "morning", std::nullopt);
  entry = client.writeFile(name, "evening", entry.etag);
  client.writeFile("notes.txt", "not a device file", std::nullopt);
  EXPECT_EQ(client.versions(first), (std::vector<VersionEntry>{{desk.id, "file", "2026-03-02", 7}}));

  service.advance(86400);
  client.writeFile(name, "next day", entry.etag);
  EXPECT_EQ(client.versions(first), (std::vector<VersionEntry>{{desk.id, "archive", "2026-03-02", 7}}));
  EXPECT_EQ(client.versions(first.adding(1)), (std::vector<VersionEntry>{{desk.id, "file", "2026-03-03", 8}}));
  EXPECT_TRUE(client.versions(first.adding(2)).empty());
  EXPECT_EQ(client.readVersion(desk.id, "2026-03-02.bin"), "evening");
  EXPECT_EQ(cloudErrorOf([&] { client.readVersion(desk.id, "2026-03-04.bin"); }), CloudError("file_not_found", 404));
}

TEST_F(FakeService, SharesCardsAndNews) {
  const CloudClient client = signedIn(desk);
  const JSONValue created = sendJSON(client, "POST", "shares", {},
                                     JSONValue::parse(R"({"thingId":"t9","recipient":"Mum"})"), 201);
  const std::string id = created.asObject().find("id")->asString();
  EXPECT_EQ(created.asObject().find("url")->asString(), "https://share.test/s/" + id);
  EXPECT_EQ(created.asObject().find("createdAt")->asString(), "2026-03-02T09:00:00Z");
  EXPECT_EQ(sendJSON(client, "GET", "shares", {}, std::nullopt, 200).asObject().find("shares")->asArray().size(), 1u);

  const JSONValue card = JSONValue::parse(R"({"format":"sorrelby.share-card","version":1,"thingId":"t9","title":"x"})");
  EXPECT_EQ(sendJSON(client, "PUT", "shares/cards/t9", {}, card, 200),
            JSONValue::parse(R"({"stored":true,"writtenAt":"2026-03-02T09:00:00Z"})"));
  EXPECT_EQ(JSONValue::parse(service.cards(ada).at("t9")), card);
  EXPECT_EQ(cloudErrorOf([&] { sendJSON(client, "PUT", "shares/cards/t8", {}, card, 200); }),
            CloudError("bad_request", 400));
  const JSONValue otherThing =
      JSONValue::parse(R"({"format":"sorrelby.share-card","version":1,"thingId":"t8","title":"x"})");
  EXPECT_EQ(cloudErrorOf([&] { sendJSON(client, "PUT", "shares/cards/t8", {}, otherThing, 200); }),
            CloudError("share_not_found", 404));

  const JSONValue none = sendJSON(client, "GET", "shares/news", {{"after", "0"}}, std::nullopt, 200);
  EXPECT_EQ(none, JSONValue::parse(R"({"completions":[],"last":0})"));
  const std::string done = service.recordCompletion(id, "2026-03-01", "Mum", std::string("occ-1"));
  service.advance(60);
  service.cancelCompletion(id, done);
  const JSONValue news = sendJSON(client, "GET", "shares/news", {{"after", "0"}}, std::nullopt, 200);
  const auto& completions = news.asObject().find("completions")->asArray();
  ASSERT_EQ(completions.size(), 2u);
  EXPECT_EQ(completions[0].asObject().find("closes")->asString(), "occ-1");
  EXPECT_FALSE(completions[0].asObject().contains("cancelledAt"));
  EXPECT_EQ(completions[1].asObject().find("cancelledAt")->asString(), "2026-03-02T09:01:00Z");
  EXPECT_EQ(completions[1].asObject().find("id")->asString(), done);
  EXPECT_EQ(news.asObject().find("last")->asNumber(), 2);
  EXPECT_EQ(sendJSON(client, "GET", "shares/news", {{"after", "2"}}, std::nullopt, 200),
            JSONValue::parse(R"({"completions":[],"last":2})"));

  EXPECT_EQ(cloudErrorOf([&] { sendJSON(client, "DELETE", "shares/" + id, {{"after", "1"}}, std::nullopt, 204); }),
            CloudError("share_has_news", 409));
  sendJSON(client, "DELETE", "shares/" + id, {{"after", "2"}}, std::nullopt, 204);
  EXPECT_EQ(cloudErrorOf([&] { sendJSON(client, "DELETE", "shares/" + id, {{"after", "2"}}, std::nullopt, 204); }),
            CloudError("share_not_found", 404));
}

TEST_F(FakeService, HooksFailRequestsAndMoveTheDate) {
  const CloudClient client = signedIn(desk);
  service.failNext(2, {503, "unavailable", 30, "journal"});
  EXPECT_EQ(cloudErrorOf([&] { client.listJournal(0); }), CloudError("unavailable", 503, 30));
  client.account();
  EXPECT_EQ(cloudErrorOf([&] { client.appendJournal("x"); }), CloudError("unavailable", 503, 30));
  EXPECT_EQ(client.appendJournal("x"), 1);
  service.failNext(1, {500, "boom", std::nullopt, std::nullopt});
  EXPECT_EQ(cloudErrorOf([&] { client.devices(); }), CloudError("boom", 500));

  service.setDateSkew(-90);
  EXPECT_EQ(client.listJournal(0).serverDate, service.now().adding(-90));
  service.withholdDate(true);
  EXPECT_EQ(client.listJournal(0).serverDate, std::nullopt);

  const auto requests = service.requests();
  EXPECT_EQ(requests.front().path, "auth/login");
  EXPECT_EQ(requests.back().path, "journal");
  EXPECT_EQ(requests.back().query, (std::vector<std::pair<std::string, std::string>>{{"after", "0"}}));
}

TEST(FakeJournalStorage, RefusalsBecomeTheClientsErrors) {
  testing::FakeJournal journal(4, 4);
  const CalendarDate day = CalendarDate::fromYearMonthDay(2026, 3, 2);
  const testing::FakeJournalStorage storage(journal, "mac-1", day);
  EXPECT_EQ(storage.append("ab", {}), 1);
  EXPECT_EQ(cloudErrorOf([&] { storage.append("abcde", {}); }), CloudError("batch_too_large", 413));
  EXPECT_EQ(cloudErrorOf([&] { storage.putSnapshot(2, 1, {}, "s", {}); }), CloudError("snapshot_stale", 409));
  storage.putSnapshot(1, 1, {}, "s", {});
  EXPECT_EQ(storage.snapshot({}), (JournalSnapshot{1, 1, "s"}));
  EXPECT_EQ(storage.read(0, {}).trimmedThrough, 1);
  std::stop_source stop;
  stop.request_stop();
  EXPECT_EQ(cloudErrorOf([&] { storage.read(0, stop.get_token()); }), CloudError("network", 0));
}

}  // namespace fake_backup_service_test
}  // namespace sorrelby
