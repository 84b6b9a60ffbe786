#pragma once
// The sync driver: one object, created with the app model's services and kept for
// the whole run. It decides when to back up and sync the user's book (after local
// changes, at launch, on return to the program, on wake, when the network comes
// back, on a background interval, on retry), runs one sync run at a time (the
// journal pass, then the share pass), keeps its saved state in the user defaults
// and the session token in the credential store, and races one last journal pass
// against the quit wait when the program quits with changes unsent.
//
// Main thread only. The journal pass, the share pass and every request to the
// service run on worker threads (each with a stop token) and come back through the
// main executor; the book database is reached on its own queue, whose blocks post
// their result back. The main thread never waits for either, but at quit.
// Destruction stops every worker and waits for it.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/store/BookDatabase.h"
#include "Sorrelby/sync/SyncStatus.h"
#include "core/cloud/AccountBodies.h"
#include "core/cloud/CloudClient.h"
#include "core/cloud/SyncNotice.h"
#include "core/journal/JournalReport.h"
#include "core/journal/MassDeletion.h"
#include "core/sharing/ShareCard.h"
#include "core/sharing/ShareCompletion.h"
#include "core/sharing/SharePass.h"
#include "core/state/GlobalState.h"
#include "core/values/CalendarDate.h"
#include "core/values/CloudError.h"
#include "core/values/Instant.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/Cancellable.h"
#include "platform/identity/DeviceIdentity.h"

namespace sorrelby {

class AppActivity;
class Clock;
class CredentialStore;
class HttpTransport;
class JSONValue;
class MainExecutor;
class NetworkMonitor;
class StateStore;
class UserDefaults;
struct CloudAPI;
struct SyncTiming;

class CloudSync final : public SyncStatus {
  Q_OBJECT
  // True from the start of a sync run to its end.
  Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged)
  // The needsUpdate of the last applied journal report.
  Q_PROPERTY(bool needsUpdate READ needsUpdate NOTIFY needsUpdateChanged)
  // Successful sync runs since start.
  Q_PROPERTY(int passCount READ passCountForViews NOTIFY passCountChanged)
  // Raised when a failing series turns into a stall, so that the notice is worked out again.
  Q_PROPERTY(int stallCheck READ stallCheckForViews NOTIFY stallCheckChanged)
  // The code of the last failed run or share pass; empty for none.
  Q_PROPERTY(QString lastError READ lastErrorForViews NOTIFY lastErrorChanged)
  // The last read of the device list failed and none is saved.
  Q_PROPERTY(bool devicesUnreachable READ devicesUnreachable NOTIFY devicesUnreachableChanged)
  // Sessions: false while the session token is held for this run only (the
  // credential store refused it or keeps nothing past the run).
  Q_PROPERTY(bool isTokenKept READ isTokenKept NOTIFY isTokenKeptChanged)

 public:
  // Why a run was requested; the raw texts are the case names.
  enum class Reason { launch, foreground, change, wake, network, background, retry, again, quit, leaving, joined, manual };

  // Where this device stood in the journal after the last applied report.
  struct JournalState {
    std::int64_t epoch = 0;
    std::int64_t cursor = 0;
    std::int64_t base = 0;
    // Records of the account copy of that memory.
    std::int64_t copyLines = 0;
    bool sendMassDeletion = false;
    friend bool operator==(const JournalState&, const JournalState&) = default;
  };

  // What the passes of this run left out or could not do, for the user to hear of.
  struct PassNotes {
    // Distinct lines of other devices refused as too large, since start.
    std::int64_t refusedRows = 0;
    // This device's lines too large to send, as the last journal pass found them.
    std::int64_t keptLocal = 0;
    // The last journal pass found a snapshot due but larger than the service takes.
    bool snapshotTooLarge = false;
    // The last journal pass sent nothing: the journal is full until a snapshot trims it.
    bool journalFull = false;
    // Items of the share passes' news that did not read and were passed over, since start.
    std::int64_t passedOver = 0;
    friend bool operator==(const PassNotes&, const PassNotes&) = default;
  };

  // The sign-up step in progress.
  struct Signup {
    struct CodeSent {
      std::string email;
      friend bool operator==(const CodeSent&, const CodeSent&) = default;
    };
    struct NewAccount {
      std::string email;
      std::string token;
      friend bool operator==(const NewAccount&, const NewAccount&) = default;
    };
    struct ExistingAccount {
      std::string email;
      friend bool operator==(const ExistingAccount&, const ExistingAccount&) = default;
    };
    std::variant<CodeSent, NewAccount, ExistingAccount> step;
    friend bool operator==(const Signup&, const Signup&) = default;
  };

