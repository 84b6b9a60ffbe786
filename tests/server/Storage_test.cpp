// Every storage keeps and finds the service's records alike: one table of
// checks, run against each storage.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "core/values/Digest.h"
#include "server/Service.h"
#include "server/SqliteStorage.h"

#ifdef SORRELBY_SERVER_POSTGRES
#include <libpq-fe.h>

#include "server/PostgresStorage.h"
#include "tests/support/PrivatePostgres.h"
#endif

#include "tests/server/StorageKinds.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitLimits.h"

namespace sorrelby::server::testing {
namespace storage_test {

class StorageTest : public ::testing::TestWithParam<StorageKind> {
 protected:
  void SetUp() override {
    if (const std::string why = GetParam().unavailable(); !why.empty()) GTEST_SKIP() << why;
    storage_ = GetParam().open(folder_.path());
  }
  void run(const std::function<void(Transaction&)>& work) { storage_->transact(work); }

  TempFolder folder_;
  std::unique_ptr<Storage> storage_;
};

constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();

TEST_P(StorageTest, AccountsDevicesAndSessionsRoundTrip) {
  run([](Transaction& tx) {
    EXPECT_FALSE(tx.account("ana@example.org"));
    tx.putAccount({"ana@example.org", "$argon2id$x", "fr", std::nullopt, std::nullopt});
    tx.putAccount({"ana@example.org", "$argon2id$y", "en", "2026-04-01T09:00:00Z", 1772442000.5});
    EXPECT_EQ(tx.account("ana@example.org"),
              (AccountRecord{"ana@example.org", "$argon2id$y", "en", "2026-04-01T09:00:00Z", 1772442000.5}));
    tx.touchAccount("ana@example.org", 1772445600.25);
    EXPECT_EQ(tx.account("ana@example.org")->lastSeenAt, 1772445600.25);
    EXPECT_EQ(tx.account("ana@example.org")->deletionScheduledAt, "2026-04-01T09:00:00Z") << "touching sets the time alone";

    const DeviceRecord second{"d2", "Desk", "linux", std::nullopt, "2026-03-02T09:00:00Z", std::nullopt, false};
    const DeviceRecord first{"d1", "Laptop", "linux", "FR", "2026-03-01T09:00:00Z", "2026-03-02T10:00:00Z", false};
    tx.putDevice("ana@example.org", second);
    tx.putDevice("ana@example.org", first);
    DeviceRecord renamed = second;
    renamed.name = "Office";
    renamed.removed = true;
    tx.putDevice("ana@example.org", renamed);
    // In the order they were first kept; an update keeps the place.
    EXPECT_EQ(tx.devices("ana@example.org"), (std::vector<DeviceRecord>{renamed, first}));
    EXPECT_EQ(tx.device("ana@example.org", "d1"), first);
    EXPECT_FALSE(tx.device("ben@example.org", "d1"));

    tx.putSession("h1", {"ana@example.org", "d1", false, std::nullopt});
    tx.putSession("h2", {"ana@example.org", "d2", false, 1772442000.0});
    tx.putSession("h3", {"ben@example.org", "d1", false, 1772442000.0});
    tx.revokeSessions("ana@example.org", "d1");
    tx.touchSession("h1", 1772445600.0);
    EXPECT_EQ(tx.session("h1"), (SessionRecord{"ana@example.org", "d1", true, 1772445600.0}))
        << "touching keeps the revocation";
    EXPECT_FALSE(tx.session("h2")->revoked);
    EXPECT_FALSE(tx.session("h3")->revoked) << "another account's device of the same id";
    EXPECT_FALSE(tx.session("h4"));
  });
}

TEST_P(StorageTest, CodesReferencesAndAttemptsAreKeptAndErased) {
  run([](Transaction& tx) {
    tx.putSignupCode("ana@example.org", {"hash", "fr", 1772442000.5, 2});
    EXPECT_EQ(tx.signupCode("ana@example.org"), (SignupCodeRecord{"hash", "fr", 1772442000.5, 2}));
    tx.eraseSignupCode("ana@example.org");
    EXPECT_FALSE(tx.signupCode("ana@example.org"));

    tx.putSignupReference("ref", {"ana@example.org", "en"});
    EXPECT_EQ(tx.signupReference("ref"), (SignupReferenceRecord{"ana@example.org", "en"}));
    tx.eraseSignupReference("ref");
    EXPECT_FALSE(tx.signupReference("ref"));

    tx.putLinkCode("code", {"ana@example.org", 1772442000});
    EXPECT_EQ(tx.linkCode("code"), (LinkCodeRecord{"ana@example.org", 1772442000}));
    tx.eraseLinkCode("code");
    EXPECT_FALSE(tx.linkCode("code"));

    tx.putAttempts("account:ana", {100.25, 3});
    EXPECT_EQ(tx.attempts("account:ana"), (AttemptRecord{100.25, 3}));
    tx.eraseAttempts("account:ana");
    EXPECT_FALSE(tx.attempts("account:ana"));
  });
}

TEST_P(StorageTest, JournalRangesVoidsSnapshotsAndDays) {
  run([](Transaction& tx) {
    const std::string a = "ana@example.org";
    EXPECT_EQ(tx.journalCounters(a), (JournalCounters{1, 0}));
    EXPECT_EQ(tx.journalHead(a), 0);
    tx.putJournalCounters(a, {1, 0});
    // Bytes with a zero inside: kept whole.
    const std::string zero("a\0b", 3);
    tx.putBatch(a, {1, "d1", zero, 100});
    tx.putBatch(a, {2, "d2", "bbbb", 100});
    tx.putBatch(a, {3, "d1", "cc", 101});
    tx.putBatch("ben@example.org", {1, "d9", "other", 100});
    EXPECT_EQ(tx.journalHead(a), 3);
    EXPECT_EQ(tx.batches(a, 0, highest), (std::vector<BatchRecord>{{1, "d1", zero, 100}, {2, "d2", "bbbb", 100},
                                                                   {3, "d1", "cc", 101}}));
    EXPECT_EQ(tx.batches(a, 1, 2), (std::vector<BatchRecord>{{2, "d2", "bbbb", 100}}));
    EXPECT_EQ(tx.lastSeqOnOrBefore(a, 100), 2);
    EXPECT_EQ(tx.lastSeqOnOrBefore(a, 99), 0);

    tx.addVoidNumbers(a, {2});
    tx.addVoidNumbers(a, {2, 3});
    EXPECT_EQ(tx.voidNumbers(a), (std::set<std::int64_t>{2, 3}));
    EXPECT_EQ(tx.journalState(a), (JournalState{{1, 0}, 3, 0, 0, 3})) << "void batches do not count";

    EXPECT_FALSE(tx.lastSnapshot(a, std::nullopt));
    tx.putSnapshot(a, {1, 1, {}, "s1", 100});
    tx.putSnapshot(a, {3, 1, {2, 7}, std::string("s\0" "3", 3), 102});
    EXPECT_EQ(tx.lastSnapshot(a, std::nullopt)->seq, 3);
    EXPECT_EQ(tx.lastSnapshot(a, std::nullopt)->skipped, (std::set<std::int64_t>{2, 7}));
    EXPECT_EQ(tx.lastSnapshot(a, std::nullopt)->data, std::string("s\0" "3", 3));
    EXPECT_EQ(tx.lastSnapshot(a, 101)->seq, 1);
    EXPECT_FALSE(tx.lastSnapshot(a, 99));
    EXPECT_EQ(tx.journalState(a), (JournalState{{1, 0}, 3, 3, 3, 0})) << "only what came after the snapshot counts";
    // Under the head too: what comes above it moves on.
    tx.putBatch(a, {5, "d2", "eeeee", 102});
    tx.putBatch(a, {4, "d2", "dddd", 102});
    tx.addVoidNumbers(a, {5});
    EXPECT_EQ(tx.journalState(a), (JournalState{{1, 0}, 5, 3, 3, 4}));
    EXPECT_EQ(tx.journalState("ben@example.org"), (JournalState{{1, 0}, 1, 0, 0, 5})) << "with no counters kept";

    tx.putJournalCounters(a, {1, 3});
    EXPECT_EQ(tx.journalCounters(a), (JournalCounters{1, 3}));
    const JournalListing listing = tx.journalListing(a, 0);
    EXPECT_EQ(listing.state, (JournalState{{1, 3}, 5, 3, 3, 4}));
    EXPECT_EQ(listing.voids, (std::set<std::int64_t>{2, 3, 5}));
    EXPECT_EQ(listing.batches, (std::vector<BatchRecord>{{4, "d2", "dddd", 102}, {5, "d2", "eeeee", 102}}))
        << "above the trimmed ones, void ones too";
    EXPECT_EQ(tx.journalListing(a, 4).batches, (std::vector<BatchRecord>{{5, "d2", "eeeee", 102}}));
    EXPECT_EQ(tx.appendBatch(a, "d3", "ffffff", 103), 6);
    EXPECT_EQ(tx.journalState(a), (JournalState{{1, 3}, 6, 3, 3, 10}));
    EXPECT_EQ(tx.appendBatch("cy@example.org", "d4", "g", 103), 1) << "the first of a journal";
    tx.clearJournal(a);
    EXPECT_EQ(tx.journalHead(a), 0);
    EXPECT_TRUE(tx.voidNumbers(a).empty());
    EXPECT_FALSE(tx.lastSnapshot(a, std::nullopt));
    EXPECT_EQ(tx.journalState(a), (JournalState{{1, 3}, 0, 0, 0, 0}));
    EXPECT_EQ(tx.journalHead("ben@example.org"), 1) << "another account's journal stays";

    EXPECT_EQ(tx.highestErasedEpoch(), 0);
    tx.putHighestErasedEpoch(4);
    tx.putAccount({a, "$argon2id$x", "fr", std::nullopt, std::nullopt});
    tx.eraseAccount(a);
    EXPECT_EQ(tx.highestErasedEpoch(), 4) << "kept apart from every account";
  });
}

TEST_P(StorageTest, FilesAndKeptCopies) {
  run([](Transaction& tx) {
    const std::string a = "ana@example.org";
    const FileRecord state{"devices/d1.bin", std::string("\0\1\2", 3), "\"e1\"", "d1", "2026-03-02T09:00:00Z"};
    tx.putFile(a, {"b.json", "{}", "\"e0\"", "d2", "2026-03-01T09:00:00Z"});
    tx.putFile(a, state);
    EXPECT_EQ(tx.files(a), (std::vector<FileEntry>{{"b.json", 2, "\"e0\"", "d2", "2026-03-01T09:00:00Z"},
                                                   {"devices/d1.bin", 3, "\"e1\"", "d1", "2026-03-02T09:00:00Z"}}));
    EXPECT_EQ(tx.file(a, "devices/d1.bin"), state);
    EXPECT_FALSE(tx.file("ben@example.org", "devices/d1.bin"));
    tx.eraseFile(a, "b.json");
    EXPECT_EQ(tx.files(a).size(), 1u);

    tx.putKeptFile(a, "d1", 100, state);
    FileRecord later = state;
    later.etag = "\"e2\"";
    tx.putKeptFile(a, "d1", 100, later);
    tx.putKeptFile(a, "d2", 101, state);
    EXPECT_EQ(tx.keptFile(a, "d1", 100), later) << "the day's last copy";
    EXPECT_FALSE(tx.keptFile(a, "d1", 101));
    const auto kept = tx.keptFiles(a, 100);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.at("d1").etag, "\"e2\"");
    EXPECT_EQ(kept.at("d1").size, 3);
  });
}

TEST_P(StorageTest, SharesCardsNewsAndPresence) {
  run([](Transaction& tx) {
    const ShareRecord s2{"s2", "ana@example.org", "t2", "Ben", "https://share.test/s/s2", "2026-03-02T09:00:00Z"};
    const ShareRecord s1{"s1", "ana@example.org", "t1", "Cleo", "https://share.test/s/s1", "2026-03-02T09:00:01Z"};
    tx.putShare(s2);
    tx.putShare(s1);
    tx.putShare({"s3", "ben@example.org", "t1", "Ana", "https://share.test/s/s3", "2026-03-02T09:00:02Z"});
    EXPECT_EQ(tx.shares("ana@example.org"), (std::vector<ShareRecord>{s2, s1}));
    EXPECT_EQ(tx.share("s3")->email, "ben@example.org");
    tx.eraseShare("s2");
    EXPECT_EQ(tx.shares("ana@example.org"), (std::vector<ShareRecord>{s1}));

    tx.putCard("ana@example.org", "t1", R"({"v":1})");
    tx.putCard("ana@example.org", "t1", R"({"v":2})");
    EXPECT_EQ(tx.cards("ana@example.org"), (std::map<std::string, std::string>{{"t1", R"({"v":2})"}}));
    EXPECT_TRUE(tx.cards("ben@example.org").empty());

    EXPECT_EQ(tx.lastNewsPosition("ana@example.org"), 0);
    tx.putNews("ana@example.org", {1, "s1", R"({"id":"c1"})"});
    tx.putNews("ana@example.org", {2, "s1", R"({"id":"c2"})"});
    EXPECT_EQ(tx.news("ana@example.org", 1), (std::vector<NewsRecord>{{2, "s1", R"({"id":"c2"})"}}));
    EXPECT_EQ(tx.lastNewsPosition("ana@example.org"), 2);
    EXPECT_EQ(tx.lastNewsPosition("ben@example.org"), 0);

    tx.addPresence("one");
    tx.addPresence("two");
    EXPECT_EQ(tx.presenceReports(), (std::vector<std::string>{"one", "two"}));
  });
}

// Erasing an account takes everything kept under its address and nothing of
// another's; the due and idle queries pick by time.
TEST_P(StorageTest, AccountErasureAndWhatIsDue) {
  run([](Transaction& tx) {
    for (const std::string email : {"ana@example.org", "ben@example.org"}) {
      tx.putAccount({email, "$argon2id$x", "fr", std::nullopt, 1000.0});
      tx.putDevice(email, {"d1", "Laptop", "linux", std::nullopt, "2026-03-01T09:00:00Z", std::nullopt, false});
      tx.putSession("token-" + email, {email, "d1", false, 1000.0});
      tx.putSignupCode(email, {"code-" + email, "fr", 1.0, 0});
      tx.putSignupReference("reference-" + email, {email, "fr"});
      tx.putLinkCode("link-" + email, {email, 1.0});
      tx.putJournalCounters(email, {3, 1});
      tx.putBatch(email, {1, "d1", "batch", 20000});
      tx.addVoidNumbers(email, {1});
      tx.putSnapshot(email, {1, 3, {}, "snapshot", 20000});
      tx.putFile(email, {"devices/d1.bin", "bytes", "e1", "d1", "2026-03-01T09:00:00Z"});
      tx.putKeptFile(email, "d1", 20000, {"devices/d1.bin", "bytes", "e1", "d1", "2026-03-01T09:00:00Z"});
      tx.putShare({"share-" + email, email, "t1", "Cleo", "https://share.test/s/x", "2026-03-02T09:00:00Z"});
      tx.putCard(email, "t1", "{}");
      tx.putNews(email, {1, "share-" + email, "{}"});
    }
    tx.eraseAccount("ana@example.org");
    const std::string ana = "ana@example.org";
    EXPECT_FALSE(tx.account(ana));
    EXPECT_TRUE(tx.devices(ana).empty());
    EXPECT_FALSE(tx.session("token-" + ana));
    EXPECT_FALSE(tx.signupCode(ana));
    EXPECT_FALSE(tx.signupReference("reference-" + ana));
    EXPECT_FALSE(tx.linkCode("link-" + ana));
    EXPECT_EQ(tx.journalCounters(ana), JournalCounters{});
    EXPECT_EQ(tx.journalHead(ana), 0);
    EXPECT_TRUE(tx.voidNumbers(ana).empty());
    EXPECT_FALSE(tx.lastSnapshot(ana, std::nullopt));
    EXPECT_TRUE(tx.files(ana).empty());
    EXPECT_TRUE(tx.keptFiles(ana, 20000).empty());
    EXPECT_FALSE(tx.share("share-" + ana));
    EXPECT_TRUE(tx.cards(ana).empty());
    EXPECT_EQ(tx.lastNewsPosition(ana), 0);

    const std::string ben = "ben@example.org";
    EXPECT_TRUE(tx.account(ben));
    EXPECT_EQ(tx.devices(ben).size(), 1u);
    EXPECT_TRUE(tx.session("token-" + ben));
    EXPECT_TRUE(tx.linkCode("link-" + ben));
    EXPECT_EQ(tx.journalHead(ben), 1);
    EXPECT_TRUE(tx.lastSnapshot(ben, std::nullopt));
    EXPECT_EQ(tx.files(ben).size(), 1u);
    EXPECT_EQ(tx.keptFiles(ben, 20000).size(), 1u);
    EXPECT_TRUE(tx.share("share-" + ben));
    EXPECT_EQ(tx.lastNewsPosition(ben), 1);

    // Due: scheduled at or before the time given, or seen before the bound.
    tx.putAccount({"cleo@example.org", "$argon2id$x", "fr", "2026-04-01T09:00:00Z", 5000.0});
    tx.putAccount({"dan@example.org", "$argon2id$x", "fr", "2026-04-01T09:00:01Z", 5000.0});
    tx.putAccount({"eve@example.org", "$argon2id$x", "fr", std::nullopt, std::nullopt});
    EXPECT_EQ(tx.accountsDue("2026-04-01T09:00:00Z", 999.0), (std::vector<std::string>{"cleo@example.org"}));
    EXPECT_EQ(tx.accountsDue("2026-03-01T00:00:00Z", 1000.5), (std::vector<std::string>{ben}));
    tx.stampUnseen(9000.0);
    EXPECT_EQ(tx.account("eve@example.org")->lastSeenAt, 9000.0);
    EXPECT_EQ(tx.account(ben)->lastSeenAt, 1000.0) << "a stamped account keeps its time";

    tx.putSession("fresh", {ben, "d2", false, 8000.0});
    tx.putSession("unstamped", {ben, "d3", false, std::nullopt});
    EXPECT_EQ(tx.eraseSessionsUnusedBefore(5000.0), 1);
    EXPECT_FALSE(tx.session("token-" + ben));
    EXPECT_TRUE(tx.session("fresh"));
    EXPECT_TRUE(tx.session("unstamped")) << "no time, no idleness";
    tx.stampUnseen(9000.0);
    EXPECT_EQ(tx.session("unstamped")->lastUsedAt, 9000.0);
  });
}

// A reading transaction told what it reads after its session reads the same
// records as one told nothing, whatever it then reads: what it said, less or
// more, another position, an unknown token, a token bound to another account
// since its last listing.
TEST_P(StorageTest, ReadingAheadReadsWhatTheReadsRead) {
  const std::string ana = "ana@example.org";
  const std::string ben = "ben@example.org";
  const DeviceRecord desk{"d1", "Desk", "linux", std::nullopt, "2026-03-01T09:00:00Z", "2026-03-02T10:00:00Z", false};
  run([&](Transaction& tx) {
    tx.putAccount({ana, "$argon2id$x", "fr", std::nullopt, 1772442000.0});
    tx.putAccount({ben, "$argon2id$y", "en", std::nullopt, 1772442000.0});
    tx.putDevice(ana, desk);
    tx.putSession("h1", {ana, "d1", false, 1772442000.0});
    tx.putSession("h2", {ana, "d2", false, 1772442000.0});
    tx.putJournalCounters(ana, {2, 1});
    for (const char* data : {"one", "two", "three", "four"}) tx.appendBatch(ana, "d1", data, 100);
    tx.appendBatch(ben, "d9", "ben's", 100);
    tx.addVoidNumbers(ana, {3});
    tx.putSnapshot(ana, {2, 2, {}, "snap", 100});
  });
  struct Read {
    std::optional<SessionRecord> session;
    std::optional<AccountRecord> account;
    std::optional<DeviceRecord> device;
    std::optional<JournalState> state;
    std::set<std::int64_t> voids;
    std::vector<BatchRecord> batches;
    std::vector<FileEntry> files;
    bool operator==(const Read&) const = default;
  };
  // The reads of a journal request (of the account's request, the session and
  // its account alone, for `after` -1), told `ahead` first when given; `past`: a
  // read more, of what it did not tell.
  const auto reading = [&](const std::string& token, std::int64_t after,
                           std::optional<Transaction::ReadAhead> ahead, bool past) {
    Read read;
    storage_->read([&](Transaction& tx) {
      read = Read{};
      if (ahead) tx.readAhead(*ahead);
      read.session = tx.session(token);
      if (!read.session) return;
      read.account = tx.account(read.session->email);
      if (after < 0) return;
      read.device = tx.device(read.session->email, read.session->deviceId);
      JournalListing listing = tx.journalListing(read.session->email, after);
      read.state = listing.state;
      read.voids = listing.voids;
      read.batches = listing.batches;
      if (past) read.files = tx.files(read.session->email);
    });
    return read;
  };
  const auto listing = [](std::int64_t after) {
    Transaction::ReadAhead ahead;
    ahead.device = true;
    ahead.listingAfter = after;
    return ahead;
  };
  const Transaction::ReadAhead nothing;
  const struct {
    const char* what;
    std::string token;
    std::int64_t after;
    std::optional<Transaction::ReadAhead> ahead;
    bool past;
  } cases[] = {
      {"as told", "h1", 0, listing(0), false},
      {"as told, again", "h1", 2, listing(2), false},
      {"told nothing", "h1", 0, nothing, false},
      {"the account alone", "h1", -1, nothing, false},
      {"a listing from elsewhere", "h1", 3, listing(1), false},
      {"a read more", "h1", 1, listing(1), true},
      {"no device", "h2", 0, listing(0), false},
      {"an unknown token", "h9", 0, listing(0), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reading(c.token, c.after, c.ahead, c.past), reading(c.token, c.after, std::nullopt, c.past)) << c.what;
  }
  const Read anas = reading("h1", 0, listing(0), false);
  EXPECT_EQ(anas.batches.size(), 3u) << "above the trimmed one";
  EXPECT_EQ(anas.device, desk);
  run([&](Transaction& tx) { tx.putSession("h1", {ben, "d9", false, 1772442000.0}); });
  const Read bens = reading("h1", 0, listing(0), false);
  EXPECT_EQ(bens, reading("h1", 0, std::nullopt, false)) << "a token of another account since";
  EXPECT_EQ(bens.batches, (std::vector<BatchRecord>{{1, "d9", "ben's", 100}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StorageTest, ::testing::ValuesIn(storageKinds()), KindName());

// What a durable storage committed is there when it is opened again; what a
// transaction wrote before it threw is not.
class DurableStorageTest : public StorageTest {};

// Two services over two openings of one storage, as two server processes over
// one database, and an account made through the first.
struct TwoProcesses {
  static constexpr const char* password = "correct horse battery";
  static ServiceSettings quick() {
    ServiceSettings settings;
    settings.passwordCost = PasswordCost::quickest();
    return settings;
  }
  static Instant clock() { return Instant::fromSeconds(1772442000); }
  TwoProcesses(Storage& first, std::unique_ptr<Storage> opened)
      : second(std::move(opened)),
        one(first, quick(), clock, [](const CodeMessage&) {}),
        two(*second, quick(), clock, [](const CodeMessage&) {}) {
    one.addAccount("ana@example.org", password, "fr");
  }
  std::unique_ptr<Storage> second;
  Service one;
  Service two;
};

TEST_P(DurableStorageTest, KeepsCommittedAndDropsRolledBackWork) {
  if (GetParam().name == "Memory") GTEST_SKIP() << "memory keeps nothing across openings";
  run([](Transaction& tx) {
    tx.putBatch("ana@example.org", {1, "d1", "kept", 100});
    tx.putHighestErasedEpoch(3);
  });
  EXPECT_THROW(run([](Transaction& tx) {
                 tx.putBatch("ana@example.org", {2, "d1", "dropped", 100});
                 tx.putHighestErasedEpoch(7);
                 throw StorageError("the disk is full");
               }),
               StorageError);
  storage_.reset();
  storage_ = GetParam().open(folder_.path());
  run([](Transaction& tx) {
    EXPECT_EQ(tx.batches("ana@example.org", 0, highest), (std::vector<BatchRecord>{{1, "d1", "kept", 100}}));
    EXPECT_EQ(tx.highestErasedEpoch(), 3);
  });
}


}  // namespace storage_test
}  // namespace sorrelby::server::testing

namespace sorrelby::server::testing {
namespace storage_test {

// Two openings of one storage (two server processes over one database) taking
// journal appends for one account at once: every append gets its own number and
// none is lost.
TEST_P(DurableStorageTest, TwoOpeningsAppendingAtOnceLoseNothing) {
  if (GetParam().name == "Memory") GTEST_SKIP() << "two openings of memory share nothing";
  TwoProcesses processes(*storage_, GetParam().open(folder_.path()));
  Service& one = processes.one;
  Service& two = processes.two;
  Storage* second = processes.second.get();

  constexpr int perThread = 25;
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::set<std::int64_t> numbers;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      Service& service = t % 2 == 0 ? one : two;
      for (int i = 0; i < perThread; ++i) {
        const std::int64_t seq = service.appendRaw("ana@example.org", "d" + std::to_string(t), "x");
        std::lock_guard lock(mutex);
        numbers.insert(seq);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(numbers.size(), 4u * perThread) << "every append its own number";
  EXPECT_EQ(*numbers.rbegin(), 4 * perThread);
  second->transact([](Transaction& tx) { EXPECT_EQ(tx.batches("ana@example.org", 0, highest).size(), 100u); });
}

// A reading transaction runs while a writing one is open, sees what was
// committed before it and nothing of the open one, and refuses a write.
TEST_P(DurableStorageTest, ReadingRunsAlongsideAnOpenWrite) {
  if (GetParam().name == "Memory") GTEST_SKIP() << "memory runs one transaction at a time";
  run([](Transaction& tx) { tx.putBatch("ana@example.org", {1, "d1", "kept", 100}); });
  run([&](Transaction& tx) {
    tx.putBatch("ana@example.org", {2, "d1", "open", 100});
    auto reading = std::async(std::launch::async, [&] {
      std::int64_t head = -1;
      storage_->read([&](Transaction& seen) { head = seen.journalHead("ana@example.org"); });
      return head;
    });
    ASSERT_EQ(reading.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the read waited on the write";
    EXPECT_EQ(reading.get(), 1);
  });
  EXPECT_THROW(storage_->read([](Transaction& tx) { tx.putBatch("ana@example.org", {3, "d1", "no", 100}); }),
               StorageError);
  storage_->read([](Transaction& tx) { EXPECT_EQ(tx.journalHead("ana@example.org"), 2); });
}

// A listing gives the bytes of the batch its number holds now, whatever an
// opening wrote or read before under that number: an append rolled back, or a
// journal started again by another opening.
TEST_P(DurableStorageTest, AListingGivesTheBytesItsNumbersHoldNow) {
  if (GetParam().name == "Memory") GTEST_SKIP() << "memory keeps nothing across openings";
  const std::unique_ptr<Storage> second = GetParam().open(folder_.path());
  const std::string a = "ana@example.org";
  const auto listed = [&](Storage& storage) {
    std::vector<std::string> data;
    storage.read([&](Transaction& tx) {
      for (const BatchRecord& batch : tx.journalListing(a, 0).batches) data.push_back(batch.data);
    });
    return data;
  };
  using Listed = std::vector<std::string>;
  EXPECT_THROW(run([&](Transaction& tx) {
                 tx.appendBatch(a, "d1", "rolled back", 100);
                 throw std::runtime_error("given up");
               }),
               std::runtime_error);
  second->transact([&](Transaction& tx) { tx.appendBatch(a, "d2", "second's", 100); });
  EXPECT_EQ(listed(*storage_), (Listed{"second's"}));
  run([&](Transaction& tx) { tx.appendBatch(a, "d1", "first's", 100); });
  EXPECT_EQ(listed(*storage_), (Listed{"second's", "first's"}));
  EXPECT_EQ(listed(*second), (Listed{"second's", "first's"}));
  second->transact([&](Transaction& tx) {
    tx.clearJournal(a);
    tx.appendBatch(a, "d2", "again", 101);
    tx.appendBatch(a, "d2", "and again", 101);
  });
  EXPECT_EQ(listed(*storage_), (Listed{"again", "and again"}));
  EXPECT_EQ(listed(*second), (Listed{"again", "and again"}));
}

// A writing transaction that read a session checks it, with its account, once
// it takes the account's lock, rather than holding the lock from the read on:
// another process's change in between runs it again, and it then sees that
// change. An append checks what it depends on (the session, of its device, not
// revoked, and the account there); another write checks that neither changed
// but for the session's last use. Nothing the run that failed its check wrote
// is kept, even where the append ends the transaction.
TEST_P(DurableStorageTest, AWriterRunsAgainWhenItsSessionOrAccountChangedBeforeItsLock) {
  if (GetParam().name != "Postgres") GTEST_SKIP() << "only PostgreSQL takes a session's lock after reading it";
  const std::string ana = "ana@example.org";
  const auto scheduleDeletion = [&](Transaction& tx) {
    AccountRecord account = *tx.account(ana);
    account.deletionScheduledAt = "2026-04-01T09:00:00Z";
    tx.putAccount(account);
  };
  struct Case {
    const char* what;
    std::function<void(Transaction&)> meanwhile;
    bool append;
    int runs;
  };
  const std::vector<Case> cases{
      {"the device removed, then an append", [&](Transaction& tx) { tx.revokeSessions(ana, "d1"); }, true, 2},
      {"the account erased, then an append", [&](Transaction& tx) { tx.eraseAccount(ana); }, true, 2},
      {"its deletion scheduled, then an append", scheduleDeletion, true, 1},
      {"its deletion scheduled, then another write", scheduleDeletion, false, 2},
      {"the device removed, then another write", [&](Transaction& tx) { tx.revokeSessions(ana, "d1"); }, false, 2},
      {"the session's last use, then another write", [&](Transaction& tx) { tx.touchSession("token", 2000.0); },
       false, 1},
      {"another account's session, then an append",
       [&](Transaction& tx) { tx.revokeSessions("ben@example.org", "d1"); }, true, 1},
  };
  std::unique_ptr<Storage> second = GetParam().open(folder_.path());
  std::vector<std::pair<const Case*, bool>> variants;
  for (const Case& c : cases) {
    variants.emplace_back(&c, false);
    if (c.append) variants.emplace_back(&c, true);
  }
  for (const auto& variant : variants) {
    const Case& c = *variant.first;
    const bool atEnd = variant.second;
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(atEnd ? "the append ends its transaction" : "the append within its transaction");
    run([&](Transaction& tx) {
      tx.eraseAttempts("written before");
      tx.eraseAccount(ana);
      tx.putAccount({ana, "$argon2id$x", "fr", std::nullopt, 1000.0});
      tx.putSession("token", {ana, "d1", false, 1000.0});
      tx.putSession("ben-token", {"ben@example.org", "d1", false, 1000.0});
    });
    int runs = 0;
    std::vector<std::optional<SessionRecord>> sessions;
    std::vector<std::optional<AccountRecord>> accounts;
    run([&](Transaction& tx) {
      ++runs;
      sessions.push_back(tx.session("token"));
      if (!sessions.back()) return;
      accounts.push_back(tx.account(ana));
      if (runs == 1) {
        // Another process, meanwhile: it does not wait for this transaction.
        auto other = std::async(std::launch::async, [&] { second->transact(c.meanwhile); });
        ASSERT_EQ(other.wait_for(std::chrono::seconds(30)), std::future_status::ready)
            << "reading the session held its account";
        other.get();
      }
      if (sessions.back()->revoked) return;
      if (c.append) {
        tx.putAttempts("written before", {1000.0, 1});
        if (atEnd) {
          tx.appendBatchAtEnd(ana, "d1", "batch", 100);
        } else {
          tx.appendBatch(ana, "d1", "batch", 100);
        }
      } else {
        tx.putDevice(ana, {"d1", "Laptop", "linux", std::nullopt, "2026-03-01T09:00:00Z", std::nullopt, false});
      }
    });
    EXPECT_EQ(runs, c.runs);
    std::optional<SessionRecord> sessionAfter;
    std::optional<AccountRecord> accountAfter;
    std::vector<BatchRecord> batchesAfter;
    std::optional<AttemptRecord> writtenBefore;
    second->transact([&](Transaction& tx) {
      sessionAfter = tx.session("token");
      accountAfter = tx.account(ana);
      batchesAfter = tx.batches(ana, 0, highest);
      writtenBefore = tx.attempts("written before");
    });
    if (c.runs == 2) {
      EXPECT_EQ(sessions.back(), sessionAfter) << "the last run saw the change";
      if (sessionAfter) {
        EXPECT_EQ(accounts.back(), accountAfter);
      }
    }
    const bool appended = c.append && sessionAfter && accountAfter && !sessionAfter->revoked;
    EXPECT_EQ(batchesAfter.size(), appended ? 1u : 0u) << "nothing appended past a removal or an erasure";
    if (c.append) {
      EXPECT_EQ(writtenBefore.has_value(), appended) << "the failed run's earlier write rolled back";
    }
  }
}

// Two server processes over one PostgreSQL take appends for one account from
// devices signed in to either, while a reader on each lists the journal: the
// numbers run from 1 without a gap, each device's batches are numbered in the
// order it sent them (one after the other, each committed when answered), and
// no listing shows a number before every lower one is committed.
TEST_P(DurableStorageTest, TwoProcessesNumberAnAccountsAppendsWithoutGapsInCommitOrder) {
  if (GetParam().name != "Postgres") GTEST_SKIP() << "only PostgreSQL serves two processes";
  using Json = nlohmann::json;
  TwoProcesses processes(*storage_, GetParam().open(folder_.path()));
  Service& one = processes.one;
  Service& two = processes.two;
  Storage* second = processes.second.get();
  const std::string password = TwoProcesses::password;
  const auto serviceOf = [&](int n) -> Service& { return n % 2 == 0 ? one : two; };

  constexpr int devices = 6;
  constexpr int perDevice = 40;
  std::vector<std::string> tokens;
  for (int d = 0; d < devices; ++d) {
    const Json body = {{"email", "ana@example.org"},
                       {"password", password},
                       {"device", {{"id", "d" + std::to_string(d)}, {"name", "Laptop"}, {"platform", "linux"}}}};
    const HttpResponse answer = serviceOf(d).handle(
        requestOf("POST", "/auth/login", {{"Content-Type", "application/json"}}, body.dump(), "192.0.2.1"));
    ASSERT_EQ(answer.status, 200) << answer.body;
    tokens.push_back(Json::parse(answer.body)["token"]);
  }

  std::atomic<int> writing{devices};
  std::mutex mutex;
  std::vector<std::string> faults;
  const auto fault = [&](std::string text) {
    std::lock_guard lock(mutex);
    if (faults.size() < 10) faults.push_back(std::move(text));
  };
  // What each device sent, by the number it was given.
  std::vector<std::vector<std::int64_t>> numbered(devices);
  std::vector<std::thread> threads;
  for (int d = 0; d < devices; ++d) {
    threads.emplace_back([&, d] {
      for (int i = 0; i < perDevice; ++i) {
        const std::string batch = "d" + std::to_string(d) + "-" + std::to_string(i);
        const HttpResponse answer = serviceOf(d).handle(
            requestOf("POST", "/journal",
                      {{"Content-Type", "application/octet-stream"},
                       {"Content-Digest", contentDigest(batch)},
                       {"Authorization", "Bearer " + tokens[std::size_t(d)]}},
                      batch, "192.0.2.1"));
        if (answer.status != 200) {
          fault("append " + batch + ": " + std::to_string(answer.status) + " " + answer.body);
          break;
        }
        numbered[std::size_t(d)].push_back(Json::parse(answer.body)["seq"].get<std::int64_t>());
      }
      --writing;
    });
  }
  std::atomic<int> listings{0};
  for (int r = 0; r < 2; ++r) {
    threads.emplace_back([&, r] {
      std::int64_t lastHead = 0;
      while (writing > 0) {
        const HttpResponse answer = serviceOf(r).handle(requestOf(
            "GET", "/journal?after=0", {{"Authorization", "Bearer " + tokens[std::size_t(r)]}}, "", "192.0.2.1"));
        if (answer.status != 200) {
          fault("listing: " + std::to_string(answer.status));
          return;
        }
        const Json body = Json::parse(answer.body);
        std::int64_t expected = 1;
        for (const Json& batch : body["batches"]) {
          if (batch["seq"].get<std::int64_t>() != expected) {
            fault("a listing shows " + batch["seq"].dump() + " where " + std::to_string(expected) + " was due");
            break;
          }
          ++expected;
        }
        if (body["head"].get<std::int64_t>() != expected - 1) fault("a listing's head is not its last batch");
        if (expected - 1 < lastHead) fault("a later listing shows fewer batches");
        lastHead = expected - 1;
        ++listings;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_GT(listings.load(), 0);

  std::map<std::int64_t, std::string> sent;
  for (int d = 0; d < devices; ++d) {
    const auto& numbers = numbered[std::size_t(d)];
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << "device " << d << " numbered out of order";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      EXPECT_TRUE(sent.emplace(numbers[i], "d" + std::to_string(d) + "-" + std::to_string(i)).second)
          << numbers[i] << " given twice";
    }
  }
  std::vector<BatchRecord> kept;
  second->transact([&](Transaction& tx) { kept = tx.batches("ana@example.org", 0, highest); });
  ASSERT_EQ(kept.size(), std::size_t(devices * perDevice));
  for (std::size_t at = 0; at < kept.size(); ++at) {
    EXPECT_EQ(kept[at].seq, std::int64_t(at + 1));
    EXPECT_EQ(kept[at].data, sent[kept[at].seq]);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DurableStorageTest, ::testing::ValuesIn(storageKinds()), KindName());

// Writers that come at once share commits: each returns only once its work is
// committed (a reader then sees it), one that fails takes none of the others'
// work with it, and everything that returned is in the file when it is opened again.
TEST(SqliteStorageGroups, WritersAtOnceEachReturnCommittedAndAFailureTakesOnlyItsOwn) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / SqliteStorage::fileName;
  constexpr int writers = 12;
  constexpr int each = 30;
  std::mutex mutex;
  std::vector<std::string> trouble;
  {
    SqliteStorage storage(file);
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
      threads.emplace_back([&, w] {
        const std::string email = "w" + std::to_string(w) + "@example.org";
        for (int i = 1; i <= each; ++i) {
          const bool fails = i % 7 == 0;
          bool threw = false;
          try {
            storage.transact([&](Transaction& tx) {
              tx.putBatch(email, {i, "d", fails ? "dropped" : "kept", 100});
              if (fails) throw StorageError("the disk is full");
            });
          } catch (const StorageError&) {
            threw = true;
          }
          std::optional<std::string> seen;
          storage.read([&](Transaction& tx) {
            const auto found = tx.batches(email, i - 1, i);
            if (!found.empty()) seen = found.front().data;
          });
          if (threw != fails || seen != (fails ? std::nullopt : std::optional<std::string>("kept"))) {
            std::lock_guard lock(mutex);
            trouble.push_back(email + " #" + std::to_string(i) + (threw ? " threw" : " returned") + ", then read " +
                              seen.value_or("nothing"));
          }
        }
      });
    }
    for (auto& thread : threads) thread.join();
  }
  EXPECT_EQ(trouble, std::vector<std::string>{});
  SqliteStorage reopened(file);
  reopened.transact([&](Transaction& tx) {
    for (int w = 0; w < writers; ++w) {
      const auto kept = tx.batches("w" + std::to_string(w) + "@example.org", 0, highest);
      EXPECT_EQ(kept.size(), std::size_t(each - each / 7)) << w;
      EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [](const BatchRecord& b) { return b.data == "kept"; }));
    }
  });
}

// The log is copied back into the file without a writer waiting for it, and
// never grows far past the size at which the writer starts it again itself,
// however much is written.
TEST(SqliteStorageLog, IsCopiedBackAsWritesComeAndStaysBounded) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / SqliteStorage::fileName;
  std::filesystem::path log = file;
  log += "-wal";
  constexpr int batches = 96;
  const std::string mebibyte(1 << 20, 'x');
  // The writer's bound, a transaction's pages and the log's headers above it.
  constexpr std::uintmax_t most = std::uintmax_t(4 * SqliteStorage::checkpointPages + 400) * (4096 + 24);
  SqliteStorage storage(file, SqliteStorage::Sync::normal);
  std::uintmax_t largestLog = 0;
  for (int i = 1; i <= batches; ++i) {
    storage.transact([&](Transaction& tx) { tx.putBatch("ana@example.org", {i, "d1", mebibyte, 100}); });
    largestLog = std::max(largestLog, std::filesystem::file_size(log));
  }
  EXPECT_LE(largestLog, most);
  // All but the last checkpointPages at most reach the file, with no further write.
  const std::uintmax_t copied = std::uintmax_t(batches) * (1 << 20) - std::uintmax_t(SqliteStorage::checkpointPages) * 4096;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowWaitLimit);
  while (std::filesystem::file_size(file) < copied && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GE(std::filesystem::file_size(file), copied);
  storage.read([&](Transaction& tx) { EXPECT_EQ(tx.journalHead("ana@example.org"), batches); });
}

// Makes a file of an earlier layout with `sql`; false when SQLite refused it.
bool madeWith(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  const bool made = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return made;
}
// The batches of a file made before they carried their running size.
constexpr const char* earlierBatches =
    "CREATE TABLE batches (email TEXT NOT NULL, seq INTEGER NOT NULL, device_id TEXT NOT NULL, "
    "data BLOB NOT NULL, day INTEGER NOT NULL, PRIMARY KEY (email, seq));";

// A file written before accounts and sessions recorded their last use, and
// journals their size, opens, keeps its rows, gains the columns once, and starts
// their idle time when swept.
TEST(SqliteStorageLayout, OpensAFileOfTheEarlierLayout) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / SqliteStorage::fileName;
  ASSERT_TRUE(madeWith(
      file, std::string("CREATE TABLE accounts (email TEXT PRIMARY KEY, password_hash TEXT NOT NULL, "
                        "lang TEXT NOT NULL, deletion_scheduled_at TEXT);"
                        "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, email TEXT NOT NULL, "
                        "device_id TEXT NOT NULL, revoked INTEGER NOT NULL);"
                        "INSERT INTO accounts VALUES ('ana@example.org', '$argon2id$x', 'fr', NULL);"
                        "INSERT INTO sessions VALUES ('h1', 'ana@example.org', 'd1', 0);"
                        "CREATE TABLE journals (email TEXT PRIMARY KEY, epoch INTEGER NOT NULL, "
                        "trimmed_through INTEGER NOT NULL);") +
                earlierBatches +
                "INSERT INTO journals VALUES ('ana@example.org', 2, 0);"
                "INSERT INTO batches VALUES ('ana@example.org', 1, 'd1', 'abc', 100);"));


  for (int opening = 0; opening < 2; ++opening) {
    SqliteStorage storage(file, SqliteStorage::Sync::normal);
    storage.transact([&](Transaction& tx) {
      EXPECT_EQ(tx.account("ana@example.org"),
                (AccountRecord{"ana@example.org", "$argon2id$x", "fr", std::nullopt,
                               opening == 0 ? std::nullopt : std::optional<double>(1000.0)}));
      EXPECT_EQ(tx.session("h1"), (SessionRecord{"ana@example.org", "d1", false,
                                                  opening == 0 ? std::nullopt : std::optional<double>(1000.0)}));
      EXPECT_EQ(tx.journalState("ana@example.org"), (JournalState{{2, 0}, 1 + opening, 0, 0, 3 + opening}))
          << "the bytes since the snapshot counted once, then kept";
      tx.stampUnseen(1000.0);
      tx.putBatch("ana@example.org", {opening + 2, "d1", "d", 100});
    });
  }
}

// A file of the layout that kept the bytes since the snapshot in the journal's
// row: each batch gets its running size, the row's count goes, and the journal
// goes on.
TEST(SqliteStorageLayout, OpensAFileThatKeptTheJournalsSizeInItsRow) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / SqliteStorage::fileName;
  ASSERT_TRUE(madeWith(
      file, std::string("CREATE TABLE journals (email TEXT PRIMARY KEY, epoch INTEGER NOT NULL, "
                        "trimmed_through INTEGER NOT NULL, live_bytes INTEGER NOT NULL DEFAULT 0);") +
                earlierBatches +
                "CREATE TABLE void_numbers (email TEXT NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY (email, seq));"
                "CREATE TABLE snapshots (email TEXT NOT NULL, seq INTEGER NOT NULL, epoch INTEGER NOT NULL, "
                "skipped TEXT NOT NULL, data BLOB NOT NULL, day INTEGER NOT NULL, PRIMARY KEY (email, seq));"
                // A count that went wrong: the batches' own sizes rule.
                "INSERT INTO journals VALUES ('ana@example.org', 2, 1, 99), ('ben@example.org', 1, 0, 2);"
                "INSERT INTO batches VALUES ('ana@example.org', 1, 'd1', X'616263', 100), "
                "('ana@example.org', 2, 'd1', X'6465', 100), ('ana@example.org', 3, 'd2', X'666768696a', 101), "
                "('ben@example.org', 1, 'd9', X'7879', 100);"
                "INSERT INTO void_numbers VALUES ('ana@example.org', 3);"
                "INSERT INTO snapshots VALUES ('ana@example.org', 1, 2, '', X'736e6170', 100);"));

  for (int opening = 0; opening < 2; ++opening) {
    SqliteStorage storage(file, SqliteStorage::Sync::normal);
    storage.transact([&](Transaction& tx) {
      // Above the snapshot: 2 bytes, 3 void, and one more batch of 4 each opening.
      EXPECT_EQ(tx.journalState("ana@example.org"), (JournalState{{2, 1}, 3 + opening, 1, 4, 2 + 4 * opening}));
      EXPECT_EQ(tx.journalState("ben@example.org"), (JournalState{{1, 0}, 1, 0, 0, 2}));
      EXPECT_EQ(tx.appendBatch("ana@example.org", "d1", "klmn", 102), 4 + opening);
    });
  }
}

#ifdef SORRELBY_SERVER_POSTGRES
// A database of the layout that kept the bytes since the snapshot in the
// journal's row: each batch gets its running size, and the journal goes on.
TEST(PostgresStorageLayout, OpensADatabaseOfTheEarlierLayout) {
  auto& postgres = sorrelby::testing::PrivatePostgres::shared();
  if (!postgres.unavailable().empty()) GTEST_SKIP() << postgres.unavailable();
  const std::string connection = postgres.newDatabase();
  PGconn* db = PQconnectdb(connection.c_str());
  PGresult* made = PQexec(
      db,
      "CREATE TABLE journals (email TEXT PRIMARY KEY, epoch BIGINT NOT NULL, trimmed_through BIGINT NOT NULL, "
      "live_bytes BIGINT NOT NULL DEFAULT 0);"
      "CREATE TABLE batches (email TEXT NOT NULL, seq BIGINT NOT NULL, device_id TEXT NOT NULL, "
      "data BYTEA NOT NULL, day BIGINT NOT NULL, PRIMARY KEY (email, seq));"
      "CREATE TABLE void_numbers (email TEXT NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY (email, seq));"
      "CREATE TABLE snapshots (email TEXT NOT NULL, seq BIGINT NOT NULL, epoch BIGINT NOT NULL, "
      "skipped TEXT NOT NULL, data BYTEA NOT NULL, day BIGINT NOT NULL, PRIMARY KEY (email, seq));"
      "INSERT INTO journals VALUES ('ana@example.org', 2, 1, 7), ('ben@example.org', 1, 0, 2);"
      "INSERT INTO batches VALUES ('ana@example.org', 1, 'd1', 'abc', 100), ('ana@example.org', 2, 'd1', 'de', 100),"
      " ('ana@example.org', 3, 'd2', 'fghij', 101), ('ben@example.org', 1, 'd9', 'xy', 100);"
      "INSERT INTO void_numbers VALUES ('ana@example.org', 3);"
      "INSERT INTO snapshots VALUES ('ana@example.org', 1, 2, '', 'snap', 100);");
  const bool ready = PQresultStatus(made) == PGRES_COMMAND_OK;
  PQclear(made);
  PQfinish(db);
  ASSERT_TRUE(ready);

  for (int opening = 0; opening < 2; ++opening) {
    PostgresStorage storage(connection, 2);
    storage.transact([&](Transaction& tx) {
      // Above the snapshot: 2 bytes, 3 void, and one more batch of 4 each opening.
      EXPECT_EQ(tx.journalState("ana@example.org"), (JournalState{{2, 1}, 3 + opening, 1, 4, 2 + 4 * opening}));
      EXPECT_EQ(tx.journalState("ben@example.org"), (JournalState{{1, 0}, 1, 0, 0, 2}));
      EXPECT_EQ(tx.appendBatch("ana@example.org", "d1", "klmn", 102), 4 + opening);
    });
  }
}

// A batch's bytes stay in its row: in a database whose batches went out of line,
// the ones there are read back, and the ones that come next, compressed already
// or not, add nothing to the table aside.
TEST(PostgresStorageLayout, KeepsABatchsBytesInItsRow) {
  auto& postgres = sorrelby::testing::PrivatePostgres::shared();
  if (!postgres.unavailable().empty()) GTEST_SKIP() << postgres.unavailable();
  const std::string connection = postgres.newDatabase();
  PGconn* db = PQconnectdb(connection.c_str());
  const auto sql = [&](const std::string& text) {
    PGresult* r = PQexec(db, text.c_str());
    EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
        << text << ": " << PQerrorMessage(db);
    std::string value = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
  };
  const auto asideBytes = [&] {
    return sql("SELECT pg_relation_size(reltoastrelid) FROM pg_class WHERE relname = 'batches'");
  };
  // Bytes that do not compress (as a device's compressed batch), and bytes that do.
  const auto sealedBytes = [](std::size_t size) {
    std::string bytes;
    for (std::uint32_t x = 12345; bytes.size() < size;) {
      x = x * 1103515245 + 12345;
      bytes += char(x >> 24);
    }
    return bytes;
  };
  const std::string sealed = sealedBytes(6000);
  std::string text;
  for (int r = 0; text.size() < 9000; ++r) {
    text += "{\"table\":\"trackers\",\"id\":\"r-" + std::to_string(r) + "\",\"title\":\"Every year\"}\n";
  }
  const std::string a = "ana@example.org";
  {
    PostgresStorage storage(connection, 1);
    sql("ALTER TABLE batches ALTER COLUMN data SET STORAGE EXTERNAL");
    storage.transact([&](Transaction& tx) { tx.appendBatch(a, "d1", sealed, 100); });
  }
  const std::string before = asideBytes();
  EXPECT_NE(before, "0");
  PostgresStorage storage(connection, 1);
  storage.transact([&](Transaction& tx) {
    EXPECT_EQ(tx.appendBatch(a, "d1", sealed, 101), 2);
    EXPECT_EQ(tx.appendBatch(a, "d2", text, 101), 3);
  });
  EXPECT_EQ(asideBytes(), before);
  // Larger than a page, it goes aside still.
  const std::string large = sealedBytes(200000);
  storage.transact([&](Transaction& tx) { EXPECT_EQ(tx.appendBatch(a, "d1", large, 102), 4); });
  PQfinish(db);
  // Read by another opening, from PostgreSQL rather than from the bytes the first one holds.
  PostgresStorage other(connection, 1);
  other.read([&](Transaction& tx) {
    const std::vector<BatchRecord> batches = tx.journalListing(a, 0).batches;
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].data, sealed);
    EXPECT_EQ(batches[1].data, sealed);
    EXPECT_EQ(batches[2].data, text);
    EXPECT_EQ(batches[3].data, large);
  });
}
#endif

}  // namespace storage_test
}  // namespace sorrelby::server::testing
