// One sync run with nothing to send over a book of 100,000 records and 10,000
// things, every thing with share labels, against the fake service in process.
// The measured time is the driver's work on the main thread (the posted steps,
// the share labels included), without the host's merge of the received state;
// "whole_ms" is the whole run, workers and waits included.
// Goal: main-thread time under 5 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/StateFixture.h"
#include "core/journal/RecordKeys.h"
#include "core/merge/StateEdits.h"
#include "tests/support/FakeBackupService.h"
#include "tests/support/SyncTestHost.h"
#include "bench/BenchSmoke.h"

namespace sorrelby {
namespace {

using Clock = std::chrono::steady_clock;

struct Rig {
  Rig() {
    service.withholdDate(true);
    testing::SyncTestHost::Options options;
    options.timing.backgroundEverySeconds = 1'000'000;
    host = std::make_unique<testing::SyncTestHost>(clock, main, service.transport(), options);
    service.addAccount("ada@example.com", "correct horse");
    const Session session = service.client().login(
        "ada@example.com", "correct horse", DeviceRegistration{host->deviceId(), "bench", "linux", std::nullopt});
    host->leaveSession(session.token, "ada@example.com");

    GlobalState state = benchfixture::makeState(80'000);
    for (std::int64_t n = lineCount(state); n < 100'000; ++n) {
      setSetting(state, benchfixture::id("setting", n), "on", benchfixture::stamp(n), "mac-0000000a");
    }
    host->state = std::move(state);
    CloudSync& cloud = host->makeDriver();
    cloud.callbacks().shareLabels = [](const Tracker&) { return std::optional<ShareCardLabels>({std::nullopt, "Ada"}); };
    auto& receive = cloud.callbacks().receive;
    receive = [this, inner = receive](const GlobalState& received) {
      const auto start = Clock::now();
      inner(received);
      receiving += Clock::now() - start;
    };
    runOnce();  // the launch run sends the whole book
    runOnce();
  }

  // One run; returns the main thread's time in it, without the host's receive.
  Clock::duration runOnce() {
    receiving = {};
    Clock::duration onMain{};
    auto start = Clock::now();
    host->cloud().requestSync(CloudSync::Reason::manual);
    onMain += Clock::now() - start;
    while (host->cloud().isRunning()) {
      if (!main.waitForPosted()) break;
      start = Clock::now();
      main.runPosted();
      onMain += Clock::now() - start;
    }
    for (auto& write : host->writes) write.wait();
    host->writes.clear();
    return onMain - receiving;
  }

  FakeMainExecutor main;
  FakeClock clock{FakeClock::defaultStart, "UTC", &main};
  testing::FakeBackupService service;
  std::unique_ptr<testing::SyncTestHost> host;
  Clock::duration receiving{};
};

void BM_SyncRunNothingToSend(benchmark::State& state) {
  Rig rig;
  double wholeSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const auto onMain = rig.runOnce();
    wholeSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(std::chrono::duration<double>(onMain).count());
  }
  state.counters["whole_ms"] = benchmark::Counter(wholeSeconds * 1000 / static_cast<double>(state.iterations()));
  state.counters["passes"] = static_cast<double>(rig.host->cloud().passCount());
}
BENCHMARK(BM_SyncRunNothingToSend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchSmoke() ? 1 : 10);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
