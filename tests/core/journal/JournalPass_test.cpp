// The journal pass against the fake journal: devices converging, all or
// nothing on failure, the mass-deletion hold, batch splitting and the snapshot
// decision.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/journal/BookLines.h"
#include "core/journal/LineBounds.h"
#include "core/journal/RecordKeys.h"
#include "core/merge/Merge.h"
#include "tests/core/journal/PassFixtures.h"

namespace sorrelby {
namespace journal_pass_test {

using namespace fixtures;
using testing::FakeJournal;
using Kind = testing::MemoryJournal::Kind;

constexpr std::int64_t roomy = std::int64_t{1} << 20;

// Every batch of the journal, read.
std::vector<GlobalState> batchesOf(const FakeJournal& journal) {
  std::vector<GlobalState> states;
  for (const auto& batch : journal.list(0).batches) states.push_back(unpacked(batch.data));
  return states;
}

// Six contacts written by the device.
void addSix(Device& device) {
  for (int i = 1; i <= 6; ++i) device.setContact("c" + std::to_string(i), "Name " + std::to_string(i), t1);
}

// A device holding six contacts, whose limits send them as two batches: the
// whole does not fit one, each half does.
Device sixInTwoBatches(FakeJournal& journal) {
  Device probe(journal, "mac-a");
  addSix(probe);
  const std::int64_t whole = static_cast<std::int64_t>(JournalBatch::pack(probe.state, "mac-a", now, 1).size());
  Device desk(journal, "mac-a", quietSettings(), JournalLimits{whole - 1, roomy});
  addSix(desk);
  return desk;
}

TEST(JournalPass, TwoDevicesConvergeThroughAdditionsEditsAndDeletions) {
  FakeJournal journal(roomy, roomy);
  Device desk(journal, "mac-a");
  Device laptop(journal, "mac-b");
  desk.setContact("c1", "Ada", t1);
  desk.setContact("c2", "Bea", t1);
  setSetting(desk.state, "digest", "on", t1, desk.id());
  desk.sync();
  laptop.setContact("c3", "Cy", t1);
  EXPECT_EQ(laptop.sync().read, 2);  // the desk's batch and its own
  desk.sync();
  EXPECT_EQ(desk.state, laptop.state);

  laptop.setContact("c1", "Ada Lovelace", t2);
  setSetting(laptop.state, "digest", std::nullopt, t2, laptop.id());
  desk.removeContact("c3", t2);
  desk.setContact("c4", "Dee", t2);
  desk.sync();
  laptop.sync();
  desk.sync();

  EXPECT_EQ(contactIds(desk.state), (std::set<std::string>{"c1", "c2", "c4"}));
  EXPECT_EQ(desk.state.contacts.at("c1").value.firstName, "Ada Lovelace");
  EXPECT_TRUE(desk.state.tombstones.contains("contacts/c3"));
  EXPECT_TRUE(desk.state.tombstones.contains("settings/digest"));
  EXPECT_FALSE(desk.state.settings.contains("digest"));
  EXPECT_EQ(desk.state, laptop.state);
  EXPECT_EQ(desk.state, desk.memory.account);
  EXPECT_EQ(laptop.memory.account, desk.memory.account);
}

TEST(JournalPass, NothingToReadOrSendIsOneListing) {
  FakeJournal journal(roomy, roomy);
  Device desk(journal, "mac-a");
  desk.setContact("c1", "Ada", t1);
  desk.sync();
  const GlobalState before = desk.state;
  desk.storage->clearCalls();
  const JournalReport report = desk.sync();
  EXPECT_EQ(desk.storage->calls(), (std::vector<testing::MemoryJournal::Call>{{Kind::read, 1}}));
  EXPECT_EQ(report.read + report.sent + report.sentBatches, 0);
  EXPECT_FALSE(report.caughtUp || report.wroteSnapshot || report.loadedSnapshot || report.rebuilt);
  EXPECT_EQ(report.state, before);
}

TEST(JournalPass, SentLinesComeBackAndTheCursorStandsAtTheHead) {
  FakeJournal journal(roomy, roomy);
  Device desk = sixInTwoBatches(journal);
  const JournalReport report = desk.sync();
  // Fresh memory: the epoch changes from 0 to the journal's, so the first listing is made twice.
  EXPECT_EQ(desk.storage->kinds(), (std::vector<Kind>{Kind::read, Kind::read, Kind::append, Kind::append, Kind::read}));
  EXPECT_EQ(report.sent, 6);
  EXPECT_EQ(report.sentBatches, 2);
  EXPECT_EQ(report.read, 2);
  EXPECT_EQ(report.memory.cursor, journal.head());
  EXPECT_EQ(journal.head(), 2);
  EXPECT_EQ(report.memory.account, desk.state);
  EXPECT_EQ(lineCount(report.memory.account), 6);
}

TEST(JournalPass, AFailedAppendLeavesAnOrphanThatTheNextPassReadsBackWithoutDuplicates) {
  FakeJournal journal(roomy, roomy);
  Device desk = sixInTwoBatches(journal);
  desk.storage->failCall(Kind::append, 2, CloudError("unavailable", 503));
  EXPECT_THROW(desk.sync(), CloudError);
  EXPECT_EQ(journal.head(), 1);
  EXPECT_EQ(desk.memory, JournalMemory());

  const JournalReport report = desk.sync();
  EXPECT_EQ(report.read, 2);  // the orphan, then the batch of the rest
  EXPECT_EQ(report.sent, 3);
  EXPECT_EQ(report.sentBatches, 1);
  std::multiset<std::string> sentKeys;
  for (const GlobalState& batch : batchesOf(journal)) {
    for (const std::string& key : sortedLineKeys(batch)) sentKeys.insert(key);
  }
  EXPECT_EQ(sentKeys.size(), 6u);
  EXPECT_EQ(std::set<std::string>(sentKeys.begin(), sentKeys.end()).size(), 6u);
  EXPECT_EQ(report.memory.account, desk.state);
}

TEST(JournalPass, AMassDeletionIsHeldBeforeAnyStorageCallUntilTheUserSendsIt) {
  FakeJournal journal(roomy, roomy);
  Device desk(journal, "mac-a", JournalSettings{3, 0.5, std::int64_t{1} << 40, 1e9});
  for (int i = 0; i < 10; ++i) desk.setContact("c" + std::to_string(i), "Name", t1);
  desk.sync();
  for (int i = 0; i < 8; ++i) desk.removeContact("c" + std::to_string(i), t2);
  desk.storage->clearCalls();

  const JournalReport held = desk.pass.run(desk.state, desk.memory, now, false);
  ASSERT_TRUE(held.massDeletion);
  EXPECT_EQ(held.massDeletion->lines().size(), 8u);
  EXPECT_EQ(held.state, desk.state);
  EXPECT_EQ(held.memory, desk.memory);
  EXPECT_EQ(held.read + held.sent + held.sentBatches, 0);
  EXPECT_FALSE(held.loadedSnapshot || held.wroteSnapshot || held.caughtUp || held.rebuilt || held.needsUpdate);
  EXPECT_TRUE(desk.storage->calls().empty());

  // A memory of epoch 0 never read the journal: nothing is compared (here over
  // a journal of its own, which the pass writes to).
  FakeJournal elsewhere(roomy, roomy);
  Device stranger(elsewhere, "mac-a", desk.pass.settings());
  stranger.state = desk.state;
  stranger.memory = desk.memory;
  stranger.memory.epoch = 0;
  EXPECT_FALSE(stranger.sync().massDeletion);

  const JournalReport sent = desk.sync(true);
  EXPECT_FALSE(sent.massDeletion);
  EXPECT_EQ(sent.sent, 8);
  EXPECT_EQ(contactIds(desk.memory.account), (std::set<std::string>{"c8", "c9"}));
}

TEST(JournalPass, TheStateCatchesUpWhenTheAccountHoldsAKeyItLacks) {
  const auto withContact = [](GlobalState state, const std::string& id) {
    state.contacts.set(id, contact(id, "Ada"));
    return state;
  };
  const auto withTombstone = [](GlobalState state, const std::string& key) {
    state.tombstones.set(key, Tombstone{t2, "mac-b"});
    return state;
  };
  const auto withCarried = [](GlobalState state, const std::string& table, const std::string& id) {
    carry(state, table, id, R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-z","value":1})");
    return state;
  };
  const GlobalState c1 = withContact({}, "c1");
  const struct {
    const char* name;
    GlobalState state;
    GlobalState account;
    bool caughtUp;
  } cases[] = {
      {"the same keys", c1, c1, false},
      {"the state holds more", withContact(c1, "c2"), c1, false},
      {"a record the state lacks", c1, withContact(c1, "c2"), true},
      {"a tombstone the state lacks", c1, withTombstone(c1, "contacts/c9"), true},
      {"a tombstone whose record the state holds", withContact(c1, "c9"), withTombstone(c1, "contacts/c9"), false},
      {"a record whose tombstone the state holds", withTombstone({}, "contacts/c1"), c1, false},
      {"a record the state carries unread", withCarried({}, "contacts", "c1"), c1, false},
      {"a carried row the state lacks", c1, withCarried(c1, "gadgets", "x1"), true},
      {"a carried row whose tombstone the state holds", withTombstone(c1, "gadgets/x1"),
       withCarried(c1, "gadgets", "x1"), false},
      {"a key made of another table and id", withCarried({}, "a", "b/c"), withCarried({}, "a/b", "c"), false},
  };
  for (const auto& c : cases) {
    FakeJournal journal(roomy, roomy);
    Device desk(journal, "mac-a");
    desk.state = c.state;
    desk.memory.epoch = 1;
    desk.memory.account = c.account;
    const JournalReport report = desk.sync();
    EXPECT_EQ(report.caughtUp, c.caughtUp) << c.name;
    if (c.caughtUp) {
      EXPECT_EQ(report.state, Merge::merge({c.state, c.account})) << c.name;
    }
  }
}

TEST(JournalPass, AStopEndsThePassAsANetworkFailure) {
  FakeJournal journal(roomy, roomy);
  Device desk(journal, "mac-a");
  desk.setContact("c1", "Ada", t1);
  std::stop_source stopped;
  stopped.request_stop();
  const auto expectNetwork = [](const std::function<void()>& run) {
    try {
      run();
      ADD_FAILURE() << "the pass went on after a stop";
    } catch (const CloudError& error) {
      EXPECT_EQ(error.code(), CloudError::network);
    }
  };
  expectNetwork([&] { desk.pass.run(desk.state, desk.memory, now, false, stopped.get_token()); });
  // Stopped after the first listing: nothing is sent.
  std::stop_source later;
  desk.storage->editListings([&](std::int64_t, JournalListing&) { later.request_stop(); });
  expectNetwork([&] { desk.pass.run(desk.state, desk.memory, now, false, later.get_token()); });
  EXPECT_EQ(journal.head(), 0);
}

TEST(JournalPass, BatchesAreSplitInHalvesOfTheSortedKeysWhileTooLarge) {
  GlobalState lines;
  lines.contacts.set("c2", contact("c2", "Bea"));
  lines.contacts.set("c10", contact("c10", "Ada"));
  lines.groups.set("g1", Stamped<ContactGroup>(ContactGroup{.id = "g1", .name = "Family", .sortOrder = 1}, t1, "mac-a"));
  lines.tombstones.set("trackers/t1", Tombstone{t2, "mac-a"});
  lines.settings.set("digest", setting("on"));
  const std::vector<std::string> keys = sortedLineKeys(lines);
  ASSERT_EQ(keys, (std::vector<std::string>{"contacts/c10", "contacts/c2", "groups/g1", "trackers/t1", "settings/digest"}));
  const auto size = [&](std::size_t from, std::size_t to) {
    return static_cast<std::int64_t>(JournalBatch::pack(subset(lines, keys, from, to), "mac-a", now, 1).size());
  };
  const auto keysOf = [&](const std::vector<std::string>& batches) {
    std::vector<std::vector<std::string>> result;
    for (const std::string& batch : batches) result.push_back(sortedLineKeys(unpacked(batch)));
    return result;
  };
  FakeJournal journal(roomy, roomy);
  const auto storage = std::make_shared<testing::MemoryJournal>(journal, "mac-a");
  const auto batchesUnder = [&](std::int64_t maxBatchBytes) {
    return JournalPass(storage, "mac-a", quietSettings(), JournalLimits{maxBatchBytes, roomy}, 1).makeBatches(lines, now);
  };

  const std::int64_t whole = size(0, 5);
  EXPECT_EQ(batchesUnder(whole), std::vector<std::string>{JournalBatch::pack(lines, "mac-a", now, 1)});
  ASSERT_LE(std::max(size(0, 2), size(2, 5)), whole - 1);
  EXPECT_EQ(keysOf(batchesUnder(whole - 1)),
            (std::vector<std::vector<std::string>>{{"contacts/c10", "contacts/c2"},
                                                   {"groups/g1", "trackers/t1", "settings/digest"}}));
  // The second half split again: 3 keys make 1 and 2.
  const std::int64_t tighter = size(2, 5) - 1;
  ASSERT_LE(std::max({size(0, 2), size(2, 3), size(3, 5)}), tighter);
  EXPECT_EQ(keysOf(batchesUnder(tighter)),
            (std::vector<std::vector<std::string>>{
                {"contacts/c10", "contacts/c2"}, {"groups/g1"}, {"trackers/t1", "settings/digest"}}));

  // A single line too large goes alone, as it is.
  const GlobalState one = subset(lines, keys, 0, 1);
  EXPECT_EQ(JournalPass(storage, "mac-a", quietSettings(), JournalLimits{10, roomy}, 1).makeBatches(one, now),
            std::vector<std::string>{JournalBatch::pack(one, "mac-a", now, 1)});
}

TEST(JournalPass, AnOversizeLineIsRefusedByTheServiceAndStopsSyncUntilItShrinks) {
  constexpr std::int64_t maxBatch = 400;
  FakeJournal journal(maxBatch, roomy);
  Device desk(journal, "mac-a", quietSettings(), JournalLimits{maxBatch, roomy});
  desk.setContact("c1", "Ada", t1);
  std::mt19937 random(3);
  std::string noise;
  for (int i = 0; i < 2000; ++i) noise += static_cast<char>('a' + random() % 26);
  desk.setContact("c2", noise, t1);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      desk.sync();
      FAIL() << "an oversize batch was taken";
    } catch (const CloudError& error) {
      EXPECT_EQ(error.code(), "batch_too_large");
    }
  }
  // The small line went through once and came back with the next pass; the
  // large one is tried again each time.
  EXPECT_EQ(journal.head(), 1);
  desk.setContact("c2", "Bea", t2);
  const JournalReport report = desk.sync();
  EXPECT_EQ(report.read, 2);
  EXPECT_EQ(report.sent, 1);
  EXPECT_EQ(desk.memory.account, desk.state);
}