  // The account question of a sign-in: this computer synced with `former`, and
  // `email` just signed in.
  struct OtherAccount {
    std::string former;
    std::string email;
    friend bool operator==(const OtherAccount&, const OtherAccount&) = default;
  };

  // The saved sync state, kept as JSON in the user defaults. Every field optional.
  struct Saved {
    std::optional<std::string> email;
    // A legacy vault's id; dropped at start.
    std::optional<std::string> vaultId;
    std::optional<Instant> lastSuccess;
    std::optional<Stop> stop;
    std::optional<ShareMemory> share;
    std::optional<std::string> deletionScheduledAt;
    std::optional<std::vector<AccountDevice>> devices;
    std::optional<Instant> failingSince;
    std::optional<std::string> dismissedNotice;
    friend bool operator==(const Saved&, const Saved&) = default;
  };

  // What the driver asks of the app model, set by the model before start(). Each
  // closure the model sets holds it weakly and answers the default once it is gone.
  struct Callbacks {
    // The model's state; the empty state by default.
    std::function<GlobalState()> currentState;
    // A merged state received from the backup journal or the share service.
    std::function<void(const GlobalState&)> receive;
    // A held mass deletion given back: the record keys and the state that holds them.
    std::function<void(const std::set<std::string>&, const GlobalState&)> putBack;
    // A session was adopted.
    std::function<void()> onJoined;
    // The saved device list changed.
    std::function<void()> onDevices;
    // The labels of a thing's share card; none by default.
    std::function<std::optional<ShareCardLabels>(const Tracker&)> shareLabels;
    // The model's today; by default the clock's day in the current calendar.
    std::function<CalendarDate()> currentDay;
    // Completions recorded on shared cards.
    std::function<void(const std::vector<ShareCompletion>&)> onShareNews;
  };

  // What the driver is made over. Every reference must outlive the driver.
  struct Environment {
    StateStore& store;
    Clock& clock;
    MainExecutor& main;
    UserDefaults& defaults;
    CredentialStore& credentials;
    NetworkMonitor& network;
    // Where this computer's name comes from.
    DeviceIdentity::Sources identity;
    // The one transport of every request to the service.
    std::shared_ptr<HttpTransport> session;
    const SyncTiming& timing;
    const CloudAPI& api;
    const Domains& domains;
  };

  // The user default that keeps the clock offset, in seconds.
  static constexpr const char* clockOffsetKey = "clockOffset";
  // The keys of the credential store items, after the host key and "/".
  static constexpr const char* tokenKey = "token";
  static constexpr const char* legacyCodeKey = "code";
  // The platform this program registers with.
  static constexpr const char* platformName = "linux";
  // The longest wait a "Retry-After" can impose: a service asking for more would
  // otherwise block sync for the rest of the run (or overflow the deadline).
  static constexpr std::int64_t maxRetryDelaySeconds = 24 * 60 * 60;
  // The failure code of a run whose book database read or write failed.
  static constexpr std::string_view bookUnavailable = "book_unavailable";

  // At start: reads the saved state and the token, drops a legacy vault,
  // halts for a replaced device identity, applies the phase rule and arms the stall timer.
  explicit CloudSync(Environment environment, QObject* parent = nullptr);
  ~CloudSync() override;
  CloudSync(const CloudSync&) = delete;
  CloudSync& operator=(const CloudSync&) = delete;

  // ---- SyncStatus ----
  Phase phase() const override { return phase_; }
  std::optional<Stop> stop() const override { return stop_; }
  std::optional<std::vector<AccountDevice>> devices() const override { return saved_.devices; }

  // ---- The service ----
  // The hosts the driver speaks to and builds account pages on.
  const Domains& domains() const noexcept { return domains_; }
  // Points the driver at another service, with the saved state and token it keeps
  // for that one; only while backup is off and no request is under way. False, and
  // nothing changed, otherwise. Throws ResourceFault when the api host makes no address.
  bool setService(const Domains& domains);

