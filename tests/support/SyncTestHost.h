#pragma once
// One device for the sync driver's tests: a data folder with its book and state
// store, user defaults, a credential store, a network monitor and an activity of its
// own, and the driver over them, with this object playing the app model: it holds
// the state, merges what the driver receives (the host's state first), and edits
// the way the model saves (the landed local write's stamps, the book written on
// its queue, the change noted). Hosts of one test share the clock and the main
// thread's queue.

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/resources/SyncTiming.h"
#include "Sorrelby/store/StateStore.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/journal/MassDeletion.h"
#include "core/merge/LocalWrite.h"
#include "core/merge/Merge.h"
#include "core/merge/RecordStamp.h"
#include "core/values/JSONValue.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeNetworkMonitor.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/SettableAppActivity.h"
#include "tests/support/TempFolder.h"

namespace sorrelby::testing {

// The shipped resources, read from the source tree.
inline const ResourceBundle& shippedBundle() {
  static const FolderBundle bundle(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources");
  return bundle;
}

// Runs the main thread's queue until `done` holds, waiting for workers' posts in
// between. The wait is a guard against a broken test, never a timing.
inline bool runUntil(FakeMainExecutor& main, const std::function<bool()>& done) {
  for (int turn = 0; turn < 10'000; ++turn) {
    main.runPosted();
    if (done()) return true;
    if (!main.waitForPosted()) return done();
  }
  return done();
}

class SyncTestHost {
  // First: the members below are made over them.
  FakeClock& clock_;
  FakeMainExecutor& main_;

 public:
  struct Options {
    // "https://" + this is the service address.
    std::string apiHost = "backup.test";
    std::string deviceId = "mac-0000000a";
    std::optional<std::string> replacedDeviceId;
    SyncTiming timing = SyncTiming::load(shippedBundle());
    CloudAPI api = CloudAPI::load(shippedBundle());
    StateStore::Options store = {};
    // When set, the driver's credential store in place of `credentials`.
    CredentialStore* credentials = nullptr;
  };

  SyncTestHost(FakeClock& clock, FakeMainExecutor& main, std::shared_ptr<HttpTransport> session, Options options)
      : clock_(clock), main_(main), session_(std::move(session)), options_(std::move(options)) {
    domains_.hosts = Domains::Hosts{"www.test", "account.test", options_.apiHost};
  }
  ~SyncTestHost() {
    cloud_.reset();
    store_.reset();
  }
  SyncTestHost(const SyncTestHost&) = delete;
  SyncTestHost& operator=(const SyncTestHost&) = delete;

  // ---- Before the driver ----
  std::string hostKey() const { return CloudAPI::hostKey(domains_); }
  // Leaves a token and a saved e-mail as a signed-in earlier run would have.
  void leaveSession(const std::string& token, const std::string& email) {
    credentials.write(token, hostKey() + "/token");
    CloudSync::Saved saved;
    saved.email = email;
    defaults.set("cloud." + hostKey(), DefaultsValue(DefaultsValue::Data{toJSON(saved).canonical()}));
  }
  // The store, then the driver with the host as its model; `start` starts it too.
  CloudSync& makeDriver(bool start = true) {
    if (!store_) {
      store_ = std::make_unique<StateStore>(folder_.path(), options_.deviceId, options_.replacedDeviceId,
                                            defaults.doubleValue(CloudSync::clockOffsetKey).value_or(0), options_.store);
    }
    cloud_ = std::make_unique<CloudSync>(CloudSync::Environment{
        .store = *store_,
        .clock = clock_,
        .main = main_,
        .defaults = defaults,
        .credentials = options_.credentials ? *options_.credentials : credentials,
        .network = network,
        .identity = identity(),
        .session = session_,
        .timing = options_.timing,
        .api = options_.api,
        .domains = domains_,
    });
    auto& callbacks = cloud_->callbacks();
    callbacks.currentState = [this] { return state; };
    callbacks.receive = [this](const GlobalState& received) {
      ++receives;
      GlobalState merged = Merge::merge({state, received});
      if (merged == state) return;
      state = std::move(merged);
      writes.push_back(store_->database().writeBookAsync(state));
    };
    // Sessions, devices, the held deletion and sharing.
    callbacks.putBack = [this](const std::set<std::string>& keys, const GlobalState& held) {
      state = MassDeletion::putBack(keys, state, held);
      writes.push_back(store_->database().writeBookAsync(state));
      cloud_->noteChange();
    };
    callbacks.onJoined = [this] { ++joins; };
    callbacks.onDevices = [this] { ++deviceNews; };
    callbacks.shareLabels = [this](const Tracker&) { return std::optional<ShareCardLabels>(shareLabels); };
    callbacks.onShareNews = [this](const std::vector<ShareCompletion>& done) { shareNews.push_back(done); };
    if (start) cloud_->start(activity);
    return *cloud_;
  }
  // The driver goes; the folder, the defaults and the credentials stay.
  void dropDriver() {
    cloud_.reset();
    store_.reset();
  }

  // ---- As the model ----
  // One save: `change` edits a copy of the state with the save's stamp and this
  // device's id, the landed local write settles it, the book is queued, the change noted.
  void edit(const std::function<void(GlobalState&, const std::string& at, const std::string& by)>& change) {
    const std::string at = stamp();
    GlobalState edited = state;
    change(edited, at, options_.deviceId);
    state = LocalWrite::settle(edited, state, at, options_.deviceId);
    writes.push_back(store_->database().writeBookAsync(state));
    cloud_->noteChange();
  }
  std::string stamp() const {
    const auto since1970 = std::chrono::duration<double>(clock_.now().secondsSince1970);
    return RecordStamp::make(std::chrono::system_clock::time_point(
                                 std::chrono::duration_cast<std::chrono::system_clock::duration>(since1970)),
                             store_ ? store_->clockOffset() : 0);
  }

  // Erases this device's book as the model does before another account's data comes in.
  void eraseBook() {
    state = GlobalState{};
    for (auto& write : writes) write.wait();
    if (store_->database().wipe()) throw std::runtime_error("the book could not be erased");
  }

  CloudSync& cloud() { return *cloud_; }
  StateStore& store() { return *store_; }
  const std::string& deviceId() const { return options_.deviceId; }
  const std::filesystem::path& folder() const { return folder_.path(); }
  // The saved state as the defaults hold it.
  std::optional<JSONValue> storedSaved() const {
    const auto bytes = defaults.data("cloud." + hostKey());
    if (!bytes) return std::nullopt;
    return JSONValue::parse(*bytes);
  }

  GlobalState state;
  int receives = 0;
  std::vector<std::future<std::optional<BookDatabase::Failure>>> writes;
  MemoryUserDefaults defaults;
  MemoryCredentialStore credentials;
  FakeNetworkMonitor network{main_};
  SettableAppActivity activity;
  int joins = 0;
  int deviceNews = 0;
  // What the share cards say; every thing may have one.
  ShareCardLabels shareLabels{std::nullopt, "Ada"};
  std::vector<std::vector<ShareCompletion>> shareNews;

 private:
  DeviceIdentity::Sources identity() const {
    DeviceIdentity::Sources sources;
    sources.machineIdFiles = {};
    sources.machineInfoFile = folder_.path() / "no-machine-info";
    sources.hostName = [] { return std::optional<std::string>("test-host"); };
    return sources;
  }

  std::shared_ptr<HttpTransport> session_;
  Options options_;
  Domains domains_;
  TempFolder folder_;
  std::unique_ptr<StateStore> store_;
  std::unique_ptr<CloudSync> cloud_;
};

}  // namespace sorrelby::testing