TEST(JournalPass, AnOwnLineBeyondTheReadersBoundsStaysInTheBookAndIsNeverSent) {
  constexpr std::int64_t large = std::int64_t{16} << 20;
  FakeJournal journal(large, large);
  Device desk(journal, "mac-a", quietSettings(), JournalLimits{large, large});
  Device laptop(journal, "mac-b", quietSettings(), JournalLimits{large, large});
  desk.setContact("c1", "Ada", t1);
  desk.setContact("c2", std::string(LineBounds::maxRowBytes + 1, 'a'), t1);

  for (int pass = 0; pass < 2; ++pass) {
    const JournalReport report = desk.sync();
    EXPECT_EQ(report.keptLocal, std::vector<std::string>{"contacts/c2"}) << pass;
    EXPECT_EQ(report.sent, pass == 0 ? 1 : 0) << pass;
    EXPECT_TRUE(report.refusedRows.empty()) << pass;
  }
  EXPECT_EQ(journal.head(), 1);
  EXPECT_TRUE(desk.state.contacts.contains("c2"));
  const JournalReport joined = laptop.sync();
  EXPECT_TRUE(joined.refusedRows.empty());
  EXPECT_EQ(contactIds(laptop.state), std::set<std::string>{"c1"});

  // Once it fits again it goes like any other line.
  desk.setContact("c2", "Bea", t2);
  const JournalReport shrunk = desk.sync();
  EXPECT_TRUE(shrunk.keptLocal.empty());
  EXPECT_EQ(shrunk.sent, 1);
  laptop.sync();
  EXPECT_EQ(laptop.state, desk.state);
}