  // ---- Observed state ----
  bool isSyncing() const noexcept { return isSyncing_; }
  bool needsUpdate() const noexcept { return needsUpdate_; }
  std::int64_t passCount() const noexcept { return passCount_; }
  std::int64_t stallCheck() const noexcept { return stallCheck_; }
  const std::optional<std::string>& lastError() const noexcept { return lastError_; }
  bool devicesUnreachable() const noexcept { return devicesUnreachable_; }
  const std::optional<Reason>& lastReason() const noexcept { return lastReason_; }
  const std::optional<MassDeletion>& massDeletion() const noexcept { return massDeletion_; }
  const PassNotes& passNotes() const noexcept { return passNotes_; }
  const std::optional<Signup>& signup() const noexcept { return signup_; }
  const std::optional<OtherAccount>& otherAccount() const noexcept { return otherAccount_; }
  const Saved& saved() const noexcept { return saved_; }

  // ---- Plain state ----
  const std::optional<JournalState>& journalState() const noexcept { return journalState_; }
  const std::optional<std::string>& token() const noexcept { return token_; }
  std::int64_t changeCount() const noexcept { return changeCount_; }
  std::int64_t sentCount() const noexcept { return sentCount_; }
  std::int64_t failures() const noexcept { return failures_; }
  const std::optional<Instant>& blockedUntil() const noexcept { return blockedUntil_; }
  bool dueOnNetwork() const noexcept { return dueOnNetwork_; }
  bool isRunning() const noexcept { return running_ != nullptr; }
  // True when creating the driver found, and removed, what an earlier form of backup
  // left on this computer.
  bool leftTheVault() const noexcept { return leftTheVault_; }

  // The callbacks, with their defaults until the model sets them.
  Callbacks& callbacks() noexcept { return callbacks_; }
  const Callbacks& callbacks() const noexcept { return callbacks_; }
  StateStore& store() noexcept { return store_; }
  // The delays and intervals the driver runs on.
  const SyncTiming& timing() const noexcept { return timing_; }

  // ---- Saved state, session, client ----
  // The credential store's account for `key`: the host key, "/" and the key.
  std::string keychainAccount(std::string_view key) const;
  // "cloud." + the host key: where the saved state is kept.
  std::string savedKey() const;
  // Writes `saved` to the user defaults (dropping a dismissal that is no longer current).
  void save();
  // phase = on while a token is held.
  void updatePhase();
  // Cuts the session off with a stop reason; the caller applies the phase rule.
  void halt(Stop stop);
  // The notice for the banner at `now`; the dismissal is not applied here.
  std::optional<SyncNotice::Notice> notice(Instant now) const;
  void dismissNotice(const SyncNotice::Notice& notice);
  // A client of the service with the session's token and this computer's region.
  CloudClient signedInClient() const;
  // This computer as the service registers it.
  DeviceRegistration deviceRegistration() const;
  // The owner text of the book's journal memory: host key, "/", the saved e-mail lowercased.
  std::string ownerKey() const;

  // ---- Triggers and timers ----
  // Registers the observers (`activity` for the return to the program), starts the
  // network monitor and the background interval, and requests a run for launch.
  void start(AppActivity& activity);
  // Counts one local change; arms the change timer while on.
  void noteChange();
  // The gate every request passes.
  void requestSync(Reason reason);
  // A run now: `done` (called once, on the main thread, after this returned) gets
  // true when a run took place and every change noted so far is sent.
  void syncNow(std::function<void(bool)> done);
  void scheduleRetry(std::int64_t delaySeconds);
  void armStallTimer();

  // ---- The run ----
  void recordSuccess();
  void handleFailure(const std::string& code, std::optional<std::int64_t> retryAfter);
  void noteFailing();
  void applyShareReport(const ShareReport& report);

  // ---- Quit ----
  // The last pass: true when one started; `done` is then called once on the main
  // thread with the pass's report, or none when it failed, the book names another
  // owner, or the quit wait ran out first.
  bool quitPass(std::function<void(std::optional<JournalReport>)> done);
  // Applies the last pass's report before the program goes; the book is written at
  // once (the program is quitting). False when nothing was applied.
  bool applyQuitReport(const std::optional<JournalReport>& report);

