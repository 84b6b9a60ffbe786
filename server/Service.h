#pragma once
// The rules of the backup service, over a storage: one entry point, `handle`,
// turns a request into an answer. Every refusal carries {"error": {"code": ...}}
// and, where set, "Retry-After"; the statuses are ours, the client reads only
// the codes.
//
// | area         | rule |
// |--------------|------|
// | tokens       | login, link and the last sign-up step give a new random token bound to (account, the body's device id), registering the device (createdAt) or updating its name, platform and region; the token is kept only as its hash; no token or an unknown one where one is needed: 401 "unauthenticated"; the token of a removed device: 403 "device_removed" |
// | sign-in      | wrong address or password: 401 "credentials_invalid"; link codes (eight characters of the sign-in alphabet) are made for an account, mailed or logged, kept hashed and used once: unknown 422 "code_invalid", older than the code lifetime 410 "code_expired" |
// | sign-up      | "signup/code" gives 204 and mails a six-digit code, kept hashed, per address; a second request within a minute: 429 "rate_limited" with "Retry-After"; verify: an address with an account gives {account: true}, the right code {account: false, signup: a reference}, a wrong one 422 "code_invalid", the fifth wrong one (and any after it) 429 "code_attempts_exceeded", an old one 410 "code_expired"; password step: an unknown reference 422 "signup_invalid", a length outside the limits 422 "password_invalid", an address taken meanwhile 409 "account_exists" |
// | attempts     | failed log-ins, link codes and sign-up codes count per account and per remote address in a window; past the limit 429 "rate_limited" with "Retry-After", before the password or code is even looked at; a good log-in clears its account's count |
// | account      | "account"; "account/delete" with the right password gives {status: "scheduled", effectiveAt: now + the deletion delay} and sets deletionScheduledAt; a wrong password 401 "credentials_invalid"; nothing cancels a scheduled deletion |
// | expiry       | from its deletionScheduledAt on, or after inactivityDeletionMonths without an authenticated request or sign-in, an account is erased with everything kept under it (its shares end: their links and news go with it); whichever comes first of `sweep` and a request erases it, and that request finds no account; a token unused for inactivityDeletionMonths: 401 "unauthenticated" |
// | devices      | the list with `current` on the caller's device and `lastSyncAt` at its last journal request, to within a minute; removing a device (also the caller's own) gives 204, an unknown id 404 "device_not_found" |
// | presence     | 204, recorded; a report that carries "Authorization" is refused with 400 "bad_request" |
// | journal      | per account: numbers from 1, epoch from 1, or for an account made after others were erased from one above the highest epoch they reached (a device that remembers an erased account of the address reads the new journal from its start); an append needs "Content-Type: application/octet-stream" and a "Content-Digest" equal to the body's (else 400 "digest_mismatch"), at most maxBatchBytes (413 "batch_too_large"); a snapshot write the same, 409 "snapshot_stale" unless of the journal's epoch, above the stored snapshot's number and at most head, 413 "snapshot_too_large" above maxSnapshotBytes; an accepted one trims the listing through its number |
// | journal days | "journal/days/" + day: that day's last number, the last snapshot written on or before it, the live batches after it through that number; days in UTC |
// | files        | per account; a new opaque ETag on every write; "If-Match" must equal the current tag and "If-None-Match: *" needs no file, else 412 "etag_mismatch"; a missing file 404 "file_not_found"; `deviceRemoved` for files of removed devices; each write of "devices/" + id + ".bin" also keeps the day's last copy |
// | versions     | "versions?date=" + day lists one entry per device file written that day: source "file" when the current file is still that day's last write, else "archive"; "versions/" + device + "/" + day + ".bin" gives the kept copy, else 404 "file_not_found" |
// | shares       | creating gives 201 with a new id, a link under the share base and createdAt; deleting with "after" n gives 204, 404 "share_not_found", or 409 "share_has_news" when the share has news above n; a card write checks "format" and that its "thingId" equals the path's, keeps the card and gives {stored: true, writtenAt: now}; no share for that thing: 404 "share_not_found" |
// | news         | completions recorded on a share and their cancellations take the account's next news position; "shares/news?after=" n gives those above n in order and `last` the highest position (0 when none) |
// | anything else| 404 "not_found"; a GET or DELETE with a body, a missing or mistyped key, a wrong "Content-Type": 400 "bad_request" |

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cloud/HttpTransport.h"
#include "core/values/Instant.h"
#include "server/Credentials.h"
#include "server/Storage.h"