TEST(JournalPass, ASnapshotIsWrittenWhenDueAndWithinTheSizeLimit) {
  struct Listed {
    std::int64_t bytesSinceSnapshot = 0;
    std::int64_t snapshotSeq = 0;
    std::int64_t snapshotBytes = 0;
    std::int64_t headAhead = 0;
  };
  const struct {
    const char* name;
    Listed listed;
    std::int64_t afterBytes;
    double afterShare;
    std::int64_t sizeMargin;  // maxSnapshotBytes minus the snapshot's size
    std::optional<CloudError> refusal;
    bool written;
    std::optional<std::string> thrown;
  } cases[] = {
      {"first snapshot at exactly snapshotAfterBytes", {500, 0, 0, 0}, 500, 1e9, roomy, {}, true, {}},
      {"first snapshot one byte short", {499, 0, 0, 0}, 500, 1e9, roomy, {}, false, {}},
      {"nothing appended since", {0, 0, 0, 0}, 0, 0, roomy, {}, false, {}},
      {"the share exactly met", {250, 1, 1000, 0}, 1, 0.25, roomy, {}, true, {}},
      {"the share just missed", {249, 1, 1000, 0}, 1, 0.25, roomy, {}, false, {}},
      {"cursor not at the head", {500, 0, 0, 1}, 1, 0, roomy, {}, false, {}},
      {"size exactly maxSnapshotBytes", {500, 0, 0, 0}, 1, 0, 0, {}, true, {}},
      {"size one byte above maxSnapshotBytes", {500, 0, 0, 0}, 1, 0, -1, {}, false, {}},
      {"snapshot_stale is swallowed", {500, 0, 0, 0}, 1, 0, roomy, CloudError("snapshot_stale", 409), false, {}},
      {"another refusal ends the pass", {500, 0, 0, 0}, 1, 0, roomy, CloudError("unavailable", 503), false,
       "unavailable"},
  };
  for (const auto& c : cases) {
    FakeJournal journal(roomy, roomy);
    Device desk(journal, "mac-a");
    desk.setContact("c1", "Ada", t1);
    desk.sync();
    const std::int64_t size =
        static_cast<std::int64_t>(JournalBatch::pack(desk.memory.account, "mac-a", now, desk.memory.version).size());
    const JournalPass pass(desk.storage, "mac-a", JournalSettings{1'000'000, 1.0, c.afterBytes, c.afterShare},
                           JournalLimits{roomy, size + c.sizeMargin}, 1);
    desk.storage->editListings([&](std::int64_t, JournalListing& listing) {
      listing.bytesSinceSnapshot = c.listed.bytesSinceSnapshot;
      listing.snapshotSeq = c.listed.snapshotSeq;
      listing.snapshotBytes = c.listed.snapshotBytes;
      listing.head += c.listed.headAhead;
    });
    if (c.refusal) desk.storage->failCall(Kind::putSnapshot, 1, *c.refusal);
    desk.storage->clearCalls();
    try {
      const JournalReport report = pass.run(desk.state, desk.memory, now, false);
      EXPECT_FALSE(c.thrown) << c.name;
      EXPECT_EQ(report.wroteSnapshot, c.written) << c.name;
      EXPECT_EQ(report.snapshotTooLarge, c.sizeMargin < 0) << c.name;
    } catch (const CloudError& error) {
      EXPECT_EQ(std::optional<std::string>(error.code()), c.thrown) << c.name;
    }
    EXPECT_EQ(journal.snapshot().has_value(), c.written) << c.name;
    if (c.written) {
      EXPECT_EQ(journal.snapshot()->seq, desk.memory.cursor) << c.name;
      EXPECT_EQ(journal.snapshot()->epoch, desk.memory.epoch) << c.name;
      EXPECT_EQ(unpacked(journal.snapshot()->data), desk.memory.account) << c.name;
    }
  }
}