  // ---- Sessions, account, devices, mass deletion, sharing (CloudSyncAccount.cpp, CloudSyncShare.cpp) ----
  // Every completion below is called once, on the main thread, after the call
  // returned: with nothing on success, else with the service's error.
  using Completion = std::function<void(std::optional<CloudError>)>;
  // The failure of a share operation while signed out (status 0, nothing sent).
  static constexpr std::string_view notSignedIn = "not_signed_in";
  // Sign-in with e-mail and password, or with a sign-in code (sent as it is).
  void login(const std::string& email, const std::string& password, Completion done);
  void link(const std::string& code, Completion done);
  // The three steps of signing up; the last one receives the session.
  void sendSignupCode(const std::string& email, Completion done);
  void verifySignupCode(const std::string& code, Completion done);
  void createAccount(const std::string& password, bool marketingConsent, Completion done);
  // A session from any of the above: adopted, or held while it belongs to another
  // account than the one this book was backed up to and the book is not empty.
  void receiveSession(const Session& session);
  void adoptSession(const Session& session);
  void applyAccount(const Account& account);
  // Forgets a held session and removes this computer from its account (best effort).
  void dropPendingSession();
  void endSession(std::optional<Stop> stop, bool keepEmail);
  // The screens set these too; observers hear only real changes.
  void setSignup(std::optional<Signup> signup);
  void setOtherAccount(std::optional<OtherAccount> other);
  const std::optional<Session>& pendingSession() const noexcept { return pendingSession_; }
  void setPendingSession(std::optional<Session> session);
  bool isTokenKept() const noexcept { return !tokenTrouble_; }
  // Why the token is not kept past this run, when it is not.
  const std::optional<CredentialStore::NotPersistent>& tokenTrouble() const noexcept { return tokenTrouble_; }
  const std::optional<Instant>& accountReadAt() const noexcept { return accountReadAt_; }
  // ---- The backup screens ----
  // Whether the credential store keeps a token past this run at all (before any sign-in).
  bool isPersistent() const { return credentials_.isPersistent(); }
  // Reads the account again; failures are dropped. `done` (optional) is called once.
  void refreshAccount(std::function<void()> done = {});
  // Reads the account's devices into the saved state (only while on).
  void loadDevices(Completion done);
  void removeDevice(const AccountDevice& device, Completion done);
  // Turns backup off on this computer; never fails. `done` (optional) is called once.
  void disable(bool forgetEmail, std::function<void()> done = {});
  // The user's answer to a held mass deletion: send it, or put the records back.
  void answerMassDeletion(bool send, std::function<void()> done = {});
  void setDevicesUnreachable(bool value);
  // Shares a thing with a recipient; `done` gets the new link or the error.
  void shareThing(const std::string& thingId, const std::string& recipient,
                  std::function<void(std::optional<SharedLink>, std::optional<CloudError>)> done);
  void stopSharing(const SharedLink& link, Completion done);

 signals:
  void isSyncingChanged();
  void needsUpdateChanged();
  void passCountChanged();
  void stallCheckChanged();
  void lastErrorChanged();
  void devicesUnreachableChanged();
  void lastReasonChanged();
  void massDeletionChanged();
  void passNotesChanged();
  void signupChanged();
  void otherAccountChanged();
  // Every write of the saved state.
  void savedChanged();
  // Sessions.
  void pendingSessionChanged();
  void isTokenKeptChanged();
  // setService pointed the driver at another service.
  void serviceChanged();

 private:
  // What a worker or a database block gives back: a value or the exception it threw.
  template <class R>
  struct Outcome {
    std::optional<R> value;
    std::exception_ptr error;
  };
  struct Run;
  struct QuitRace;
  struct CountedReport;
  struct Worker {
    std::jthread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  int passCountForViews() const noexcept { return static_cast<int>(passCount_); }
  int stallCheckForViews() const noexcept { return static_cast<int>(stallCheck_); }
  QString lastErrorForViews() const { return lastError_ ? QString::fromStdString(*lastError_) : QString(); }

  // Setters that tell observers of a real change only.
  void setPhase(Phase phase);
  void setStop(std::optional<Stop> stop);
  void setIsSyncing(bool value);
  void setNeedsUpdate(bool value);
  void setPassNotes(const PassNotes& value);
  // Notes the journal report's refusals and limits.
  void noteJournalReport(const JournalReport& report);
  void setPassCount(std::int64_t value);
  void setStallCheck(std::int64_t value);
  void setLastError(std::optional<std::string> value);
  void setLastReason(std::optional<Reason> value);
  void setMassDeletion(std::optional<MassDeletion> value);
  // Every write tells savedChanged (and devicesChanged when the list changed).
  void setSaved(Saved saved);
  // The same, changing the saved state in place (it can be large: the share memory).
  template <class Change>
  void editSaved(Change&& change) {
    const auto devicesBefore = saved_.devices;
    change(saved_);
    emit savedChanged();
    if (saved_.devices != devicesBefore) emit devicesChanged();
  }

  SyncNotice::State noticeState(bool signedIn) const;
  Instant now() const;
  // The current time plus the clock offset, as a record stamp.
  std::string stamp() const;
  std::string baseURL() const;

