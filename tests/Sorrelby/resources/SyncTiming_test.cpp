#include "Sorrelby/resources/SyncTiming.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <functional>

#include "tests/Sorrelby/resources/ResourceFixtures.h"

namespace sorrelby {
namespace sync_timing_test {

const std::string sync = R"({
  "afterChange": {"quietSeconds": 4, "maxSeconds": 75},
  "foregroundAfterSeconds": 240,
  "backgroundEverySeconds": 1200,
  "retrySeconds": [10, 45, 600],
  "quitWaitSeconds": 3,
  "stalledAfterSeconds": 720,
  "journal": {"massDeletionLines": 25, "massDeletionShare": 0.4, "snapshotAfterBytes": 65536,
              "snapshotAfterShare": 0.75}
})";

const SyncTiming written{{4, 75}, 240, 1200, {10, 45, 600}, 3, 720, JournalSettings{25, 0.4, 65536, 0.75}};

SyncTiming load(const std::string& text) { return SyncTiming::load(*bundleWith("sync.json", text)); }

TEST(SyncTiming, Reading) {
  // A change of one member that loads, and what it reads as.
  struct Loads {
    const char* key;
    std::string_view value;
    std::function<void(SyncTiming&)> expect;
  };
  const Loads loads[] = {
      {"later", R"({"x": 1})", [](SyncTiming&) {}},
      {"afterChange", R"({"quietSeconds": 120, "maxSeconds": 60, "note": "x"})",
       [](SyncTiming& t) { t.afterChange = {120, 60}; }},
      // Read as written; the shipped file's check refuses it, not the loader.
      {"retrySeconds", "[]", [](SyncTiming& t) { t.retrySeconds.clear(); }},
      {"retrySeconds", "[900, 5, 60, 5]", [](SyncTiming& t) { t.retrySeconds = {900, 5, 60, 5}; }},
      {"quitWaitSeconds", "3.0", [](SyncTiming&) {}},
  };
  for (const auto& c : loads) {
    SyncTiming expected = written;
    c.expect(expected);
    EXPECT_EQ(load(changed(sync, c.key, c.value)), expected) << c.key << " " << c.value;
  }

  const Refusal refusals[] = {
      {"stalledAfterSeconds", std::nullopt, "stalledAfterSeconds"},
      {"quitWaitSeconds", "1.5", "quitWaitSeconds"},
      {"backgroundEverySeconds", R"("1200")", "backgroundEverySeconds"},
      {"retrySeconds", "[10, 45.5]", "retrySeconds"},
      {"retrySeconds", "30", "retrySeconds"},
      {"afterChange", R"({"quietSeconds": 4})", "maxSeconds"},
      {"journal", R"({"massDeletionLines": 25, "massDeletionShare": "0.4", "snapshotAfterBytes": 1,
                      "snapshotAfterShare": 0.5})",
       "massDeletionShare"},
      {"journal", R"({"massDeletionLines": 25, "massDeletionShare": 0.4, "snapshotAfterBytes": 1})",
       "snapshotAfterShare"},
      {"journal", std::nullopt, "journal"},
  };
  expectRefusals("sync.json", sync, refusals, [](const ResourceBundle& bundle) { SyncTiming::load(bundle); });
  EXPECT_THROW(SyncTiming::load(MemoryBundle({})), ResourceFault);
  EXPECT_THROW(load("[]"), ResourceFault);
}

TEST(SyncTimingDeathTest, SharedStopsOnAFaultOfTheBuild) {
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const MainBundleScope main(bundleWith("sync.json", changed(sync, "retrySeconds", std::nullopt)));
        SyncTiming::shared();
      },
      ::testing::KilledBySignal(SIGABRT), "SyncTiming: sync.json: .*retrySeconds.*, the program cannot run without it");
}

}  // namespace sync_timing_test
}  // namespace sorrelby
