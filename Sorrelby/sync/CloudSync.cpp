// The sync driver's state: start, the saved state and its JSON, the session and its
// stop, the notice, the client and the registration.

#include "Sorrelby/sync/CloudSync.h"

#include <QLocale>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/resources/SyncTiming.h"
#include "Sorrelby/sync/CloudSyncWork.h"
#include "core/engine/RawText.h"
#include "core/merge/RecordStamp.h"
#include "core/text/Text.h"
#include "core/values/DeviceRegion.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

namespace sorrelby {
namespace {

// Seconds from 1970-01-01 to 2001-01-01, the epoch of the saved dates.
constexpr double referenceDateOffset = 978'307'200;

JSONValue dateJSON(Instant instant) { return JSONValue(instant.secondsSince1970 - referenceDateOffset); }
Instant dateOf(double seconds) { return Instant::fromSeconds(seconds + referenceDateOffset); }

}  // namespace

// ---- Raw texts and JSON ----

std::string_view rawText(CloudSync::Reason reason) noexcept {
  using R = CloudSync::Reason;
  switch (reason) {
    case R::launch: return "launch";
    case R::foreground: return "foreground";
    case R::change: return "change";
    case R::wake: return "wake";
    case R::network: return "network";
    case R::background: return "background";
    case R::retry: return "retry";
    case R::again: return "again";
    case R::quit: return "quit";
    case R::leaving: return "leaving";
    case R::joined: return "joined";
    case R::manual: return "manual";
  }
  return "manual";
}

std::optional<CloudSync::Reason> reasonFromRawText(std::string_view text) {
  using R = CloudSync::Reason;
  return detail::caseWithRawText(text, {R::launch, R::foreground, R::change, R::wake, R::network, R::background,
                                        R::retry, R::again, R::quit, R::leaving, R::joined, R::manual});
}

JSONValue toJSON(const CloudSync::Saved& saved) {
  JSONObject object;
  put(object, "email", saved.email);
  put(object, "vaultId", saved.vaultId);
  if (saved.lastSuccess) object.set("lastSuccess", dateJSON(*saved.lastSuccess));
  if (saved.stop) object.set("stop", JSONValue(rawText(*saved.stop)));
  put(object, "share", saved.share);
  put(object, "deletionScheduledAt", saved.deletionScheduledAt);
  put(object, "devices", saved.devices);
  if (saved.failingSince) object.set("failingSince", dateJSON(*saved.failingSince));
  put(object, "dismissedNotice", saved.dismissedNotice);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, CloudSync::Saved& out) {
  const JSONObject& object = json.asObject();
  CloudSync::Saved saved;
  saved.email = optional<std::string>(object, "email");
  saved.vaultId = optional<std::string>(object, "vaultId");
  if (const auto seconds = optional<double>(object, "lastSuccess")) saved.lastSuccess = dateOf(*seconds);
  if (const auto text = optional<std::string>(object, "stop")) {
    saved.stop = detail::decodeRawText<SyncStatus::Stop>(JSONValue(*text), stopFromRawText, "stop");
  }
  saved.share = optional<ShareMemory>(object, "share");
  saved.deletionScheduledAt = optional<std::string>(object, "deletionScheduledAt");
  saved.devices = optional<std::vector<AccountDevice>>(object, "devices");
  if (const auto seconds = optional<double>(object, "failingSince")) saved.failingSince = dateOf(*seconds);
  saved.dismissedNotice = optional<std::string>(object, "dismissedNotice");
  out = std::move(saved);
}

// ---- Start ----

CloudSync::CloudSync(Environment environment, QObject* parent)
    : SyncStatus(parent),
      store_(environment.store),
      clock_(environment.clock),
      main_(environment.main),
      defaults_(environment.defaults),
      credentials_(environment.credentials),
      network_(environment.network),
      identity_(std::move(environment.identity)),
      session_(std::move(environment.session)),
      timing_(environment.timing),
      api_(environment.api),
      domains_(environment.domains),
      hostKey_(CloudAPI::hostKey(environment.domains)),
      baseURL_(Domains::address(environment.domains.hosts.api)) {
  Clock* clock = &clock_;  // the clock outlives the driver
  callbacks_.currentState = [] { return GlobalState{}; };
  callbacks_.receive = [](const GlobalState&) {};
  callbacks_.putBack = [](const std::set<std::string>&, const GlobalState&) {};
  callbacks_.onJoined = [] {};
  callbacks_.onDevices = [] {};
  callbacks_.shareLabels = [](const Tracker&) { return std::optional<ShareCardLabels>(); };
  callbacks_.currentDay = [clock] { return calendarDateOf(clock->now(), Calendar::current()); };
  callbacks_.onShareNews = [](const std::vector<ShareCompletion>&) {};

  setHasService(domains_.hasService());
  saved_ = readSaved();
  token_ = credentials_.read(keychainAccount(tokenKey));

  // What an earlier form of backup left: its code in the credential store, its vault id.
  if (credentials_.read(keychainAccount(legacyCodeKey)) || saved_.vaultId) {
    credentials_.remove(keychainAccount(legacyCodeKey));
    editSaved([&](Saved& saved) { saved.vaultId.reset(); });
    save();
    leftTheVault_ = true;
  }

  if (store_.replacedDeviceId() && token_) halt(Stop::newDevice);
  setStop(saved_.stop);
  updatePhase();
  armStallTimer();
}

CloudSync::Saved CloudSync::readSaved() const {
  // Unreadable data is left as it is until the next save.
  if (const auto bytes = defaults_.data(savedKey())) {
    try {
      return decodeAs<Saved>(JSONValue::parse(*bytes));
    } catch (const std::exception&) {
    }
  }
  return Saved{};
}

bool CloudSync::setService(const Domains& domains) {
  reapWorkers();
  if (phase_ == Phase::on || token_ || !workers_.empty() || isSyncing_) return false;
  std::string key = CloudAPI::hostKey(domains);
  domains_ = domains;
  hostKey_ = std::move(key);
  baseURL_ = Domains::address(domains.hosts.api);
  // What this computer keeps for that service, under its own host key.
  setSaved(readSaved());
  token_ = credentials_.read(keychainAccount(tokenKey));
  setSignup(std::nullopt);
  accountReadAt_.reset();
  failures_ = 0;
  blockedUntil_.reset();
  setLastError(std::nullopt);
  setStop(saved_.stop);
  updatePhase();
  setHasService(domains_.hasService());
  emit serviceChanged();
  return true;
}

CloudSync::~CloudSync() {
  alive_.reset();
  for (Worker& worker : workers_) worker.thread.request_stop();
  workers_.clear();  // joins each
}

void CloudSync::reapWorkers() {
  workers_.remove_if([](Worker& worker) { return worker.finished->load(); });
}

// ---- Setters ----

void CloudSync::setPhase(Phase phase) {
  if (std::exchange(phase_, phase) != phase) emit phaseChanged();
}
void CloudSync::setStop(std::optional<Stop> stop) {
  if (std::exchange(stop_, stop) != stop) emit stopChanged();
}
void CloudSync::setIsSyncing(bool value) {
  if (std::exchange(isSyncing_, value) != value) emit isSyncingChanged();
}
void CloudSync::setNeedsUpdate(bool value) {
  if (std::exchange(needsUpdate_, value) != value) emit needsUpdateChanged();
}
void CloudSync::setPassNotes(const PassNotes& value) {
  if (passNotes_ == value) return;
  passNotes_ = value;
  emit passNotesChanged();
}

void CloudSync::noteJournalReport(const JournalReport& report) {
  // A row refused again by a later pass (a peer sending it anew) is counted once.
  // The keys come from other devices: past a bound, every further one just counts.
  constexpr std::size_t maxRefusedKeys = 4096;
  PassNotes notes = passNotes_;
  for (const std::string& key : report.refusedRows) {
    if (refusedKeys_.contains(key)) continue;
    if (refusedKeys_.size() < maxRefusedKeys) refusedKeys_.insert(key);
    ++notes.refusedRows;
  }
  notes.keptLocal = static_cast<std::int64_t>(report.keptLocal.size());
  notes.snapshotTooLarge = report.snapshotTooLarge;
  notes.journalFull = report.journalFull;
  setPassNotes(notes);
}

void CloudSync::setPassCount(std::int64_t value) {
  if (std::exchange(passCount_, value) != value) emit passCountChanged();
}
void CloudSync::setStallCheck(std::int64_t value) {
  if (std::exchange(stallCheck_, value) != value) emit stallCheckChanged();
}
void CloudSync::setLastError(std::optional<std::string> value) {
  if (lastError_ == value) return;
  lastError_ = std::move(value);
  emit lastErrorChanged();
}
void CloudSync::setLastReason(std::optional<Reason> value) {
  if (std::exchange(lastReason_, value) != value) emit lastReasonChanged();
}
void CloudSync::setMassDeletion(std::optional<MassDeletion> value) {
  if (massDeletion_ == value) return;
  massDeletion_ = std::move(value);
  emit massDeletionChanged();
}
void CloudSync::setSaved(Saved saved) {
  const bool devicesDiffer = saved.devices != saved_.devices;
  saved_ = std::move(saved);
  emit savedChanged();
  if (devicesDiffer) emit devicesChanged();
}

// ---- Saved state and session ----

std::string CloudSync::keychainAccount(std::string_view key) const { return hostKey_ + "/" + std::string(key); }

std::string CloudSync::savedKey() const { return "cloud." + hostKey_; }

Instant CloudSync::now() const { return clock_.now(); }

std::string CloudSync::stamp() const {
  const auto since1970 = std::chrono::duration<double>(now().secondsSince1970);
  const auto moment =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since1970));
  return RecordStamp::make(moment, store_.clockOffset());
}