TEST(JournalPass, AJournalThatNoSnapshotCanTrimGetsNoMoreBatches) {
  FakeJournal journal(roomy, roomy);
  Device desk(journal, "mac-a", quietSettings(), JournalLimits{roomy, 100});
  desk.setContact("c1", "Ada", t1);
  std::int64_t journalBytes = 0;
  desk.storage->editListings([&](std::int64_t, JournalListing& listing) { listing.bytesSinceSnapshot = journalBytes; });

  // At the bound the batch still goes; past it, the line stays in the state, unsent, and is reported.
  journalBytes = JournalPass::maxJournalShare * 100;
  JournalReport report = desk.sync();
  EXPECT_FALSE(report.journalFull);
  EXPECT_EQ(report.sentBatches, 1);
  desk.setContact("c2", "Bea", t2);
  journalBytes += 1;
  report = desk.sync();
  EXPECT_TRUE(report.journalFull);
  EXPECT_EQ(report.sentBatches, 0);
  EXPECT_TRUE(report.state.contacts.contains("c2"));
  EXPECT_FALSE(report.memory.account.contacts.contains("c2"));

  // Once a snapshot trims the journal, what waited is sent.
  journalBytes = 0;
  report = desk.sync();
  EXPECT_FALSE(report.journalFull);
  EXPECT_TRUE(report.memory.account.contacts.contains("c2"));
}

}  // namespace journal_pass_test
}  // namespace sorrelby
