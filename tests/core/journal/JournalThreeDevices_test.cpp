// Seeded random runs of three devices whose clocks disagree, editing and
// deleting the same few records, often at one and the same stamp, and passing
// over the backup service's journal in random orders, each pass reading
// whatever batches gathered since its last: in the end every device holds the
// same state and writes the same book lines.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/cloud/CloudJournal.h"
#include "core/journal/BookLines.h"
#include "core/merge/LocalWrite.h"
#include "core/merge/RecordStamp.h"
#include "tests/core/journal/PassFixtures.h"
#include "tests/support/FakeBackupService.h"

namespace sorrelby {
namespace journal_three_devices_test {

using namespace fixtures;
using testing::FakeBackupService;

constexpr std::int64_t maxBatch = 420;
const JournalSettings smallSnapshots{1'000'000, 1.0, 3000, 0.5};
const std::string email = "ada@example.test";
const std::string password = "correct horse";

// A service whose batches are small enough that a pass splits what it sends.
FakeBackupService::Settings smallBatches() {
  FakeBackupService::Settings settings;
  settings.limits.maxBatchBytes = maxBatch;
  settings.limits.maxSnapshotBytes = std::int64_t{1} << 20;
  return settings;
}

// A device of the account, signed in over the service's in-process transport.
Device signedIn(FakeBackupService& service, const std::string& id) {
  const Session session = service.client().login(email, password, {id, "Device " + id, "linux", "FR"});
  const testing::FakeLimits& limits = service.settings().limits;
  return Device(std::make_shared<CloudJournal>(service.client(session.token)), id, smallSnapshots,
                JournalLimits{limits.maxBatchBytes, limits.maxSnapshotBytes});
}

class Edits {
 public:
  explicit Edits(unsigned seed) : rng_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(int percent) { return below(100) < percent; }

  // A stamp from the device's own clock, `skew` seconds off: often the stamp of
  // an edit before, so that writes of several devices (and of one) share it.
  std::string stampOf(int skew) {
    if (!chance(35)) ++tick_;
    return RecordStamp::fromMilliseconds(1'767'225'600'000 + (tick_ + skew) * 1000);
  }

  void edit(Device& device, int skew) {
    const std::string at = stampOf(skew);
    GlobalState& state = device.state;
    const GlobalState previous = state;
    const std::string by = device.id();
    switch (below(8)) {
      case 0: device.setContact(pick("c", 4), pick("Name ", 4), at); break;
      case 1: device.removeContact(pick("c", 4), at); break;
      case 2: setSetting(state, pick("key.", 3), pick("value ", 4), at, by); break;
      case 3: setSetting(state, pick("key.", 3), std::nullopt, at, by); break;
      case 4: {
        const std::string id = pick("t", 3);
        state.trackers.set(id, Stamped<Tracker>(Tracker{.id = id, .title = pick("Thing ", 4)}, at, by));
        state.tombstones.erase("trackers/" + id);
        break;
      }
      case 5: removeTracker(state, pick("t", 3), at, by); break;
      case 6:
      case 7: {
        // An open occurrence: the merge closes all but one of a thing's open ones.
        Occurrence open;
        open.id = pick("o", 6);
        setOccurrences(state, {open}, pick("t", 3), at, by);
        break;
      }
    }
    // As every local save: an edit sorts after the version it replaces, whatever the clock says.
    state = LocalWrite::settle(state, previous, at, by);
  }

 private:
  std::string pick(const char* prefix, int n) { return prefix + std::to_string(below(n)); }

  std::mt19937 rng_;
  std::int64_t tick_ = 0;
};

std::map<std::string, std::string> linesOf(const GlobalState& state) {
  std::map<std::string, std::string> texts;
  for (auto& [key, line] : bookLines(state)) texts.emplace(key, line.text);
  return texts;
}

TEST(JournalThreeDevices, RandomConcurrentEditsConvergeOnOneStateAndOneBook) {
  for (unsigned seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 144u, 233u}) {
    SCOPED_TRACE(seed);
    FakeBackupService service(smallBatches());
    service.addAccount(email, password);
    std::array<Device, 3> devices{signedIn(service, "mac-0000000a"), signedIn(service, "mac-0000000b"),
                                  signedIn(service, "mac-0000000c")};
    // One clock on time, one a minute behind, one two seconds ahead.
    const std::array<int, 3> skew{0, -60, 2};
    Edits random(seed);
    for (int step = 0; step < 240; ++step) {
      const int who = random.below(3);
      random.edit(devices[who], skew[who]);
      // Passes come in random orders, and each sends what gathered since its last one.
      if (random.chance(20)) devices[random.below(3)].sync();
    }
    for (int round = 0; round < 2; ++round) {
      for (Device& device : devices) device.sync();
    }
    for (const Device& device : devices) {
      EXPECT_EQ(device.state, devices[0].state) << device.id();
      EXPECT_EQ(device.state, device.memory.account) << device.id();
      EXPECT_EQ(linesOf(device.state), linesOf(devices[0].state)) << device.id();
    }
    EXPECT_FALSE(devices[0].state.isEmpty());
  }
}

// Two machines cloned from one image share a device id: each writes o1 of one
// thing at the same stamp, one open and one done, while a third device opens
// o2 of the thing later (so that o1, open, is closed wherever it meets o2).
// Whatever the order of the passes, and so whichever copies meet first, the
// devices end alike.
TEST(JournalThreeDevices, TwoWritesOfOneRecordAtOneStampPairEndAlikeInEveryOrder) {
  const std::string at = RecordStamp::fromMilliseconds(1'767'225'600'000);
  const std::string later = RecordStamp::fromMilliseconds(1'767'225'609'000);
  // Passes, by device, before every device passes twice more in turn.
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1},
                                                {2, 1, 0}, {0, 2, 0, 1}, {1, 2, 1, 0}};
  // Which copy has the greater bytes decides where the two copies meet alone: both ways.
  for (const auto& [openPlace, donePlace] : {std::pair{"a", "z"}, std::pair{"z", "a"}}) {
    for (const auto& order : orders) {
      SCOPED_TRACE(::testing::PrintToString(order) + " open at " + openPlace);
      FakeBackupService service(smallBatches());
      service.addAccount(email, password);
      std::array<Device, 3> devices{signedIn(service, "mac-0000000a"), signedIn(service, "mac-0000000a"),
                                    signedIn(service, "mac-0000000b")};
      Occurrence opened;
      opened.id = "o1";
      opened.appointmentPlace = openPlace;
      Occurrence closed = opened;
      closed.appointmentPlace = donePlace;
      closed.outcome = Outcome::done;
      Occurrence rival;
      rival.id = "o2";
      setOccurrences(devices[0].state, {opened}, "t1", at, devices[0].id());
      setOccurrences(devices[1].state, {closed}, "t1", at, devices[1].id());
      setOccurrences(devices[2].state, {rival}, "t1", later, devices[2].id());
      for (int who : order) devices[static_cast<std::size_t>(who)].sync();
      for (int round = 0; round < 2; ++round) {
        for (Device& device : devices) device.sync();
      }
      for (const Device& device : devices) {
        EXPECT_EQ(device.state, devices[0].state);
        EXPECT_EQ(linesOf(device.state), linesOf(devices[0].state));
      }
    }
  }
}

}  // namespace journal_three_devices_test
}  // namespace sorrelby
