#pragma once
// The sync driver's tests: one fake backup service in process, the shared fake
// clock and main queue, and devices (SyncTestHost) signed in through the client.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Sorrelby/formatting/Calendar.h"
#include "core/merge/StateEdits.h"
#include "platform/http/CurlTransport.h"
#include "tests/support/FakeBackupService.h"
#include "tests/support/SyncTestHost.h"

namespace sorrelby::testing {

class SyncWorld {
 public:
  SyncWorld() {
    Calendar::setCurrent(Calendar::utc());
    service.setNow(clock.now());
    // The service's clock does not follow the fake one: its "Date" would make an offset.
    service.withholdDate(true);
  }
  ~SyncWorld() { Calendar::setCurrent(std::nullopt); }
  SyncWorld(const SyncWorld&) = delete;
  SyncWorld& operator=(const SyncWorld&) = delete;

  // Timings with round numbers for the tests.
  static SyncTestHost::Options options(std::string deviceId = "mac-0000000a") {
    SyncTestHost::Options options;
    options.deviceId = std::move(deviceId);
    options.timing.afterChange = {5, 90};
    options.timing.retrySeconds = {30, 120, 600};
    options.timing.foregroundAfterSeconds = 60;
    options.timing.backgroundEverySeconds = 1800;
    options.timing.quitWaitSeconds = 5;
    options.timing.stalledAfterSeconds = 900;
    options.api.info.limits.clockSkewToleranceSeconds = 30;
    return options;
  }

  std::unique_ptr<SyncTestHost> device(SyncTestHost::Options opts = options()) {
    return std::make_unique<SyncTestHost>(clock, main, service.transport(), std::move(opts));
  }

  // An account (made once) and a session of `host`'s device on it, left as an
  // earlier run would have left them.
  void signIn(SyncTestHost& host, const std::string& email = "ada@example.com") {
    if (!accounts_.contains(email)) {
      service.addAccount(email, "correct horse");
      accounts_.insert(email);
    }
    const Session session = service.client().login(
        email, "correct horse", DeviceRegistration{host.deviceId(), "test-host", "linux", std::nullopt});
    host.leaveSession(session.token, email);
  }

  // A signed-in, started device whose launch run has ended, and with it the
  // device list's read that follows a successful one.
  std::unique_ptr<SyncTestHost> startedDevice(SyncTestHost::Options opts = options(),
                                              const std::string& email = "ada@example.com") {
    auto host = device(std::move(opts));
    signIn(*host, email);
    host->makeDriver();
    settle(*host);
    const CloudSync& cloud = host->cloud();
    EXPECT_TRUE(runUntil(main, [&] {
      return cloud.passCount() == 0 || cloud.saved().devices.has_value() || cloud.devicesUnreachable();
    }));
    return host;
  }

  // Runs the main queue until no run of `host` is under way.
  void settle(SyncTestHost& host) {
    ASSERT_TRUE(runUntil(main, [&] { return !host.cloud().isRunning(); }));
  }

  // Runs the main queue until `count` requests of `path` wait at its hold.
  bool waitForHeld(const std::string& path, int count = 1) {
    for (int turn = 0; turn < 500; ++turn) {
      main.runPosted();
      if (service.waitForHeld(path, count, std::chrono::milliseconds(20))) return true;
    }
    return false;
  }

  // How many requests of `path` the service received.
  std::size_t requestsOf(const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : service.requests()) count += request.path == path ? 1 : 0;
    return count;
  }

  FakeMainExecutor main;
  FakeClock clock{FakeClock::defaultStart, "UTC", &main};
  FakeBackupService service;

 private:
  std::set<std::string> accounts_;
};

// Calls a driver operation and runs the main queue until its completion came; the
// completion must come once, and never from inside the call.
inline std::optional<CloudError> await(SyncWorld& world, const std::function<void(CloudSync::Completion)>& call) {
  bool called = false;
  std::optional<CloudError> error;
  call([&](std::optional<CloudError> answer) {
    EXPECT_FALSE(called) << "completion called twice";
    called = true;
    error = std::move(answer);
  });
  EXPECT_FALSE(called) << "completion called from inside the call";
  EXPECT_TRUE(runUntil(world.main, [&] { return called; }));
  return error;
}

// A transport to the fake's HTTPS server, trusting its certificate.
inline std::shared_ptr<HttpTransport> trustingTransport() {
  CurlTransport::Settings settings;
  settings.extraTrustedCertificatePEM = FakeBackupService::Https::trustedCertificatePEM();
  return std::make_shared<CurlTransport>(settings);
}

// A refusal of the journal listing.
inline FakeBackupService::Failure journalFailure(std::int64_t status, std::string code,
                                                 std::optional<std::int64_t> retryAfter = std::nullopt) {
  return FakeBackupService::Failure{status, std::move(code), retryAfter, std::string("journal")};
}

// A save of one setting.
inline auto settingEdit(std::string key, std::optional<std::string> value) {
  return [key = std::move(key), value = std::move(value)](GlobalState& state, const std::string& at,
                                                          const std::string& by) {
    setSetting(state, key, value, at, by);
  };
}

}  // namespace sorrelby::testing
