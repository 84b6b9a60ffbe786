// Journal reading: applying the entries after the cursor and starting over when
// the journal moved under the device (a new epoch, entries voided after they
// were applied, a trimmed cursor, an unreadable entry the snapshot covers).

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/merge/Merge.h"
#include "tests/core/journal/PassFixtures.h"

namespace sorrelby {
namespace journal_reading_test {

using namespace fixtures;
using testing::FakeJournal;
using testing::MemoryJournal;
using Kind = MemoryJournal::Kind;
using Ids = std::set<std::string>;
using Calls = std::vector<MemoryJournal::Call>;

constexpr std::int64_t roomy = std::int64_t{1} << 20;
const CalendarDate day = CalendarDate::fromYearMonthDay(2026, 3, 2);

std::string batch(const Ids& ids, std::int64_t version = 1) {
  return JournalBatch::pack(contacts(ids), "mac-b", t1, version);
}

// A journal of epoch 1 holding the batches 1: c1, 2: c2, 3: c3 of another
// device, and a device whose book holds its own contact m1.
struct Scene {
  FakeJournal journal{roomy, roomy};
  std::shared_ptr<MemoryJournal> storage = std::make_shared<MemoryJournal>(journal, "mac-a");
  JournalPass pass{storage, "mac-a", quietSettings(), roomyLimits(), 1};
  JournalReport report{contacts({"m1"}, t1, "mac-a"), JournalMemory()};

