// Seeded random runs of two devices editing and deleting the same few records
// with passes in between, over a journal small enough to split batches and to
// write and trim snapshots: in the end every device holds the account.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/merge/RecordStamp.h"
#include "tests/core/journal/PassFixtures.h"

namespace sorrelby {
namespace journal_convergence_test {

using namespace fixtures;
using testing::FakeJournal;

constexpr std::int64_t maxBatch = 360;
const JournalSettings smallSnapshots{1'000'000, 1.0, 2000, 0.5};
const JournalLimits smallLimits{maxBatch, std::int64_t{1} << 20};

class RandomEdits {
 public:
  explicit RandomEdits(unsigned seed) : rng_(seed) {}

  // One small edit or deletion of the device's book.
  void edit(Device& device) {
    const std::string at = RecordStamp::fromMilliseconds(1'767'225'600'000 + ++step_ * 1000);
    GlobalState& state = device.state;
    const std::string by = device.id();
    switch (below(7)) {
      case 0: device.setContact(pick("c", 6), pick("Name ", 3), at); break;
      case 1: device.removeContact(pick("c", 6), at); break;
      case 2: setSetting(state, pick("key.", 4), pick("value ", 3), at, by); break;
      case 3: setSetting(state, pick("key.", 4), std::nullopt, at, by); break;
      case 4: {
        const std::string id = pick("t", 3);
        state.trackers.set(id, Stamped<Tracker>(Tracker{.id = id, .title = pick("Thing ", 3)}, at, by));
        state.tombstones.erase("trackers/" + id);
        break;
      }
      case 5: removeTracker(state, pick("t", 3), at, by); break;
      case 6: {
        // A new open occurrence: one device's may close the other's in the merge.
        Occurrence open;
        open.id = pick("o", 8);
        setOccurrences(state, {open}, pick("t", 3), at, by);
        break;
      }
    }
  }

  bool chance(int percent) { return below(100) < percent; }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string pick(const char* prefix, int n) { return prefix + std::to_string(below(n)); }

  std::mt19937 rng_;
  std::int64_t step_ = 0;
};

TEST(JournalConvergence, TwoDevicesEditingAtRandomEndWithTheAccountAndANewDeviceJoins) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    FakeJournal journal(maxBatch, std::int64_t{1} << 20);
    Device desk(journal, "mac-a", smallSnapshots, smallLimits);
    Device laptop(journal, "mac-b", smallSnapshots, smallLimits);
    RandomEdits random(seed);
    for (int step = 0; step < 300; ++step) {
      Device& device = random.chance(50) ? desk : laptop;
      random.edit(device);
      if (random.chance(15)) device.sync();
    }
    for (int round = 0; round < 2; ++round) {
      desk.sync();
      laptop.sync();
    }
    EXPECT_EQ(desk.state, laptop.state) << seed;
    EXPECT_EQ(desk.state, desk.memory.account) << seed;
    EXPECT_EQ(laptop.state, laptop.memory.account) << seed;
    EXPECT_FALSE(desk.state.isEmpty()) << seed;

    Device phone(journal, "mac-c", smallSnapshots, smallLimits);
    const JournalReport joined = phone.sync();
    EXPECT_EQ(phone.state, desk.state) << seed;
    EXPECT_EQ(joined.loadedSnapshot, journal.snapshot().has_value()) << seed;
    EXPECT_TRUE(journal.snapshot().has_value()) << seed;
  }
}

}  // namespace journal_convergence_test
}  // namespace sorrelby