  // Runs `work` on a new worker; `done` gets its outcome on the main thread unless
  // the driver is gone. Returns the worker's stop source.
  template <class R>
  std::stop_source onWorker(std::function<R(std::stop_token)> work, std::function<void(Outcome<R>)> done);
  // Runs `work` on the book database's queue; `done` gets its outcome on the main thread.
  template <class R>
  void onDatabaseQueue(std::function<R(BookDatabase&)> work, std::function<void(Outcome<R>)> done);
  void reapWorkers();
  // The saved state kept for the current host key; empty when none or unreadable.
  Saved readSaved() const;

  void networkChanged(bool satisfied);
  void foregroundRule();
  void armBackgroundTimer();
  void onChangeTimer();

  // The run's steps, each going on when its asynchronous part comes back.
  void run(const std::shared_ptr<Run>& run);
  void runPass(const std::shared_ptr<Run>& run, BookDatabase::Memory memory);
  void applyJournalReport(const std::shared_ptr<Run>& run, JournalReport report, std::int64_t copyLines);
  void afterWrite(const std::shared_ptr<Run>& run);
  void runShareStep(const std::shared_ptr<Run>& run);
  void endRun(const std::shared_ptr<Run>& run);
  void answerWaiters();

  void startQuitWorker();
  void finishQuit(std::optional<JournalReport> report);

  // Sessions: the client without a token or region; the token stored and its outcome kept.
  CloudClient anonymousClient() const;
  std::optional<std::string> region() const;
  void keepToken(const std::string& token);
  void afterSession(Outcome<Session> outcome, const Completion& done);

  StateStore& store_;
  Clock& clock_;
  MainExecutor& main_;
  UserDefaults& defaults_;
  CredentialStore& credentials_;
  NetworkMonitor& network_;
  DeviceIdentity::Sources identity_;
  std::shared_ptr<HttpTransport> session_;
  const SyncTiming& timing_;
  const CloudAPI& api_;
  Domains domains_;
  std::string hostKey_;
  std::string baseURL_;
  Callbacks callbacks_;

  // Observed.
  Phase phase_ = Phase::off;
  std::optional<Stop> stop_;
  bool isSyncing_ = false;
  std::optional<std::string> lastError_;
  bool needsUpdate_ = false;
  std::optional<MassDeletion> massDeletion_;
  PassNotes passNotes_;
  // The refused line keys counted in passNotes_.refusedRows (at most maxRefusedKeys).
  std::set<std::string> refusedKeys_;
  std::int64_t passCount_ = 0;
  std::optional<Reason> lastReason_;
  std::int64_t stallCheck_ = 0;
  std::optional<Signup> signup_;
  std::optional<OtherAccount> otherAccount_;
  bool devicesUnreachable_ = false;
  Saved saved_;

  // Plain.
  std::optional<JournalState> journalState_;
  bool leftTheVault_ = false;
  std::optional<std::string> token_;
  std::int64_t changeCount_ = 0;
  std::int64_t sentCount_ = 0;
  std::optional<Instant> firstUnsent_;
  std::int64_t failures_ = 0;
  std::optional<Instant> blockedUntil_;
  bool again_ = false;
  bool networkUp_ = true;
  bool dueOnNetwork_ = false;
  std::optional<Instant> accountReadAt_;
  bool started_ = false;
  // Sessions.
  std::optional<Session> pendingSession_;
  std::optional<CredentialStore::NotPersistent> tokenTrouble_;
  bool devicesReadThisLaunch_ = false;

  Cancellable changeTimer_;
  Cancellable retryTimer_;
  Cancellable stallTimer_;
  Cancellable backgroundTimer_;
  Cancellable wakeObserver_;
  QMetaObject::Connection activityConnection_;

  std::shared_ptr<Run> running_;
  std::vector<std::pair<std::int64_t, std::function<void(bool)>>> syncNowWaiters_;
  std::shared_ptr<QuitRace> quit_;

  // Tells posted work whether the driver is still there (main thread only).
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  // Last: stopped and joined first on destruction.
  std::list<Worker> workers_;
};

std::string_view rawText(CloudSync::Reason reason) noexcept;
std::optional<CloudSync::Reason> reasonFromRawText(std::string_view text);

// The saved state's JSON: absent fields left out, dates as seconds since
// 2001-01-01 00:00:00 UTC; reading ignores unknown keys and fails on a stop text
// that names no reason.
JSONValue toJSON(const CloudSync::Saved& saved);
void fromJSON(const JSONValue& json, CloudSync::Saved& out);

}  // namespace sorrelby
