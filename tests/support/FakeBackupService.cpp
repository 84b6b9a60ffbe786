#include "tests/support/FakeBackupService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "server/MemoryStorage.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TestCertificate.h"

namespace sorrelby::testing {

using Json = nlohmann::json;

const FakeLimits& FakeLimits::shipped() {
  static const FakeLimits limits = [] {
    const std::string file = std::string(SORRELBY_SOURCE_DIR) + "/resources/cloud.openapi.json";
    std::ifstream in(file);
    const Json document = Json::parse(in, nullptr, false);
    const auto fail = [&](const std::string& why) { throw std::runtime_error(file + ": " + why); };
    if (!in || document.is_discarded()) fail("cannot be read as JSON");
    const auto info = document.find("info");
    if (info == document.end() || !info->is_object() || !info->contains("x-limits")) fail("no info.x-limits");
    const Json& written = info->at("x-limits");
    const auto limit = [&](const char* name) -> std::int64_t {
      const auto found = written.find(name);
      if (found == written.end() || !found->is_number_integer()) fail(std::string("no integer ") + name);
      return found->get<std::int64_t>();
    };
    FakeLimits read;
    read.clockSkewToleranceSeconds = limit("clockSkewToleranceSeconds");
    read.codeTtlMinutes = limit("codeTtlMinutes");
    read.passwordMinLength = limit("passwordMinLength");
    read.passwordMaxLength = limit("passwordMaxLength");
    read.accountDeletionDelayDays = limit("accountDeletionDelayDays");
    read.inactivityDeletionMonths = limit("inactivityDeletionMonths");
    read.maxBatchBytes = limit("maxBatchBytes");
    read.maxSnapshotBytes = limit("maxSnapshotBytes");
    return read;
  }();
  return limits;
}

FakeRequest fakeRequestOf(std::string method, std::string_view target, HttpHeaders headers, std::string body) {
  return server::requestOf(std::move(method), target, std::move(headers), std::move(body));
}

namespace {

server::ServiceSettings serviceSettingsOf(const FakeBackupService::Settings& settings) {
  server::ServiceSettings s;
  s.limits = settings.limits;
  s.shareLinkBase = settings.shareLinkBase;
  s.passwordCost = server::PasswordCost::quickest();
  return s;
}

}  // namespace

// Everything below the fake's lock: the service's clock and code sink read and
// write it without locking, as they run only inside a locked call.
struct FakeBackupService::State {
  struct PendingFailure {
    int remaining = 0;
    Failure failure;
  };

  Instant now;
  double dateSkew = 0;
  bool withholdDate = false;
  std::vector<PendingFailure> failures;
  std::vector<FakeRequest> received;
  // The last sign-up code "mailed" to each address, in the clear.
  std::map<std::string, std::string> signupCodes;
  server::MemoryStorage storage;
  server::Service service;

  explicit State(const Settings& settings)
      : now(settings.now),
        service(storage, serviceSettingsOf(settings), [this] { return now; },
                [this](const server::CodeMessage& message) {
                  if (message.kind == server::CodeMessage::Kind::signup) signupCodes[message.email] = message.code;
                }) {}

  void requireAccount(const std::string& email) {
    bool known = false;
    storage.transact([&](server::Transaction& tx) { known = tx.account(email).has_value(); });
    if (!known) throw std::invalid_argument("no fake account " + email);
  }
};

// The in-process way in.
class FakeTransport : public HttpTransport {
 public:
  explicit FakeTransport(FakeBackupService& service) : service_(service) {}

  HttpResponse send(const HttpRequest& request, std::stop_token stop) override {
    if (stop.stop_requested()) throw TransportFailure("cancelled");
    const std::string& base = service_.settings().baseURL;
    if (!request.url.starts_with(base + "/")) throw TransportFailure("no such host");
    FakeRequest fake =
        fakeRequestOf(request.method, std::string_view(request.url).substr(base.size()), request.headers, request.body);
    service_.passGate(fake.path, stop);
    return service_.handle(fake);
  }