namespace sorrelby::server {

// The service limits, under the names of the service description's "x-limits".
struct Limits {
  std::int64_t clockSkewToleranceSeconds = 0;
  std::int64_t codeTtlMinutes = 0;
  std::int64_t passwordMinLength = 0;
  std::int64_t passwordMaxLength = 0;
  std::int64_t accountDeletionDelayDays = 0;
  std::int64_t inactivityDeletionMonths = 0;
  std::int64_t maxBatchBytes = 0;
  std::int64_t maxSnapshotBytes = 0;

  // Those of the description built into the server.
  static const Limits& builtIn();
  // Those of a description's text; throws std::invalid_argument when one lacks.
  static Limits ofDescription(std::string_view text);
};

struct Request {
  std::string method;
  // Below the base address, without the leading "/", percent-decoded.
  std::string path;
  std::vector<std::pair<std::string, std::string>> query;
  HttpHeaders headers;
  std::string body;
  // The peer's address ("127.0.0.1"); empty where there is none (in process).
  std::string remoteAddress;
};

// A request target ("/journal?after=1") as the service reads it.
Request requestOf(std::string method, std::string_view target, HttpHeaders headers, std::string body,
                  std::string remoteAddress = {});

// A code for a person: to mail, or to write to the log.
struct CodeMessage {
  enum class Kind { signup, signin };
  Kind kind = Kind::signup;
  std::string email;
  std::string code;
  std::string lang;
};

struct ServiceSettings {
  Limits limits = Limits::builtIn();
  // Share links are this base, "/" and the share's id.
  std::string shareLinkBase = "https://share.test/s";
  PasswordCost passwordCost = PasswordCost::interactive();
  // Failed attempts allowed within the window, per account and per address.
  std::int64_t failuresPerAccount = 10;
  std::int64_t failuresPerAddress = 50;
  std::int64_t attemptWindowSeconds = 15 * 60;
  // Sign-up codes sent to any address from one remote address within an hour.
  std::int64_t signupCodesPerAddressPerHour = 20;
};

class Service {
 public:
  using Clock = std::function<Instant()>;
  using CodeSink = std::function<void(const CodeMessage&)>;

  Service(Storage& storage, ServiceSettings settings, Clock clock, CodeSink codes);
  ~Service();

  // The one entry point; the answer has no "Date" (the caller adds it).
  HttpResponse handle(const Request& request);

  const ServiceSettings& settings() const noexcept { return settings_; }

  // What one sweep carried out.
  struct SweepReport {
    std::int64_t accountsDeleted = 0;
    std::int64_t sessionsEnded = 0;
    // The storage errors met, one per account left for the next sweep.
    std::vector<std::string> failures;
  };
  // Carries out what has come due at the clock's time: accounts past their
  // scheduled deletion or idle for the inactivity period are erased, each in
  // a transaction of its own, and sessions idle as long are ended. The
  // program runs it at start and every hour.
  SweepReport sweep();

  // Operations without HTTP, for the person who runs the service and for tests.
  void addAccount(const std::string& email, const std::string& password, const std::string& lang);
  // A new sign-in code for the account, sent to the code sink; returns it.
  std::string makeLinkCode(const std::string& email);
  // Throws std::invalid_argument for an unknown account or device.
  void removeDevice(const std::string& email, const std::string& deviceId);
  void bumpEpoch(const std::string& email);
  void voidNumbers(const std::string& email, const std::set<std::int64_t>& numbers);
  void trimThrough(const std::string& email, std::int64_t seq);
  std::int64_t appendRaw(const std::string& email, const std::string& deviceId, const std::string& data);
  std::string recordCompletion(const std::string& shareId, const std::string& day, const std::string& doneBy,
                               const std::optional<std::string>& closes);
  void cancelCompletion(const std::string& shareId, const std::string& completionId);

 private:
  struct Rules;
  struct SyncStamps;
  struct EncodedBatches;
  Storage& storage_;
  ServiceSettings settings_;
  Clock clock_;
  CodeSink codes_;
  std::unique_ptr<SyncStamps> syncStamps_;
  std::unique_ptr<EncodedBatches> encodedBatches_;
};

// "2026-03-02T09:00:00Z".
std::string isoText(Instant instant);
// "Mon, 02 Mar 2026 09:00:00 GMT".
std::string httpDate(Instant instant);
// The UTC day of an instant.
std::int64_t utcDayNumber(Instant instant);

}  // namespace sorrelby::server