  Scene() {
    for (const char* id : {"c1", "c2", "c3"}) journal.appendRaw("mac-b", batch({id}), day);
  }
  // The journal rewritten with these batches (an empty text: an unreadable one).
  void rewrite(const std::vector<std::string>& batches) {
    journal = FakeJournal(roomy, roomy);
    for (const std::string& data : batches) journal.appendRaw("mac-b", data.empty() ? "not a batch" : data, day);
  }
  // The memory of a device that applied c1 to c<cursor> at epoch 1.
  void readThrough(std::int64_t cursor) {
    JournalMemory& memory = report.memory;
    memory.epoch = 1;
    memory.cursor = cursor;
    Ids ids;
    for (std::int64_t i = 1; i <= cursor; ++i) ids.insert("c" + std::to_string(i));
    memory.account = contacts(ids);
    report.state = Merge::merge({report.state, memory.account});
  }
};

struct Outcome {
  std::string error{};  // the CloudError's code; empty when none
  std::int64_t epoch = 1;
  std::int64_t cursor = 0;
  std::int64_t base = 0;
  std::int64_t version = 1;
  std::set<std::int64_t> skipped{};
  std::int64_t read = 0;
  bool rebuilt = false;
  bool loadedSnapshot = false;
  bool needsUpdate = false;
  Ids account{};
  Ids state{};
  Calls calls{};

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <class T>
void printSet(std::ostream& out, const std::set<T>& items) {
  out << "{";
  for (const auto& item : items) out << item << " ";
  out << "}";
}

void PrintTo(const Outcome& o, std::ostream* out) {
  *out << "error=" << o.error << " epoch=" << o.epoch << " cursor=" << o.cursor << " base=" << o.base
       << " version=" << o.version << " skipped=";
  printSet(*out, o.skipped);
  *out << " read=" << o.read << " rebuilt=" << o.rebuilt << " loaded=" << o.loadedSnapshot
       << " needsUpdate=" << o.needsUpdate << " account=";
  printSet(*out, o.account);
  *out << " state=";
  printSet(*out, o.state);
  *out << " calls=";
  for (const auto& call : o.calls) *out << static_cast<int>(call.kind) << ":" << call.number << " ";
}

Outcome outcomeOf(const Scene& scene, std::string error) {
  const JournalReport& r = scene.report;
  return Outcome{std::move(error), r.memory.epoch, r.memory.cursor, r.memory.base, r.memory.version,
                 r.memory.skipped, r.read, r.rebuilt, r.loadedSnapshot, r.needsUpdate,
                 contactIds(r.memory.account), contactIds(r.state), scene.storage->calls()};
}

MemoryJournal::Call listed(std::int64_t after) { return {Kind::read, after}; }
const MemoryJournal::Call snapshotRead{Kind::snapshot, 0};

TEST(JournalReading, RestartsAndStopsAsTheJournalSays) {
  const struct {
    const char* name;
    std::function<void(Scene&)> setup;
    Outcome expected;
  } cases[] = {
      {"nothing new", [](Scene& s) { s.readThrough(3); },
       {.cursor = 3, .account = {"c1", "c2", "c3"}, .state = {"m1", "c1", "c2", "c3"}, .calls = {listed(3)}}},
      {"a new epoch at cursor 0", [](Scene&) {},
       {.cursor = 3, .read = 3, .account = {"c1", "c2", "c3"}, .state = {"m1", "c1", "c2", "c3"},
        .calls = {listed(0), listed(0)}}},
      {"a new epoch after reading: the account starts over, the state keeps all",
       [](Scene& s) {
         s.readThrough(2);
         s.journal.bumpEpoch();
         s.journal.appendRaw("mac-b", batch({"c9"}), day);
       },
       {.epoch = 2, .cursor = 1, .read = 1, .rebuilt = true, .account = {"c9"}, .state = {"m1", "c1", "c2", "c9"},
        .calls = {listed(2), listed(0)}}},
      {"an applied entry voided: rebuilt from the start",
       [](Scene& s) {
         s.readThrough(2);
         s.journal.voidNumbers({2});
       },
       {.cursor = 3, .read = 2, .rebuilt = true, .account = {"c1", "c3"}, .state = {"m1", "c1", "c2", "c3"},
        .calls = {listed(2), listed(0)}}},
      {"the void number is the base",
       [](Scene& s) {
         s.readThrough(2);
         s.report.memory.base = 2;
         s.journal.voidNumbers({2});
       },
       {.cursor = 3, .base = 2, .read = 1, .account = {"c1", "c2", "c3"}, .state = {"m1", "c1", "c2", "c3"},
        .calls = {listed(2)}}},
      {"the void number was already skipped",
       [](Scene& s) {
         s.readThrough(2);
         s.report.memory.skipped = {2};
         s.journal.voidNumbers({2});
       },
       {.cursor = 3, .skipped = {2}, .read = 1, .account = {"c1", "c2", "c3"}, .state = {"m1", "c1", "c2", "c3"},
        .calls = {listed(2)}}},
      {"the void number is above the cursor",
       [](Scene& s) {
         s.readThrough(2);
         s.journal.voidNumbers({3});
       },
       {.cursor = 2, .account = {"c1", "c2"}, .state = {"m1", "c1", "c2"}, .calls = {listed(2)}}},
      {"a listed void entry is stepped over",
       [](Scene& s) {
         s.readThrough(2);
         s.storage->editListings([](std::int64_t, JournalListing& listing) { listing.voided.insert(3); });
       },
       {.cursor = 3, .skipped = {3}, .account = {"c1", "c2"}, .state = {"m1", "c1", "c2"}, .calls = {listed(2)}}},
      {"trimmed: the snapshot keeps the skipped numbers above it and its own version",
       [](Scene& s) {
         s.readThrough(1);
         s.report.memory.version = 3;
         s.report.memory.skipped = {1, 5};
         ASSERT_FALSE(s.journal.putSnapshot(2, 1, {}, batch({"c1", "c2"}), day));
       },
       {.cursor = 3, .base = 2, .skipped = {5}, .read = 1, .loadedSnapshot = true, .account = {"c1", "c2", "c3"},
        .state = {"m1", "c1", "c2", "c3"}, .calls = {listed(1), snapshotRead, listed(2)}}},
      {"trimmed without a snapshot",
       [](Scene& s) {
         s.readThrough(1);
         s.journal.trimThrough(2);
       },
       {.error = "snapshot_missing", .cursor = 1, .account = {"c1"}, .state = {"m1", "c1"},
        .calls = {listed(1), snapshotRead}}},
      {"trimmed, a snapshot of a newer version",
       [](Scene& s) {
         s.readThrough(1);
         ASSERT_FALSE(s.journal.putSnapshot(2, 1, {}, batch({"c1", "c2"}, 2), day));
       },
       {.cursor = 1, .needsUpdate = true, .account = {"c1"}, .state = {"m1", "c1"},
        .calls = {listed(1), snapshotRead}}},
      {"trimmed, an unreadable snapshot",
       [](Scene& s) {
         s.readThrough(1);
         ASSERT_FALSE(s.journal.putSnapshot(2, 1, {}, "not a batch", day));
       },
       {.error = "journal_unreadable", .cursor = 1, .account = {"c1"}, .state = {"m1", "c1"},
        .calls = {listed(1), snapshotRead}}},
      {"the second of three unreadable, no snapshot",
       [](Scene& s) {
         s.readThrough(0);
         s.rewrite({batch({"c1"}), "", batch({"c3"})});
       },
       {.error = "journal_unreadable", .cursor = 1, .read = 1, .account = {"c1"}, .state = {"m1", "c1"},
        .calls = {listed(0)}}},
      {"the second of three unreadable, a snapshot covers it",
       [](Scene& s) {
         s.readThrough(0);
         s.rewrite({batch({"c1"}), "", batch({"c3"})});
         ASSERT_FALSE(s.journal.putSnapshot(2, 1, {}, batch({"c1", "c2"}), day));
         // The snapshot trims the listing; listed from 0, the service still shows the three.
         s.storage->editListings([](std::int64_t after, JournalListing& listing) {
           if (after != 0) return;
           listing.trimmedThrough = 0;
           listing.entries.insert(listing.entries.begin(), {{1, "mac-b", batch({"c1"})}, {2, "mac-b", "not a batch"}});
         });
       },
       {.cursor = 3, .base = 2, .read = 2, .loadedSnapshot = true, .account = {"c1", "c2", "c3"},
        .state = {"m1", "c1", "c2", "c3"}, .calls = {listed(0), snapshotRead, listed(2)}}},
      {"a batch of version 2 stops the reading after the ones before it",
       [](Scene& s) {
         s.readThrough(0);
         s.rewrite({batch({"c1"}), batch({"c2"}, 2), batch({"c3"})});
       },
       {.cursor = 1, .read = 1, .needsUpdate = true, .account = {"c1"}, .state = {"m1", "c1"}, .calls = {listed(0)}}},
      {"a journal that keeps moving stops after the last restart",
       [](Scene& s) {
         s.readThrough(2);
         s.storage->editListings([n = 100](std::int64_t, JournalListing& listing) mutable { listing.epoch = n++; });
       },
       {.error = "journal_unreadable", .epoch = 100 + JournalPass::maxRestarts, .rebuilt = true,
        .state = {"m1", "c1", "c2"},
        .calls = [] {
          Calls calls{listed(2)};
          calls.insert(calls.end(), JournalPass::maxRestarts, listed(0));
          return calls;
        }()}},
  };
  for (const auto& c : cases) {
    Scene scene;
    c.setup(scene);
    std::string error;
    try {
      scene.pass.readEntries(scene.report);
    } catch (const CloudError& thrown) {
      error = thrown.code();
      EXPECT_EQ(thrown.status(), 500) << c.name;
      EXPECT_FALSE(thrown.retryAfter()) << c.name;
    }
    EXPECT_EQ(outcomeOf(scene, error), c.expected) << c.name;
  }
}

TEST(JournalReading, TheServerDateComesFromTheFirstListingOfAReading) {
  // Each listing carries its ordinal as its date, but the first carries none.
  const auto datesAfterTheFirst = [](Scene& s) {
    s.storage->editListings([n = 0](std::int64_t, JournalListing& listing) mutable {
      if (n > 0) listing.serverDate = Instant::fromSeconds(n);
      ++n;
    });
  };
  Scene fresh;  // epoch 0: the reading lists twice
  datesAfterTheFirst(fresh);
  fresh.pass.readEntries(fresh.report);
  EXPECT_EQ(fresh.storage->calls().size(), 2u);
  EXPECT_EQ(fresh.report.serverDate, std::nullopt);

  const auto everyListingDated = [](Scene& s) {
    s.storage->editListings(
        [n = 1](std::int64_t, JournalListing& listing) mutable { listing.serverDate = Instant::fromSeconds(n++); });
  };
  Scene dated;
  everyListingDated(dated);
  dated.pass.readEntries(dated.report);
  EXPECT_EQ(dated.report.serverDate, Instant::fromSeconds(1));

  // A pass that sends reads twice: the first reading's first listing gives the
  // date, or when it has none, the second reading's first listing.
  for (const bool firstDated : {true, false}) {
    Scene sending;
    sending.readThrough(3);
    if (firstDated) {
      everyListingDated(sending);
    } else {
      datesAfterTheFirst(sending);
    }
    const JournalReport report = sending.pass.run(sending.report.state, sending.report.memory, now, false);
    EXPECT_EQ(report.sentBatches, 1);
    EXPECT_EQ(report.serverDate, Instant::fromSeconds(1)) << firstDated;
  }
}

}  // namespace journal_reading_test
}  // namespace sorrelby