 private:
  FakeBackupService& service_;
};

struct FakeBackupService::Gate {
  std::mutex mutex;
  std::condition_variable_any changed;
  std::set<std::string> held;
  std::map<std::string, int> arrived;
  bool reachable = true;
};

FakeBackupService::FakeBackupService() : FakeBackupService(Settings{}) {}

FakeBackupService::FakeBackupService(Settings settings)
    : settings_(std::move(settings)), state_(std::make_unique<State>(settings_)), gate_(std::make_unique<Gate>()) {}

void FakeBackupService::hold(const std::string& path) {
  std::lock_guard lock(gate_->mutex);
  gate_->held.insert(path);
}

void FakeBackupService::release(const std::string& path) {
  {
    std::lock_guard lock(gate_->mutex);
    gate_->held.erase(path);
  }
  gate_->changed.notify_all();
}

bool FakeBackupService::waitForHeld(const std::string& path, int count, std::chrono::milliseconds limit) {
  std::unique_lock lock(gate_->mutex);
  return gate_->changed.wait_for(lock, limit, [&] { return gate_->arrived[path] >= count; });
}

void FakeBackupService::setReachable(bool reachable) {
  std::lock_guard lock(gate_->mutex);
  gate_->reachable = reachable;
}

void FakeBackupService::passGate(const std::string& path, std::stop_token stop) {
  std::unique_lock lock(gate_->mutex);
  if (!gate_->reachable) throw TransportFailure("unreachable");
  if (!gate_->held.contains(path)) return;
  ++gate_->arrived[path];
  gate_->changed.notify_all();
  gate_->changed.wait(lock, stop, [&] { return !gate_->held.contains(path); });
  if (stop.stop_requested()) throw TransportFailure("cancelled");
}

FakeBackupService::~FakeBackupService() = default;

HttpResponse FakeBackupService::handle(const FakeRequest& request) {
  std::lock_guard lock(mutex_);
  State& state = *state_;
  state.received.push_back(request);
  HttpResponse answer;
  const auto failure = std::find_if(state.failures.begin(), state.failures.end(), [&](const auto& pending) {
    return pending.remaining > 0 && (!pending.failure.path || *pending.failure.path == request.path);
  });
  if (failure != state.failures.end()) {
    --failure->remaining;
    answer = HttpResponse{failure->failure.status,
                          {{"Content-Type", "application/json"}},
                          Json{{"error", {{"code", failure->failure.code}}}}.dump(),
                          false};
    if (failure->failure.retryAfter) {
      answer.headers.emplace_back("Retry-After", std::to_string(*failure->failure.retryAfter));
    }
  } else {
    answer = state.service.handle(request);
  }
  if (!state.withholdDate) answer.headers.emplace_back("Date", server::httpDate(state.now.adding(state.dateSkew)));
  return answer;
}

std::shared_ptr<HttpTransport> FakeBackupService::transport() { return std::make_shared<FakeTransport>(*this); }

CloudClient FakeBackupService::client(std::optional<std::string> token, std::optional<std::string> region) {
  return CloudClient(settings_.baseURL, std::move(token), std::move(region), transport());
}

Instant FakeBackupService::now() const {
  std::lock_guard lock(mutex_);
  return state_->now;
}

void FakeBackupService::setNow(Instant now) {
  std::lock_guard lock(mutex_);
  state_->now = now;
}

void FakeBackupService::advance(double seconds) {
  std::lock_guard lock(mutex_);
  state_->now = state_->now.adding(seconds);
}

void FakeBackupService::setDateSkew(double seconds) {
  std::lock_guard lock(mutex_);
  state_->dateSkew = seconds;
}

void FakeBackupService::withholdDate(bool withhold) {
  std::lock_guard lock(mutex_);
  state_->withholdDate = withhold;
}

void FakeBackupService::failNext(int count, Failure failure) {
  std::lock_guard lock(mutex_);
  state_->failures.push_back(State::PendingFailure{count, std::move(failure)});
}

void FakeBackupService::addAccount(const std::string& email, const std::string& password, const std::string& lang) {
  std::lock_guard lock(mutex_);
  state_->service.addAccount(email, password, lang);
}

std::string FakeBackupService::makeLinkCode(const std::string& email) {
  std::lock_guard lock(mutex_);
  state_->requireAccount(email);
  return state_->service.makeLinkCode(email);
}

std::optional<std::string> FakeBackupService::signupCode(const std::string& email) const {
  std::lock_guard lock(mutex_);
  const auto found = state_->signupCodes.find(email);
  if (found == state_->signupCodes.end()) return std::nullopt;
  return found->second;
}

void FakeBackupService::removeDevice(const std::string& email, const std::string& deviceId) {
  std::lock_guard lock(mutex_);
  state_->requireAccount(email);
  state_->service.removeDevice(email, deviceId);
}

void FakeBackupService::withJournal(const std::string& email, const std::function<void(FakeJournal&)>& use) {
  std::lock_guard lock(mutex_);
  state_->requireAccount(email);
  FakeJournal journal(settings_.limits.maxBatchBytes, settings_.limits.maxSnapshotBytes);
  state_->storage.transact([&](server::Transaction& tx) {
    const server::JournalCounters counters = tx.journalCounters(email);
    for (std::int64_t epoch = 1; epoch < counters.epoch; ++epoch) journal.bumpEpoch();
    for (const server::BatchRecord& batch : tx.batches(email, 0, std::numeric_limits<std::int64_t>::max())) {
      journal.appendRaw(batch.deviceId, batch.data, CalendarDate(batch.day));
    }
    if (const auto snapshot = tx.lastSnapshot(email, std::nullopt)) {
      journal.putSnapshot(snapshot->seq, snapshot->epoch, snapshot->skipped, snapshot->data,
                          CalendarDate(snapshot->day));
    }
    journal.voidNumbers(tx.voidNumbers(email));
    journal.trimThrough(counters.trimmedThrough);
  });
  use(journal);
}

void FakeBackupService::bumpEpoch(const std::string& email) {
  std::lock_guard lock(mutex_);
  state_->requireAccount(email);
  state_->service.bumpEpoch(email);
}

void FakeBackupService::voidNumbers(const std::string& email, const std::set<std::int64_t>& numbers) {
  std::lock_guard lock(mutex_);
  state_->requireAccount(email);
  state_->service.voidNumbers(email, numbers);
}

void FakeBackupService::trimThrough(const std::string& email, std::int64_t seq) {
  std::lock_guard lock(mutex_);
  state_->requireAccount(email);
  state_->service.trimThrough(email, seq);
}

std::int64_t FakeBackupService::appendRaw(const std::string& email, const std::string& deviceId,
                                          const std::string& data) {
  std::lock_guard lock(mutex_);
  state_->requireAccount(email);
  return state_->service.appendRaw(email, deviceId, data);
}

std::map<std::string, std::string> FakeBackupService::cards(const std::string& email) const {
  std::lock_guard lock(mutex_);
  state_->requireAccount(email);
  std::map<std::string, std::string> result;
  state_->storage.transact([&](server::Transaction& tx) { result = tx.cards(email); });
  return result;
}

std::string FakeBackupService::recordCompletion(const std::string& shareId, const std::string& day,
                                                const std::string& doneBy, const std::optional<std::string>& closes) {
  std::lock_guard lock(mutex_);
  return state_->service.recordCompletion(shareId, day, doneBy, closes);
}

void FakeBackupService::cancelCompletion(const std::string& shareId, const std::string& completionId) {
  std::lock_guard lock(mutex_);
  state_->service.cancelCompletion(shareId, completionId);
}

std::vector<FakeRequest> FakeBackupService::requests() const {
  std::lock_guard lock(mutex_);
  return state_->received;
}

std::vector<std::string> FakeBackupService::presenceReports() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> reports;
  state_->storage.transact([&](server::Transaction& tx) { reports = tx.presenceReports(); });
  return reports;
}

FakeBackupService::Https::Https(FakeBackupService& service)
    : server_(std::make_unique<LocalHttpsServer>(TestCertificate::loopback(), [&service](const ReceivedRequest& r) {
        return service.handle(fakeRequestOf(r.method, r.target, r.headers, r.body));
      })) {}

FakeBackupService::Https::~Https() = default;

std::string FakeBackupService::Https::baseURL() const { return server_->baseURL(); }

const std::string& FakeBackupService::Https::trustedCertificatePEM() {
  return TestCertificate::loopback().certificatePEM;
}

}  // namespace sorrelby::testing