SyncNotice::State CloudSync::noticeState(bool signedIn) const {
  SyncNotice::State state;
  state.signedIn = signedIn;
  if (saved_.stop) state.stop = std::string(rawText(*saved_.stop));
  state.needsUpdate = needsUpdate_;
  state.failingSince = saved_.failingSince;
  state.massDeletion = massDeletion_.has_value();
  return state;
}

void CloudSync::save() {
  const auto current = SyncNotice::notice(noticeState(token_.has_value()), now(), timing_.stalledAfterSeconds);
  const auto kept = SyncNotice::keptDismissal(saved_.dismissedNotice, current);
  if (kept != saved_.dismissedNotice) {
    editSaved([&](Saved& saved) { saved.dismissedNotice = kept; });
  }
  std::string bytes;
  try {
    bytes = toJSON(saved_).canonical();
  } catch (const std::exception&) {
    return;  // nothing written; the old value stays
  }
  defaults_.set(savedKey(), DefaultsValue(DefaultsValue::Data{std::move(bytes)}));
}

void CloudSync::updatePhase() { setPhase(token_ ? Phase::on : Phase::off); }

void CloudSync::halt(Stop stop) {
  token_.reset();
  credentials_.remove(keychainAccount(tokenKey));
  changeTimer_.cancel();
  retryTimer_.cancel();
  setStop(stop);
  editSaved([&](Saved& saved) { saved.stop = stop; });
  save();
}

std::optional<SyncNotice::Notice> CloudSync::notice(Instant at) const {
  return SyncNotice::notice(noticeState(phase_ == Phase::on), at, timing_.stalledAfterSeconds);
}

void CloudSync::dismissNotice(const SyncNotice::Notice& shown) {
  editSaved([&](Saved& saved) { saved.dismissedNotice = shown.dismissalKey(); });
  save();
}

std::string CloudSync::baseURL() const { return baseURL_; }

std::optional<std::string> CloudSync::region() const {
  const QString territory = QLocale::territoryToCode(QLocale::system().territory());
  return DeviceRegion::normalized(territory.toStdString());
}

CloudClient CloudSync::signedInClient() const { return CloudClient(baseURL_, token_, region(), session_); }

DeviceRegistration CloudSync::deviceRegistration() const {
  return DeviceRegistration{store_.deviceId(), DeviceIdentity::deviceName(identity_), platformName, region()};
}

std::string CloudSync::ownerKey() const {
  return hostKey_ + "/" + (saved_.email ? Text::lowercased(*saved_.email, "") : std::string());
}

}  // namespace sorrelby
