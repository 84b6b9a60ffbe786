#pragma once
// The client of the backup service: where the service is, which bearer token and
// device region to present, and the transport every request goes through. Each
// endpoint describes one request and hands it to `send`, which maps every failure
// to a CloudError. A plain value: no state between calls, no retries, no threads.
// Every operation is synchronous, for a worker thread, and takes a stop token;
// a stop ends the exchange and fails the call as "network".

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cloud/AccountBodies.h"
#include "core/cloud/FileBodies.h"
#include "core/cloud/HttpTransport.h"
#include "core/journal/JournalStorage.h"
#include "core/values/CalendarDate.h"
#include "core/values/CloudError.h"
#include "core/values/Instant.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby {

class CloudClient {
 public:
  // Query items in order: name and value.
  using Query = std::vector<std::pair<std::string, std::string>>;

  // How long a request may go without progress before it fails as "network".
  static constexpr std::chrono::seconds requestTimeout{60};

  CloudClient(std::string baseURL, std::shared_ptr<HttpTransport> session);
  CloudClient(std::string baseURL, std::optional<std::string> token, std::optional<std::string> region,
              std::shared_ptr<HttpTransport> session);

  // Every endpoint's path is appended to it, joined by exactly one "/".
  const std::string& baseURL() const noexcept { return baseURL_; }
  // Presented as "Authorization: Bearer <token>" where an endpoint authorizes.
  const std::optional<std::string>& token() const noexcept { return token_; }
  // Sent as "Device-Region" on the journal and file listings only.
  const std::optional<std::string>& region() const noexcept { return region_; }
  const std::shared_ptr<HttpTransport>& session() const noexcept { return session_; }
  void setToken(std::optional<std::string> token) { token_ = std::move(token); }
  void setRegion(std::optional<std::string> region) { region_ = std::move(region); }

  // Sends one request and returns the answer whose status is in `accepted`.
  // `path` is relative to the base address; its segments are percent-encoded and
  // must not be empty, "." or ".." (else "bad_request", status 0, nothing sent).
  // A JSON `body` goes out with "Content-Type: application/json" and `raw` is then
  // ignored; `raw` bytes go out unchanged with no content type of the sender's.
  // `headers` replace same-named fields; with `authorize` and a token held,
  // "Authorization" is the token's, else no "Authorization" goes out at all.
  // Failures: no answer -> "network", 0; a refused status -> the error body's code
  // (else "unexpected"), the status and "Retry-After" read by headerInteger.
  HttpResponse send(std::string_view method, std::string_view path, const Query& query,
                    const std::optional<JSONValue>& body, const std::optional<std::string>& raw,
                    const HttpHeaders& headers, bool authorize, const std::set<std::int64_t>& accepted,
                    std::stop_token stop = {}) const;

  // The text of a "Date" header in the HTTP date form ("Sun, 06 Nov 1994 08:49:37 GMT"),
  // read without the process locale; absent for any other text.
  static std::optional<Instant> parseServerDate(std::string_view text);

  // A header value read as a whole number of the signed 64-bit range: an optional
  // "+" or "-", then ASCII digits, nothing else. The rule of "Retry-After",
  // "Journal-Seq" and "Journal-Epoch".
  static std::optional<std::int64_t> headerInteger(std::string_view text);

  // Sign-in, sign-up, the account and its devices, and the presence report. Every
  // one but the presence report presents the token when the client holds one.

  // POST "auth/login" {email, password, device}; 200.
  Session login(const std::string& email, const std::string& password, const DeviceRegistration& device,
                std::stop_token stop = {}) const;
  // POST "auth/link" {code, device}: sign-in by a sign-in code; 200.
  Session link(const std::string& code, const DeviceRegistration& device, std::stop_token stop = {}) const;
  // POST "signup/code" {email, lang}; 204.
  void requestSignupCode(const std::string& email, const std::string& language, std::stop_token stop = {}) const;
  // POST "signup/verify" {email, code}; 200.
  SignupVerification verifySignup(const std::string& email, const std::string& code, std::stop_token stop = {}) const;
  // POST "signup/password" {signup, password, device, marketingConsent}; 200.
  Session setSignupPassword(const std::string& signup, const std::string& password, const DeviceRegistration& device,
                            bool marketingConsent, std::stop_token stop = {}) const;
  // GET "account"; 200.
  Account account(std::stop_token stop = {}) const;
  // POST "account/delete" {password}; 200.
  AccountDeletion deleteAccount(const std::string& password, std::stop_token stop = {}) const;
  // GET "devices"; 200; the list in the service's order.
  std::vector<AccountDevice> devices(std::stop_token stop = {}) const;
  // DELETE "devices/" + the id, appended unchanged; 204.
  void removeDevice(const std::string& deviceId, std::stop_token stop = {}) const;
  // POST "presence" with the report, never with the token; 204.
  void reportPresence(const PresenceReport& report, std::stop_token stop = {}) const;

