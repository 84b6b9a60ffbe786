#pragma once
// A fake of the backup service that speaks the client's protocol, for tests: in
// memory, behind one lock, on a settable clock. One entry point, `handle`, turns a
// request into an answer; two ways lead to it: an in-process transport (no
// socket) and an HTTPS server on 127.0.0.1 (`Https`). It reads requests with its
// own JSON reader, never with the client's, so the two sides cannot share a
// mistake, and it is strict about what the client must send: a missing required
// key, a wrong type or "Content-Type", or a missing digest gives 400 "bad_request".
//
// Every answer carries "Date" (the clock plus a settable skew); every refusal
// carries {"error": {"code": ...}} and, where set, "Retry-After". The statuses
// are ours; the client reads only the codes.
//
// The rules are the service's own (server/Service.h, its table), over a storage
// in memory: what the tests prove of the fake holds of the server. The fake adds
// its clock, the "Date" skew, failures on demand, a record of what it received,
// the codes it "mailed", and the hooks below. Passwords are hashed at libsodium's
// lowest cost, to keep the tests quick.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "core/cloud/CloudClient.h"
#include "core/cloud/HttpTransport.h"
#include "core/values/Instant.h"
#include "server/Service.h"
#include "tests/support/FakeJournal.h"

namespace sorrelby::testing {

class LocalHttpsServer;

// The service limits (the service's own), as the fake reads them.
struct FakeLimits : server::Limits {
  // Those of the shipped description, resources/cloud.openapi.json, read once with
  // the fake's own JSON reader; a file that lacks one stops the test program.
  static const FakeLimits& shipped();
};

// Below the base address, without the leading "/", percent-decoded.
using FakeRequest = server::Request;

class FakeBackupService {
 public:
  struct Settings {
    FakeLimits limits = FakeLimits::shipped();
    // The address the in-process transport answers.
    std::string baseURL = "https://backup.test";
    // Share links are this base, "/" and the share's id.
    std::string shareLinkBase = "https://share.test/s";
    // 2026-03-02 09:00:00 UTC.
    Instant now = Instant::fromSeconds(1772442000);
  };

  // A refusal of the next requests, made by failNext.
  struct Failure {
    std::int64_t status = 503;
    std::string code = "unavailable";
    std::optional<std::int64_t> retryAfter;
    // Only requests of this path (as FakeRequest::path); any when absent.
    std::optional<std::string> path;
  };

  // An HTTPS server on 127.0.0.1 that hands every request to the service; it
  // stops when destroyed. The service must outlive it.
  class Https {
   public:
    explicit Https(FakeBackupService& service);
    ~Https();
    // "https://127.0.0.1:" + the port the system picked.
    std::string baseURL() const;
    // The server's certificate, to be trusted by the test's CurlTransport.
    static const std::string& trustedCertificatePEM();

   private:
    std::unique_ptr<LocalHttpsServer> server_;
  };

  FakeBackupService();
  explicit FakeBackupService(Settings settings);
  ~FakeBackupService();
  FakeBackupService(const FakeBackupService&) = delete;
  FakeBackupService& operator=(const FakeBackupService&) = delete;

  // The one entry point.
  HttpResponse handle(const FakeRequest& request);

  // The in-process way in: addresses below settings.baseURL, no socket.
  std::shared_ptr<HttpTransport> transport();
  // A client of the in-process way in.
  CloudClient client(std::optional<std::string> token = std::nullopt,
                     std::optional<std::string> region = std::nullopt);
  const Settings& settings() const noexcept { return settings_; }

  // The clock and the "Date" header.
  Instant now() const;
  void setNow(Instant now);
  void advance(double seconds);
  void setDateSkew(double seconds);
  void withholdDate(bool withhold);

  // Test hooks.
  void failNext(int count, Failure failure);
  void addAccount(const std::string& email, const std::string& password, const std::string& lang = "fr");
  std::string makeLinkCode(const std::string& email);
  std::optional<std::string> signupCode(const std::string& email) const;
  void removeDevice(const std::string& email, const std::string& deviceId);
  // Runs `use` on a copy of the account's journal as stored, under the service's
  // lock, to read it; changes made to the copy are not kept (use the hooks below).
  void withJournal(const std::string& email, const std::function<void(FakeJournal&)>& use);
  void bumpEpoch(const std::string& email);
  void voidNumbers(const std::string& email, const std::set<std::int64_t>& numbers);
  void trimThrough(const std::string& email, std::int64_t seq);
  std::int64_t appendRaw(const std::string& email, const std::string& deviceId, const std::string& data);
  // The stored share cards by thing id, as the JSON text received.
  std::map<std::string, std::string> cards(const std::string& email) const;
  // Records a completion on a share; returns the completion's id.
  std::string recordCompletion(const std::string& shareId, const std::string& day, const std::string& doneBy,
                               const std::optional<std::string>& closes = std::nullopt);
  void cancelCompletion(const std::string& shareId, const std::string& completionId);
  // Hooks of the in-process way in. Requests of `path` (as FakeRequest::path) wait
  // before they are handled, until `release` or until the caller's stop token is
  // requested (the request then fails as a transport failure).
  void hold(const std::string& path);
  void release(const std::string& path);
  // Waits until `count` requests in all have arrived at the hold of `path`; false
  // when they did not within `limit`, which only keeps a broken test from hanging.
  bool waitForHeld(const std::string& path, int count = 1,
                   std::chrono::milliseconds limit = std::chrono::seconds(30));
  // Off: the in-process transport fails every request as a transport failure.
  void setReachable(bool reachable);
  // What the in-process transport does before handling a request.
  void passGate(const std::string& path, std::stop_token stop);

  // Every request received, failed ones too, in order.
  std::vector<FakeRequest> requests() const;
  // The presence reports received, as JSON text.
  std::vector<std::string> presenceReports() const;

 private:
  struct State;
  Settings settings_;
  mutable std::mutex mutex_;
  std::unique_ptr<State> state_;
  struct Gate;
  std::unique_ptr<Gate> gate_;
};

// A request target ("/journal?after=1") as the fake reads it.
FakeRequest fakeRequestOf(std::string method, std::string_view target, HttpHeaders headers, std::string body);

}  // namespace sorrelby::testing