  // The journal: bytes and numbers only; no batch is ever opened here.

  // GET "journal" with "after" and "Device-Region" when a region is held; 200. A
  // batch whose Base64 does not read fails the whole listing.
  JournalListing listJournal(std::int64_t after, std::stop_token stop = {}) const;
  // POST "journal" with the bytes, "Content-Type" octet-stream and their
  // "Content-Digest"; 200; the number the service gave the batch.
  std::int64_t appendJournal(const std::string& batch, std::stop_token stop = {}) const;
  // GET "journal/snapshot": 200 gives the body with "Journal-Seq" and
  // "Journal-Epoch"; 204 gives none.
  std::optional<JournalSnapshot> readSnapshot(std::stop_token stop = {}) const;
  // PUT "journal/snapshot" with "seq", "epoch" and, when any, the skipped numbers
  // ascending joined by ","; the bytes as for an append; 204.
  void putSnapshot(std::int64_t seq, std::int64_t epoch, const std::set<std::int64_t>& skipped,
                   const std::string& snapshot, std::stop_token stop = {}) const;
  // GET "journal/days/" + the day's text; 200.
  JournalDay journalDay(CalendarDate day, std::stop_token stop = {}) const;

  // The file store and the saved versions. Names are appended to the path unchanged.

  // GET "files" with "Device-Region" when a region is held; 200.
  FileListing listFiles(std::stop_token stop = {}) const;
  // GET "files/" + name; 200; the bytes and the "ETag" (empty when none).
  StoredFile readFile(const std::string& name, std::stop_token stop = {}) const;
  // PUT "files/" + name with the bytes and "If-Match" with the tag, or
  // "If-None-Match: *" without one (only while no such file exists); 200.
  FileEntry writeFile(const std::string& name, const std::string& content, const std::optional<std::string>& etag,
                      std::stop_token stop = {}) const;
  // DELETE "files/" + name with "If-Match"; 204.
  void deleteFile(const std::string& name, const std::string& etag, std::stop_token stop = {}) const;
  // GET "versions" with "date" = the day's text; 200; the list under "files".
  std::vector<VersionEntry> versions(CalendarDate day, std::stop_token stop = {}) const;
  // GET "versions/" + first + "/" + second; 200; the bytes.
  std::string readVersion(const std::string& first, const std::string& second, std::stop_token stop = {}) const;

 private:
  std::string baseURL_;
  std::optional<std::string> token_;
  std::optional<std::string> region_;
  std::shared_ptr<HttpTransport> session_;
};

// The rule every endpoint follows for an accepted answer: a body, Base64 text or
// required header that does not read fails the call with "unexpected", status 200,
// whatever status was accepted, and the reading error is dropped.
namespace CloudAnswer {

CloudError unreadable();

// Runs `read`, which may throw DecodingError, under the rule.
template <class Read>
auto reading(Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const DecodingError&) {
    throw unreadable();
  }
}

// The answer's body read as JSON.
JSONValue json(const HttpResponse& answer);

// The answer's body decoded as a T.
template <class T>
T decoded(const HttpResponse& answer) {
  const JSONValue body = json(answer);
  return reading([&] { return decodeAs<T>(body); });
}

// Standard Base64 with padding and nothing else, decoded.
std::string base64Bytes(std::string_view text);

// A header required to hold an integer by the headerInteger rule.
std::int64_t integerHeader(const HttpResponse& answer, std::string_view name);

}  // namespace CloudAnswer

}  // namespace sorrelby
