#include "server/Service.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <variant>

#include "core/values/CalendarDate.h"
#include "core/values/CoreError.h"
#include "core/values/Digest.h"

namespace sorrelby::server {

using Json = nlohmann::json;

namespace {

// A refused request, thrown inside the rules and turned into the answer.
struct Refused {
  std::int64_t status;
  std::string code;
  std::optional<std::int64_t> retryAfter = std::nullopt;
};

[[noreturn]] void refuse(std::int64_t status, std::string code, std::optional<std::int64_t> retryAfter = std::nullopt) {
  throw Refused{status, std::move(code), retryAfter};
}
[[noreturn]] void badRequest() { refuse(400, "bad_request"); }

constexpr std::int64_t secondsPerDay = 86400;
constexpr std::string_view signInAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

std::int64_t wholeSeconds(Instant instant) { return std::int64_t(std::floor(instant.secondsSince1970)); }

CalendarDate dayOf(Instant instant) {
  const std::int64_t s = wholeSeconds(instant);
  return CalendarDate(s >= 0 ? s / secondsPerDay : -((-s + secondsPerDay - 1) / secondsPerDay));
}

std::string twoDigits(std::int64_t n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", int(n));
  return text;
}

// An optional sign and ASCII digits, within 64 bits.
std::optional<std::int64_t> integerText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size() || text.size() > 18 + i) return std::nullopt;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') return std::nullopt;
  }
  return std::stoll(std::string(text));
}

std::size_t characterCount(const std::string& text) {
  return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

HttpResponse jsonAnswer(std::int64_t status, const Json& body) {
  return HttpResponse{status, {{"Content-Type", "application/json"}}, body.dump(), false};
}

HttpResponse emptyAnswer() { return HttpResponse{204, {}, {}, false}; }

HttpResponse refusalAnswer(const Refused& refused) {
  HttpResponse answer = jsonAnswer(refused.status, Json{{"error", {{"code", refused.code}}}});
  if (refused.retryAfter) answer.headers.emplace_back("Retry-After", std::to_string(*refused.retryAfter));
  return answer;
}

// The reading of request bodies.
struct Body {
  Json json;

  static Body of(const Request& request) {
    if (HttpHeader::value(request.headers, "Content-Type") != "application/json") badRequest();
    Json json = Json::parse(request.body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) badRequest();
    return Body{std::move(json)};
  }

  const Json& member(const char* key) const {
    const auto found = json.find(key);
    if (found == json.end()) badRequest();
    return *found;
  }
  std::string text(const char* key) const {
    const Json& value = member(key);
    if (!value.is_string()) badRequest();
    return value.get<std::string>();
  }
  bool flag(const char* key) const {
    const Json& value = member(key);
    if (!value.is_boolean()) badRequest();
    return value.get<bool>();
  }
  // Absent when missing; any other kind than a string is refused.
  std::optional<std::string> optionalText(const char* key) const {
    if (!json.contains(key)) return std::nullopt;
    return text(key);
  }
  Body object(const char* key) const {
    const Json& value = member(key);
    if (!value.is_object()) badRequest();
    return Body{value};
  }
};

struct Registration {
  std::string id;
  std::string name;
  std::string platform;
  std::optional<std::string> region;

  static Registration of(const Body& device) {
    Registration r{device.text("id"), device.text("name"), device.text("platform"), device.optionalText("region")};
    if (r.id.empty()) badRequest();
    return r;
  }
};

// A required query item, alone of its name.
std::string queryItem(const Request& request, const char* name) {
  std::optional<std::string> value;
  for (const auto& [n, v] : request.query) {
    if (n != name) continue;
    if (value) badRequest();
    value = v;
  }
  if (!value) badRequest();
  return *value;
}

std::int64_t queryInteger(const Request& request, const char* name) {
  const auto value = integerText(queryItem(request, name));
  if (!value) badRequest();
  return *value;
}

// A listing's position, when its request gives one as it should; nothing refused.
std::optional<std::int64_t> listedAfter(const Request& request) {
  const auto items = std::count_if(request.query.begin(), request.query.end(),
                                   [](const auto& item) { return item.first == "after"; });
  if (items != 1) return std::nullopt;
  return integerText(std::find_if(request.query.begin(), request.query.end(), [](const auto& item) {
                       return item.first == "after";
                     })->second);
}

std::vector<std::string> segmentsOf(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    segments.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segments;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%41" is "A"; a "%" without two hexadecimal digits stays as it is.
std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() + 0 && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out.push_back(char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> queryItemsOf(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> items;
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view item = query.substr(0, amp);
    const auto eq = item.find('=');
    items.emplace_back(percentDecoded(item.substr(0, eq)),
                       eq == std::string_view::npos ? std::string() : percentDecoded(item.substr(eq + 1)));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return items;
}

std::optional<CalendarDate> dayText(const std::string& text) {
  try {
    return CalendarDate::parsing(text);
  } catch (const CoreError&) {
    return std::nullopt;
  }
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

}  // namespace

std::string isoText(Instant instant) {
  const std::int64_t s = wholeSeconds(instant);
  const CalendarDate day = dayOf(instant);
  const std::int64_t inDay = s - day.dayNumber() * secondsPerDay;
  return day.description() + "T" + twoDigits(inDay / 3600) + ":" + twoDigits(inDay / 60 % 60) + ":" +
         twoDigits(inDay % 60) + "Z";
}

std::string httpDate(Instant instant) {
  static const char* const days[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const CalendarDate day = dayOf(instant);
  const CivilDay civil = day.civil();
  const std::int64_t inDay = wholeSeconds(instant) - day.dayNumber() * secondsPerDay;
  const std::int64_t weekday = ((day.dayNumber() % 7) + 7) % 7;
  return std::string(days[weekday]) + ", " + twoDigits(civil.day) + " " + months[civil.month - 1] + " " +
         std::to_string(civil.year) + " " + twoDigits(inDay / 3600) + ":" + twoDigits(inDay / 60 % 60) + ":" +
         twoDigits(inDay % 60) + " GMT";
}

std::int64_t utcDayNumber(Instant instant) { return dayOf(instant).dayNumber(); }

Request requestOf(std::string method, std::string_view target, HttpHeaders headers, std::string body,
                  std::string remoteAddress) {
  Request request{std::move(method), {}, {}, std::move(headers), std::move(body), std::move(remoteAddress)};
  if (target.starts_with("/")) target.remove_prefix(1);
  const auto question = target.find('?');
  request.path = percentDecoded(target.substr(0, question));
  if (question != std::string_view::npos) request.query = queryItemsOf(target.substr(question + 1));
  return request;
}

Limits Limits::ofDescription(std::string_view text) {
  const Json document = Json::parse(text, nullptr, false);
  const auto fail = [](const std::string& why) -> std::int64_t { throw std::invalid_argument(why); };
  if (document.is_discarded() || !document.is_object()) fail("the service description is not JSON");
  const auto info = document.find("info");
  if (info == document.end() || !info->is_object() || !info->contains("x-limits")) fail("no info.x-limits");
  const Json& written = info->at("x-limits");
  const auto limit = [&](const char* name) -> std::int64_t {
    const auto found = written.find(name);
    if (found == written.end() || !found->is_number_integer()) return fail(std::string("no integer ") + name);
    return found->get<std::int64_t>();
  };
  return Limits{limit("clockSkewToleranceSeconds"), limit("codeTtlMinutes"),
                limit("passwordMinLength"),         limit("passwordMaxLength"),
                limit("accountDeletionDelayDays"),  limit("inactivityDeletionMonths"),
                limit("maxBatchBytes"),             limit("maxSnapshotBytes")};
}

// The last syncs this process wrote or read, of the last minute: a device's
// further journal requests within the minute need not read its record again.
struct Service::SyncStamps {
  std::mutex mutex;
  // Of each device ("email\ndevice"), its stamp as stored.
  std::map<std::string, std::string> known;
  // The stamps known are dropped once a minute old, looked for once a minute.
  std::string prunedAt;

  static std::string keyOf(const std::string& email, const std::string& deviceId) { return email + '\n' + deviceId; }

  // False while this process knows the device's stamp to be later than `staleBy`
  // (an ISO text to the second, a minute before now).
  bool due(const std::string& email, const std::string& deviceId, const std::string& staleBy) {
    std::lock_guard lock(mutex);
    if (staleBy.compare(0, 16, prunedAt, 0, 16) != 0) {
      prunedAt = staleBy;
      std::erase_if(known, [&](const auto& entry) { return entry.second <= staleBy; });
    }
    const auto found = known.find(keyOf(email, deviceId));
    return found == known.end() || found->second <= staleBy;
  }
  void remember(const std::string& email, const std::string& deviceId, const std::string& stamp) {
    std::lock_guard lock(mutex);
    known[keyOf(email, deviceId)] = stamp;
  }
  // After a change of the device's record by other means (a new sign-in, its
  // removal, its account's erasure).
  void forget(const std::string& email, const std::string& deviceId) {
    std::lock_guard lock(mutex);
    known.erase(keyOf(email, deviceId));
  }
  void forgetAll() {
    std::lock_guard lock(mutex);
    known.clear();
  }
};

// The Base64 text of batches this process sent lately, by account and number:
// each of an account's devices reads every batch, and a batch is encoded once
// for them all. A batch is known by its bytes as well: a text is given only for
// the very bytes it was made of, whatever became of the journal meanwhile (a
// new epoch numbered from 1 again, another process). Kept to a bound, the
// oldest going first.
struct Service::EncodedBatches {
  static constexpr std::size_t most = std::size_t(16) << 20;
  // The last batches of a listing whose texts are kept: those the account's
  // other devices read next. The earlier ones of a long listing (a device
  // catching up) are encoded for it alone.
  static constexpr std::size_t keptOfAListing = 64;
  struct Entry {
    std::string bytes;
    std::string text;
  };
  using Held = std::shared_ptr<const Entry>;

  // The texts held for `batches`, null where none is held for the batch's very bytes.
  std::vector<Held> held(const std::string& email, const std::vector<BatchRecord>& batches) {
    std::vector<Held> texts(batches.size());
    std::lock_guard lock(mutex);
    for (std::size_t i = 0; i < batches.size(); ++i) {
      const auto found = entries.find(Key{email, batches[i].seq});
      if (found != entries.end() && found->second->bytes == batches[i].data) texts[i] = found->second;
    }
    return texts;
  }
  void keep(const std::string& email, std::vector<std::pair<std::int64_t, Held>> made) {
    if (made.empty()) return;
    std::lock_guard lock(mutex);
    for (auto& [seq, entry] : made) put(Key{email, seq}, std::move(entry));
  }

 private:
  using Key = std::pair<std::string, std::int64_t>;
  static std::size_t sizeOf(const Entry& entry) { return entry.bytes.size() + entry.text.size() + 64; }
  void put(const Key& key, Held entry) {
    Held& place = entries[key];
    if (place) bytesHeld -= sizeOf(*place);
    bytesHeld += sizeOf(*entry);
    order.emplace_back(key, entry.get());
    place = std::move(entry);
    // Bound too the places of entries put again.
    while ((bytesHeld > most || order.size() > 2 * entries.size() + 64) && !order.empty()) {
      const auto found = entries.find(order.front().first);
      if (found != entries.end() && found->second.get() == order.front().second) {
        bytesHeld -= sizeOf(*found->second);
        entries.erase(found);
      }
      order.pop_front();
    }
  }
  std::mutex mutex;
  std::map<Key, Held> entries;
  // In the order they came, each with the entry it was given.
  std::deque<std::pair<Key, const Entry*>> order;
  std::size_t bytesHeld = 0;
};

// The rules of one request, inside or between transactions.
struct Service::Rules {
  Service& service;
  Instant now;

  const ServiceSettings& settings() const { return service.settings_; }

  // Runs `work` in one transaction. A refusal thrown by `work` keeps what it
  // wrote before (a code used up, an attempt counted) and goes on.
  template <typename Work>
  auto within(Work&& work) -> decltype(work(std::declval<Transaction&>())) {
    using Result = decltype(work(std::declval<Transaction&>()));
    std::optional<Refused> refused;
    std::optional<Result> result;
    service.storage_.transact([&](Transaction& tx) {
      refused.reset();
      result.reset();
      try {
        result.emplace(work(tx));
      } catch (const Refused& r) {
        refused = r;
      }
    });
    if (refused) throw *refused;
    return std::move(*result);
  }

  // Reading requests ------------------------------------------------------------

  // A request that only reads runs in a reading transaction, alongside others.
  // The stamps it would write (its session's and account's last use, its
  // device's last sync) are noted, and written after it in a transaction of
  // their own; one that would erase an account starts over as a writing one.
  struct Stamps {
    std::optional<std::string> sessionUsed;
    std::optional<std::string> accountSeen;
    std::optional<std::string> deviceSynced;
    std::string email;
  };
  struct NeedsWriting {};
  Stamps* reading = nullptr;

  template <typename Work>
  auto readingWithin(Work&& work) -> decltype(work(std::declval<Transaction&>())) {
    using Result = decltype(work(std::declval<Transaction&>()));
    std::optional<Refused> refused;
    std::optional<Result> result;
    Stamps stamps;
    try {
      service.storage_.read([&](Transaction& tx) {
        refused.reset();
        result.reset();
        stamps = Stamps{};
        reading = &stamps;
        try {
          result.emplace(work(tx));
        } catch (const Refused& r) {
          refused = r;
        }
        reading = nullptr;
      });
    } catch (const NeedsWriting&) {
      reading = nullptr;
      return within(work);
    } catch (...) {
      reading = nullptr;
      throw;
    }
    if (stamps.sessionUsed || stamps.accountSeen || stamps.deviceSynced) {
      within([&](Transaction& tx) {
        const double at = now.secondsSince1970;
        if (stamps.sessionUsed) tx.touchSession(*stamps.sessionUsed, at);
        if (stamps.accountSeen) tx.touchAccount(*stamps.accountSeen, at);
        if (stamps.deviceSynced) noteSync(tx, stamps.email, *stamps.deviceSynced);
        return 0;
      });
    }
    if (refused) throw *refused;
    return std::move(*result);
  }

  // A device's last sync, kept to within a minute: written only when the stored
  // one is a minute old or more, or there is none. Most journal requests then
  // write nothing, and, once this process knows a recent stamp, read nothing for it.
  std::string syncStaleBy() const { return isoText(Instant::fromSeconds(now.secondsSince1970 - 60)); }
  bool syncDue(Transaction& tx, const std::string& email, const std::string& deviceId) {
    const std::string staleBy = syncStaleBy();
    if (!service.syncStamps_->due(email, deviceId, staleBy)) return false;
    const auto device = tx.device(email, deviceId);
    if (!device) return false;
    if (device->lastSyncAt && *device->lastSyncAt > staleBy) {
      service.syncStamps_->remember(email, deviceId, *device->lastSyncAt);
      return false;
    }
    return true;
  }
  void noteSync(Transaction& tx, const std::string& email, const std::string& deviceId) {
    auto device = tx.device(email, deviceId);
    if (!device) return;
    if (!device->lastSyncAt || *device->lastSyncAt <= syncStaleBy()) {
      device->lastSyncAt = isoText(now);
      tx.putDevice(email, *device);
    }
    service.syncStamps_->remember(email, deviceId, *device->lastSyncAt);
  }

  // Attempts ------------------------------------------------------------------

  // Refuses when the key's failures within the window reached `most`.
  void checkAttempts(Transaction& tx, const std::string& key, std::int64_t most) {
    const auto recorded = tx.attempts(key);
    if (!recorded) return;
    const double elapsed = now.secondsSince1970 - recorded->windowStart;
    const double window = double(settings().attemptWindowSeconds);
    if (elapsed >= window || recorded->count < most) return;
    refuse(429, "rate_limited", std::max<std::int64_t>(1, std::int64_t(std::ceil(window - elapsed))));
  }

  void countAttempt(Transaction& tx, const std::string& key) {
    auto recorded = tx.attempts(key);
    const double window = double(settings().attemptWindowSeconds);
    if (!recorded || now.secondsSince1970 - recorded->windowStart >= window) {
      recorded = AttemptRecord{now.secondsSince1970, 0};
    }
    ++recorded->count;
    tx.putAttempts(key, *recorded);
  }

  static std::string accountKey(const std::string& email) { return "account:" + lowered(email); }
  static std::string addressKey(const Request& request) { return "address:" + request.remoteAddress; }

  void checkCaller(Transaction& tx, const Request& request, const std::optional<std::string>& email) {
    if (email) checkAttempts(tx, accountKey(*email), settings().failuresPerAccount);
    if (!request.remoteAddress.empty()) checkAttempts(tx, addressKey(request), settings().failuresPerAddress);
  }

  void countFailure(Transaction& tx, const Request& request, const std::optional<std::string>& email) {
    if (email) countAttempt(tx, accountKey(*email));
    if (!request.remoteAddress.empty()) countAttempt(tx, addressKey(request));
  }

  // Accounts and sessions -----------------------------------------------------

  static Json accountJson(const AccountRecord& account) {
    Json json = {{"email", account.email}, {"lang", account.lang}};
    if (account.deletionScheduledAt) json["deletionScheduledAt"] = *account.deletionScheduledAt;
    return json;
  }

  // Expiry ---------------------------------------------------------------------

  // Activity is written at most once per step, so a stamp lags the last request
  // by less than a step; idleness is judged a step late, never early.
  static constexpr double activityStep = 3600;

  // Before this moment, an account or a session has been idle too long: the
  // inactivity period in calendar months (UTC), then one activity step.
  double idleBefore() const {
    const std::int64_t s = wholeSeconds(now);
    const CalendarDate today = dayOf(now);
    const CalendarDate then = today.addingMonths(-settings().limits.inactivityDeletionMonths);
    return double(then.dayNumber() * secondsPerDay + (s - today.dayNumber() * secondsPerDay)) - activityStep;
  }

  bool due(const AccountRecord& account) const {
    if (account.deletionScheduledAt && *account.deletionScheduledAt <= isoText(now)) return true;
    return account.lastSeenAt && *account.lastSeenAt < idleBefore();
  }

  // The account, unless its time has come (a scheduled deletion, or no request
  // for the inactivity period): then it is erased here, whoever gets there first.
  std::optional<AccountRecord> liveAccount(Transaction& tx, const std::string& email) {
    auto account = tx.account(email);
    if (!account || !due(*account)) return account;
    if (reading) throw NeedsWriting{};
    const std::int64_t epoch = tx.journalCounters(email).epoch;
    if (epoch > tx.highestErasedEpoch()) tx.putHighestErasedEpoch(epoch);
    tx.eraseAccount(email);
    tx.eraseAttempts(accountKey(email));
    service.syncStamps_->forgetAll();
    return std::nullopt;
  }

  // A new account's journal starts above every epoch an erased account reached.
  // A device that still remembers the journal of an erased account of the same
  // address then meets another epoch, and reads the new journal from its start
  // rather than after the position it had reached in the old one.
  static void putNewAccount(Transaction& tx, const AccountRecord& account) {
    tx.putAccount(account);
    tx.putJournalCounters(account.email, JournalCounters{tx.highestErasedEpoch() + 1, 0});
  }

  Json sessionFor(Transaction& tx, const AccountRecord& account, const Registration& registration) {
    auto device = tx.device(account.email, registration.id);
    if (!device || device->removed) {
      device = DeviceRecord{registration.id, {}, {}, {}, isoText(now), std::nullopt, false};
    }
    device->name = registration.name;
    device->platform = registration.platform;
    device->region = registration.region;
    tx.putDevice(account.email, *device);
    service.syncStamps_->forget(account.email, registration.id);
    const std::string token = Credentials::randomHex(32);
    tx.putSession(Credentials::secretHash("token", token),
                  SessionRecord{account.email, registration.id, false, now.secondsSince1970});
    tx.touchAccount(account.email, now.secondsSince1970);
    Json deviceJson = {{"id", registration.id}, {"name", registration.name}, {"platform", registration.platform}};
    if (registration.region) deviceJson["region"] = *registration.region;
    return Json{{"token", token}, {"account", accountJson(account)}, {"device", deviceJson}};
  }

  struct Caller {
    AccountRecord account;
    std::string deviceId;
  };

  Caller authenticate(Transaction& tx, const Request& request) {
    const auto header = HttpHeader::value(request.headers, "Authorization");
    if (!header || !header->starts_with("Bearer ")) refuse(401, "unauthenticated");
    const std::string tokenHash = Credentials::secretHash("token", header->substr(7));
    const auto session = tx.session(tokenHash);
    if (!session) refuse(401, "unauthenticated");
    if (session->lastUsedAt && *session->lastUsedAt < idleBefore()) refuse(401, "unauthenticated");
    if (session->revoked) refuse(403, "device_removed");
    const auto account = liveAccount(tx, session->email);
    if (!account) refuse(401, "unauthenticated");
    const double at = now.secondsSince1970;
    if (!session->lastUsedAt || at - *session->lastUsedAt >= activityStep) {
      if (reading) {
        reading->sessionUsed = tokenHash;
      } else {
        tx.touchSession(tokenHash, at);
      }
    }
    if (!account->lastSeenAt || at - *account->lastSeenAt >= activityStep) {
      if (reading) {
        reading->accountSeen = account->email;
      } else {
        tx.touchAccount(account->email, at);
      }
    }
    return Caller{*account, session->deviceId};
  }

  void removeDevice(Transaction& tx, const std::string& email, const std::string& deviceId) {
    auto device = tx.device(email, deviceId);
    if (!device || device->removed) refuse(404, "device_not_found");
    device->removed = true;
    tx.putDevice(email, *device);
    service.syncStamps_->forget(email, deviceId);
    tx.revokeSessions(email, deviceId);
  }

  // Routes --------------------------------------------------------------------

  HttpResponse route(const Request& request) {
    const std::string& m = request.method;
    if ((m == "GET" || m == "DELETE") && !request.body.empty()) badRequest();
    if (m == "POST" && request.path == "auth/login") return login(request);
    if (m == "POST" && request.path == "auth/link") return link(request);
    if (m == "POST" && request.path == "signup/code") return signupCode(request);
    if (m == "POST" && request.path == "signup/verify") return signupVerify(request);
    if (m == "POST" && request.path == "signup/password") return signupPassword(request);
    if (m == "POST" && request.path == "presence") return presenceReport(request);
    if (m == "POST" && request.path == "account/delete") return deleteAccount(request);
    // What a GET answers it reads alone: it runs alongside the others.
    const auto work = [&](Transaction& tx) { return authorized(tx, request); };
    Answer answer = m == "GET" ? readingWithin(work) : within(work);
    if (HttpResponse* made = std::get_if<HttpResponse>(&answer)) return std::move(*made);
    return std::get<Rendering>(answer)();
  }

  // What an authorized request gives: its answer, or, where writing the answer
  // takes a while (a journal listing of many batches), what was read for it, to be
  // written once the transaction has ended, so that it holds up no other request.
  using Rendering = std::function<HttpResponse()>;
  using Answer = std::variant<HttpResponse, Rendering>;

  Answer authorized(Transaction& tx, const Request& request) {
    const std::string& m = request.method;
    const std::vector<std::string> path = segmentsOf(request.path);
    const auto is = [&](const char* method, std::initializer_list<const char*> segments) {
      if (m != method || path.size() != segments.size()) return false;
      std::size_t i = 0;
      for (const char* s : segments) {
        if (s[0] != '*' && path[i] != s) return false;
        ++i;
      }
      return true;
    };
    // What the two most frequent reads read after the session comes with it: for
    // a listing its device (its last sync) and its batches, for the account nothing.
    if (reading && path.size() == 1 && (path[0] == "journal" || path[0] == "account")) {
      Transaction::ReadAhead ahead;
      if (path[0] == "journal") {
        ahead.device = true;
        ahead.listingAfter = listedAfter(request);
      }
      tx.readAhead(ahead);
    }
    Caller caller = authenticate(tx, request);
    if (path[0] == "journal") {
      if (!reading) {
        if (service.syncStamps_->due(caller.account.email, caller.deviceId, syncStaleBy())) {
          noteSync(tx, caller.account.email, caller.deviceId);
        }
      } else if (syncDue(tx, caller.account.email, caller.deviceId)) {
        reading->deviceSynced = caller.deviceId;
        reading->email = caller.account.email;
      }
    }
    if (is("GET", {"account"})) return jsonAnswer(200, accountJson(caller.account));
    if (is("GET", {"devices"})) return deviceList(tx, caller);
    if (is("DELETE", {"devices", "*"})) {
      removeDevice(tx, caller.account.email, path[1]);
      return emptyAnswer();
    }
    if (is("GET", {"journal"})) return journalListing(tx, caller, request);
    if (is("POST", {"journal"})) return journalAppend(tx, caller, request);
    if (is("GET", {"journal", "snapshot"})) return snapshotRead(tx, caller);
    if (is("PUT", {"journal", "snapshot"})) return snapshotWrite(tx, caller, request);
    if (is("GET", {"journal", "days", "*"})) return journalDay(tx, caller, path[2]);
    if (is("GET", {"files"})) return fileList(tx, caller);
    if (path[0] == "files" && path.size() >= 2) {
      const std::string name = request.path.substr(6);
      if (m == "GET") return fileRead(tx, caller, name);
      if (m == "PUT") return fileWrite(tx, caller, name, request);
      if (m == "DELETE") return fileDelete(tx, caller, name, request);
    }
    if (is("GET", {"versions"})) return versionList(tx, caller, request);
    if (is("GET", {"versions", "*", "*"})) return versionRead(tx, caller, path[1], path[2]);
    if (is("GET", {"shares"})) return shareList(tx, caller);
    if (is("POST", {"shares"})) return shareCreate(tx, caller, request);
    if (is("GET", {"shares", "news"})) return shareNews(tx, caller, request);
    if (is("PUT", {"shares", "cards", "*"})) return cardWrite(tx, caller, path[2], request);
    if (is("DELETE", {"shares", "*"})) return shareDelete(tx, caller, path[1], request);
    refuse(404, "not_found");
  }

  HttpResponse login(const Request& request) {
    const Body body = Body::of(request);
    const std::string email = body.text("email");
    const std::string password = body.text("password");
    const Registration device = Registration::of(body.object("device"));
    // The hash is checked between transactions: it takes a while and much memory.
    const auto account = within([&](Transaction& tx) {
      checkCaller(tx, request, email);
      return liveAccount(tx, email);
    });
    const bool matches = Credentials::passwordMatches(account ? account->passwordHash : dummyHash(), password);
    return within([&](Transaction& tx) {
      if (!account || !matches) {
        countFailure(tx, request, email);
        refuse(401, "credentials_invalid");
      }
      tx.eraseAttempts(accountKey(email));
      const auto current = liveAccount(tx, email);
      if (!current) refuse(401, "credentials_invalid");
      return jsonAnswer(200, sessionFor(tx, *current, device));
    });
  }

  // A hash to check a password against when there is no account, so that an
  // unknown address takes as long as a wrong password.
  const std::string& dummyHash() {
    static const std::string hash = Credentials::hashedPassword(Credentials::randomHex(16), settings().passwordCost);
    return hash;
  }

  HttpResponse link(const Request& request) {
    const Body body = Body::of(request);
    const std::string code = body.text("code");
    const Registration device = Registration::of(body.object("device"));
    return within([&](Transaction& tx) {
      checkCaller(tx, request, std::nullopt);
      const std::string hash = Credentials::secretHash("signin", code);
      const auto made = tx.linkCode(hash);
      if (!made) {
        countFailure(tx, request, std::nullopt);
        refuse(422, "code_invalid");
      }
      tx.eraseLinkCode(hash);
      if (now.secondsSince1970 - made->madeAt > double(settings().limits.codeTtlMinutes * 60)) {
        refuse(410, "code_expired");
      }
      const auto account = liveAccount(tx, made->email);
      if (!account) refuse(422, "code_invalid");
      return jsonAnswer(200, sessionFor(tx, *account, device));
    });
  }

  HttpResponse signupCode(const Request& request) {
    const Body body = Body::of(request);
    const std::string email = body.text("email");
    const std::string lang = body.text("lang");
    if (email.empty() || email.size() > 254 || email.find('@') == std::string::npos ||
        email.find_first_of("\r\n") != std::string::npos) {
      badRequest();
    }
    const std::string code = Credentials::randomDigits(6);
    within([&](Transaction& tx) {
      if (const auto pending = tx.signupCode(email)) {
        const double since = now.secondsSince1970 - pending->sentAt;
        if (since < 60) refuse(429, "rate_limited", std::int64_t(std::ceil(60 - since)));
      }
      if (!request.remoteAddress.empty()) {
        const std::string key = "signup-code:" + request.remoteAddress;
        auto sent = tx.attempts(key);
        if (sent && now.secondsSince1970 - sent->windowStart < 3600 &&
            sent->count >= settings().signupCodesPerAddressPerHour) {
          refuse(429, "rate_limited",
                 std::max<std::int64_t>(1, std::int64_t(std::ceil(3600 - (now.secondsSince1970 - sent->windowStart)))));
        }
        if (!sent || now.secondsSince1970 - sent->windowStart >= 3600) sent = AttemptRecord{now.secondsSince1970, 0};
        ++sent->count;
        tx.putAttempts(key, *sent);
      }
      tx.putSignupCode(email, SignupCodeRecord{Credentials::secretHash("signup", email + '\0' + code), lang,
                                               now.secondsSince1970, 0});
      return 0;
    });
    // Sent once the code is kept: a code that reaches a person always works.
    service.codes_(CodeMessage{CodeMessage::Kind::signup, email, code, lang});
    return emptyAnswer();
  }

  HttpResponse signupVerify(const Request& request) {
    const Body body = Body::of(request);
    const std::string email = body.text("email");
    const std::string code = body.text("code");
    return within([&](Transaction& tx) {
      if (liveAccount(tx, email)) return jsonAnswer(200, Json{{"account", true}});
      checkCaller(tx, request, std::nullopt);
      auto sent = tx.signupCode(email);
      if (!sent) refuse(422, "code_invalid");
      if (sent->wrongAttempts >= 5) refuse(429, "code_attempts_exceeded");
      if (now.secondsSince1970 - sent->sentAt > double(settings().limits.codeTtlMinutes * 60)) {
        refuse(410, "code_expired");
      }
      if (!Credentials::sameSecret(Credentials::secretHash("signup", email + '\0' + code), sent->codeHash)) {
        ++sent->wrongAttempts;
        tx.putSignupCode(email, *sent);
        countFailure(tx, request, std::nullopt);
        if (sent->wrongAttempts >= 5) refuse(429, "code_attempts_exceeded");
        refuse(422, "code_invalid");
      }
      const std::string reference = Credentials::randomHex(24);
      tx.putSignupReference(Credentials::secretHash("reference", reference), SignupReferenceRecord{email, sent->lang});
      tx.eraseSignupCode(email);
      return jsonAnswer(200, Json{{"account", false}, {"signup", reference}});
    });
  }

  HttpResponse signupPassword(const Request& request) {
    const Body body = Body::of(request);
    const std::string reference = body.text("signup");
    const std::string password = body.text("password");
    const Registration device = Registration::of(body.object("device"));
    body.flag("marketingConsent");
    const std::string referenceHash = Credentials::secretHash("reference", reference);
    const auto found = within([&](Transaction& tx) { return tx.signupReference(referenceHash); });
    if (!found) refuse(422, "signup_invalid");
    const std::int64_t length = std::int64_t(characterCount(password));
    if (length < settings().limits.passwordMinLength || length > settings().limits.passwordMaxLength) {
      refuse(422, "password_invalid");
    }
    const std::string hash = Credentials::hashedPassword(password, settings().passwordCost);
    return within([&](Transaction& tx) {
      const auto current = tx.signupReference(referenceHash);
      if (!current) refuse(422, "signup_invalid");
      if (liveAccount(tx, current->email)) refuse(409, "account_exists");
      tx.eraseSignupReference(referenceHash);
      const AccountRecord account{current->email, hash, current->lang, std::nullopt, now.secondsSince1970};
      putNewAccount(tx, account);
      return jsonAnswer(200, sessionFor(tx, account, device));
    });
  }

  HttpResponse presenceReport(const Request& request) {
    if (HttpHeader::value(request.headers, "Authorization")) badRequest();
    const Body body = Body::of(request);
    body.text("counter");
    body.text("platform");
    body.text("version");
    body.flag("fresh");
    return within([&](Transaction& tx) {
      tx.addPresence(request.body);
      return emptyAnswer();
    });
  }

  HttpResponse deleteAccount(const Request& request) {
    const Caller caller = within([&](Transaction& tx) {
      Caller c = authenticate(tx, request);
      checkCaller(tx, request, c.account.email);
      return c;
    });
    const Body body = Body::of(request);
    const bool matches = Credentials::passwordMatches(caller.account.passwordHash, body.text("password"));
    return within([&](Transaction& tx) {
      if (!matches) {
        countFailure(tx, request, caller.account.email);
        refuse(401, "credentials_invalid");
      }
      auto account = liveAccount(tx, caller.account.email);
      if (!account) refuse(401, "unauthenticated");
      const std::string effectiveAt =
          isoText(now.adding(double(settings().limits.accountDeletionDelayDays * secondsPerDay)));
      account->deletionScheduledAt = effectiveAt;
      tx.putAccount(*account);
      return jsonAnswer(200, Json{{"status", "scheduled"}, {"effectiveAt", effectiveAt}});
    });
  }

  HttpResponse deviceList(Transaction& tx, const Caller& caller) {
    Json list = Json::array();
    for (const DeviceRecord& device : tx.devices(caller.account.email)) {
      if (device.removed) continue;
      Json entry = {{"id", device.id},
                    {"name", device.name},
                    {"platform", device.platform},
                    {"createdAt", device.createdAt},
                    {"current", device.id == caller.deviceId}};
      if (device.lastSyncAt) entry["lastSyncAt"] = *device.lastSyncAt;
      list.push_back(std::move(entry));
    }
    return jsonAnswer(200, Json{{"devices", list}});
  }

  // The journal ---------------------------------------------------------------

  // {"batches": [{seq, deviceId, data}...], and the members of `others`}: the
  // batches that are not void, their bytes in Base64. Written by hand: Base64
  // needs no escaping, and a listing may carry many batches.
  HttpResponse batchesAnswer(const std::string& email, const std::vector<BatchRecord>& batches,
                             const std::set<std::int64_t>& voids, const Json& others) {
    EncodedBatches& encoded = *service.encodedBatches_;
    const std::vector<EncodedBatches::Held> texts = encoded.held(email, batches);
    std::vector<std::pair<std::int64_t, EncodedBatches::Held>> made;
    std::size_t size = 64;
    for (const BatchRecord& batch : batches) size += batch.data.size() / 3 * 4 + batch.deviceId.size() + 64;
    std::string body;
    body.reserve(size);
    body += "{\"batches\":[";
    bool first = true;
    for (std::size_t i = 0; i < batches.size(); ++i) {
      const BatchRecord& batch = batches[i];
      if (voids.contains(batch.seq)) continue;
      body += first ? "{\"seq\":" : ",{\"seq\":";
      first = false;
      body += std::to_string(batch.seq);
      body += ",\"deviceId\":";
      body += Json(batch.deviceId).dump();
      body += ",\"data\":\"";
      if (texts[i]) {
        body += texts[i]->text;
      } else if (i + EncodedBatches::keptOfAListing >= batches.size()) {
        made.emplace_back(batch.seq,
                          std::make_shared<const EncodedBatches::Entry>(batch.data, Base64::encoded(batch.data)));
        body += made.back().second->text;
      } else {
        body += Base64::encoded(batch.data);
      }
      body += "\"}";
    }
    encoded.keep(email, std::move(made));
    body += ']';
    const std::string rest = others.dump();
    if (rest.size() > 2) {
      body += ',';
      body.append(rest, 1);
    } else {
      body += '}';
    }
    return HttpResponse{200, {{"Content-Type", "application/json"}}, std::move(body), false};
  }

  Answer journalListing(Transaction& tx, const Caller& caller, const Request& request) {
    const std::string& email = caller.account.email;
    const std::int64_t after = queryInteger(request, "after");
    JournalListing listing = tx.journalListing(email, after);
    const JournalState& state = listing.state;
    const JournalCounters& counters = state.counters;
    std::set<std::int64_t> voids = std::move(listing.voids);
    std::vector<BatchRecord> batches = std::move(listing.batches);
    std::vector<std::int64_t> voided;
    for (std::int64_t n : voids) {
      if (n > counters.trimmedThrough) voided.push_back(n);
    }
    Json others = {{"head", state.head},
                   {"epoch", counters.epoch},
                   {"trimmedThrough", counters.trimmedThrough},
                   {"snapshotSeq", state.snapshotSeq},
                   {"void", voided},
                   {"bytesSinceSnapshot", state.bytesSinceSnapshot},
                   {"snapshotBytes", state.snapshotBytes}};
    return Rendering([this, email, batches = std::move(batches), voids = std::move(voids),
                      others = std::move(others)] { return batchesAnswer(email, batches, voids, others); });
  }

  // The raw body of a journal write, its type and digest checked.
  static const std::string& checkedBytes(const Request& request) {
    if (HttpHeader::value(request.headers, "Content-Type") != "application/octet-stream") badRequest();
    const auto digest = HttpHeader::value(request.headers, "Content-Digest");
    if (!digest) badRequest();
    if (*digest != contentDigest(request.body)) refuse(400, "digest_mismatch");
    return request.body;
  }

  HttpResponse journalAppend(Transaction& tx, const Caller& caller, const Request& request) {
    const std::string& data = checkedBytes(request);
    if (std::int64_t(data.size()) > settings().limits.maxBatchBytes) refuse(413, "batch_too_large");
    const std::int64_t seq = appendRaw(tx, caller.account.email, caller.deviceId, data);
    return jsonAnswer(200, Json{{"seq", seq}});
  }

  // The transaction's last statement: nothing follows it.
  std::int64_t appendRaw(Transaction& tx, const std::string& email, const std::string& deviceId,
                         const std::string& data) {
    return tx.appendBatchAtEnd(email, deviceId, data, dayOf(now).dayNumber());
  }

  HttpResponse snapshotRead(Transaction& tx, const Caller& caller) {
    const auto stored = tx.lastSnapshot(caller.account.email, std::nullopt);
    if (!stored) return emptyAnswer();
    return HttpResponse{200,
                        {{"Content-Type", "application/octet-stream"},
                         {"Journal-Seq", std::to_string(stored->seq)},
                         {"Journal-Epoch", std::to_string(stored->epoch)}},
                        stored->data,
                        false};
  }

  HttpResponse snapshotWrite(Transaction& tx, const Caller& caller, const Request& request) {
    const std::string& email = caller.account.email;
    const std::int64_t seq = queryInteger(request, "seq");
    const std::int64_t epoch = queryInteger(request, "epoch");
    std::set<std::int64_t> skipped;
    if (std::any_of(request.query.begin(), request.query.end(), [](const auto& q) { return q.first == "skipped"; })) {
      const std::string list = queryItem(request, "skipped");
      std::size_t start = 0;
      while (true) {
        const std::size_t comma = list.find(',', start);
        const auto n = integerText(std::string_view(list).substr(start, comma == std::string::npos ? list.npos
                                                                                                    : comma - start));
        if (!n) badRequest();
        skipped.insert(*n);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    const std::string& data = checkedBytes(request);
    JournalCounters counters = tx.journalCounters(email);
    const auto stored = tx.lastSnapshot(email, std::nullopt);
    const std::int64_t storedSeq = stored ? stored->seq : 0;
    if (epoch != counters.epoch || seq <= storedSeq || seq > tx.journalHead(email)) refuse(409, "snapshot_stale");
    if (std::int64_t(data.size()) > settings().limits.maxSnapshotBytes) refuse(413, "snapshot_too_large");
    tx.putSnapshot(email, SnapshotRecord{seq, epoch, skipped, data, dayOf(now).dayNumber()});
    counters.trimmedThrough = std::max(counters.trimmedThrough, seq);
    tx.putJournalCounters(email, counters);
    return emptyAnswer();
  }

  Answer journalDay(Transaction& tx, const Caller& caller, const std::string& text) {
    const auto day = dayText(text);
    if (!day) badRequest();
    const std::string& email = caller.account.email;
    const std::int64_t lastSeq = tx.lastSeqOnOrBefore(email, day->dayNumber());
    std::optional<SnapshotRecord> snapshot = tx.lastSnapshot(email, day->dayNumber());
    std::set<std::int64_t> voids = tx.voidNumbers(email);
    std::vector<BatchRecord> batches = tx.batches(email, snapshot ? snapshot->seq : 0, lastSeq);
    return Rendering([this, email, lastSeq, snapshot = std::move(snapshot), batches = std::move(batches),
                      voids = std::move(voids)] {
      Json others = {{"lastSeq", lastSeq}};
      if (snapshot) {
        others["snapshot"] =
            Json{{"seq", snapshot->seq}, {"epoch", snapshot->epoch}, {"data", Base64::encoded(snapshot->data)}};
      }
      return batchesAnswer(email, batches, voids, others);
    });
  }

  // Files ---------------------------------------------------------------------

  static Json fileJson(Transaction& tx, const std::string& email, const FileEntry& file) {
    const auto writer = tx.device(email, file.deviceId);
    return Json{{"name", file.name},
                {"deviceId", file.deviceId},
                {"size", file.size},
                {"etag", file.etag},
                {"updatedAt", file.updatedAt},
                {"deviceRemoved", !writer || writer->removed}};
  }

  static FileEntry entryOf(const FileRecord& file) {
    return FileEntry{file.name, std::int64_t(file.data.size()), file.etag, file.deviceId, file.updatedAt};
  }

  HttpResponse fileList(Transaction& tx, const Caller& caller) {
    Json files = Json::array();
    for (const FileEntry& file : tx.files(caller.account.email)) {
      files.push_back(fileJson(tx, caller.account.email, file));
    }
    return jsonAnswer(200, Json{{"files", files}});
  }

  HttpResponse fileRead(Transaction& tx, const Caller& caller, const std::string& name) {
    const auto found = tx.file(caller.account.email, name);
    if (!found) refuse(404, "file_not_found");
    return HttpResponse{200, {{"Content-Type", "application/octet-stream"}, {"ETag", found->etag}}, found->data,
                        false};
  }

  HttpResponse fileWrite(Transaction& tx, const Caller& caller, const std::string& name, const Request& request) {
    if (HttpHeader::value(request.headers, "Content-Type") != "application/octet-stream") badRequest();
    const auto ifMatch = HttpHeader::value(request.headers, "If-Match");
    const auto ifNoneMatch = HttpHeader::value(request.headers, "If-None-Match");
    if (ifMatch.has_value() == ifNoneMatch.has_value() || (ifNoneMatch && *ifNoneMatch != "*")) badRequest();
    const std::string& email = caller.account.email;
    const auto current = tx.file(email, name);
    if (ifMatch && (!current || current->etag != *ifMatch)) refuse(412, "etag_mismatch");
    if (ifNoneMatch && current) refuse(412, "etag_mismatch");
    const FileRecord written{name, request.body, "\"" + Credentials::randomHex(12) + "\"", caller.deviceId,
                             isoText(now)};
    tx.putFile(email, written);
    if (name.starts_with("devices/") && name.ends_with(".bin") && name.size() > 12) {
      tx.putKeptFile(email, name.substr(8, name.size() - 12), dayOf(now).dayNumber(), written);
    }
    return jsonAnswer(200, fileJson(tx, email, entryOf(written)));
  }

  HttpResponse fileDelete(Transaction& tx, const Caller& caller, const std::string& name, const Request& request) {
    const auto ifMatch = HttpHeader::value(request.headers, "If-Match");
    if (!ifMatch) badRequest();
    const auto current = tx.file(caller.account.email, name);
    if (!current) refuse(404, "file_not_found");
    if (current->etag != *ifMatch) refuse(412, "etag_mismatch");
    tx.eraseFile(caller.account.email, name);
    return emptyAnswer();
  }

  HttpResponse versionList(Transaction& tx, const Caller& caller, const Request& request) {
    const auto day = dayText(queryItem(request, "date"));
    if (!day) badRequest();
    Json entries = Json::array();
    for (const auto& [device, copy] : tx.keptFiles(caller.account.email, day->dayNumber())) {
      const auto current = tx.file(caller.account.email, "devices/" + device + ".bin");
      const bool isCurrent = current && current->etag == copy.etag;
      entries.push_back(Json{{"deviceId", device},
                             {"source", isCurrent ? "file" : "archive"},
                             {"day", day->description()},
                             {"size", copy.size}});
    }
    return jsonAnswer(200, Json{{"files", entries}});
  }

  HttpResponse versionRead(Transaction& tx, const Caller& caller, const std::string& device, const std::string& file) {
    if (!file.ends_with(".bin")) refuse(404, "file_not_found");
    const auto day = dayText(file.substr(0, file.size() - 4));
    if (!day) refuse(404, "file_not_found");
    const auto copy = tx.keptFile(caller.account.email, device, day->dayNumber());
    if (!copy) refuse(404, "file_not_found");
    return HttpResponse{200, {{"Content-Type", "application/octet-stream"}}, copy->data, false};
  }

  // Shares --------------------------------------------------------------------

  static Json shareJson(const ShareRecord& share) {
    return Json{{"id", share.id},
                {"thingId", share.thingId},
                {"recipient", share.recipient},
                {"url", share.url},
                {"createdAt", share.createdAt}};
  }

  HttpResponse shareList(Transaction& tx, const Caller& caller) {
    Json shares = Json::array();
    for (const ShareRecord& share : tx.shares(caller.account.email)) shares.push_back(shareJson(share));
    return jsonAnswer(200, Json{{"shares", shares}});
  }

  HttpResponse shareCreate(Transaction& tx, const Caller& caller, const Request& request) {
    const Body body = Body::of(request);
    const std::string id = "share-" + Credentials::randomHex(12);
    const ShareRecord share{id, caller.account.email, body.text("thingId"), body.text("recipient"),
                            settings().shareLinkBase + "/" + id, isoText(now)};
    tx.putShare(share);
    return jsonAnswer(201, shareJson(share));
  }

  HttpResponse shareDelete(Transaction& tx, const Caller& caller, const std::string& id, const Request& request) {
    const std::int64_t after = queryInteger(request, "after");
    const auto share = tx.share(id);
    if (!share || share->email != caller.account.email) refuse(404, "share_not_found");
    for (const NewsRecord& news : tx.news(caller.account.email, after)) {
      if (news.shareId == id) refuse(409, "share_has_news");
    }
    tx.eraseShare(id);
    return emptyAnswer();
  }

  HttpResponse cardWrite(Transaction& tx, const Caller& caller, const std::string& thingId, const Request& request) {
    const Body body = Body::of(request);
    if (body.text("format") != "sorrelby.share-card" || body.text("thingId") != thingId) badRequest();
    const auto shares = tx.shares(caller.account.email);
    if (std::none_of(shares.begin(), shares.end(), [&](const ShareRecord& s) { return s.thingId == thingId; })) {
      refuse(404, "share_not_found");
    }
    tx.putCard(caller.account.email, thingId, request.body);
    return jsonAnswer(200, Json{{"stored", true}, {"writtenAt", isoText(now)}});
  }

  HttpResponse shareNews(Transaction& tx, const Caller& caller, const Request& request) {
    const std::int64_t after = queryInteger(request, "after");
    Json completions = Json::array();
    for (const NewsRecord& news : tx.news(caller.account.email, after)) {
      completions.push_back(Json::parse(news.completion, nullptr, false));
    }
    return jsonAnswer(200, Json{{"completions", completions}, {"last", tx.lastNewsPosition(caller.account.email)}});
  }
};

Service::Service(Storage& storage, ServiceSettings settings, Clock clock, CodeSink codes)
    : storage_(storage),
      settings_(std::move(settings)),
      clock_(std::move(clock)),
      codes_(std::move(codes)),
      syncStamps_(std::make_unique<SyncStamps>()),
      encodedBatches_(std::make_unique<EncodedBatches>()) {
  Credentials::initialise();
}

Service::~Service() = default;

HttpResponse Service::handle(const Request& request) {
  Rules rules{*this, clock_()};
  try {
    return rules.route(request);
  } catch (const Refused& refused) {
    return refusalAnswer(refused);
  }
}

namespace {
[[noreturn]] void noSuch(const std::string& what) { throw std::invalid_argument(what); }
}  // namespace

Service::SweepReport Service::sweep() {
  Rules rules{*this, clock_()};
  SweepReport report;
  std::vector<std::string> candidates;
  storage_.transact([&](Transaction& tx) {
    // Records kept before activity was recorded start their idle time now.
    tx.stampUnseen(rules.now.secondsSince1970);
    report.sessionsEnded = tx.eraseSessionsUnusedBefore(rules.idleBefore());
    candidates = tx.accountsDue(isoText(rules.now), rules.idleBefore());
  });
  // One transaction per account: a request may have touched it meanwhile, and
  // one that fails leaves the others to go on.
  for (const std::string& email : candidates) {
    try {
      bool erased = false;
      storage_.transact([&](Transaction& tx) {
        erased = tx.account(email) && !rules.liveAccount(tx, email);
      });
      if (erased) ++report.accountsDeleted;
    } catch (const std::exception& e) {
      report.failures.push_back(e.what());
    }
  }
  return report;
}

void Service::addAccount(const std::string& email, const std::string& password, const std::string& lang) {
  const std::string hash = Credentials::hashedPassword(password, settings_.passwordCost);
  const double now = clock_().secondsSince1970;
  storage_.transact([&](Transaction& tx) {
    std::optional<AccountRecord> account = tx.account(email);
    if (!account) {
      Rules::putNewAccount(tx, AccountRecord{email, hash, lang, std::nullopt, now});
      return;
    }
    account->passwordHash = hash;
    tx.putAccount(*account);
  });
}

std::string Service::makeLinkCode(const std::string& email) {
  std::string code;
  std::string lang;
  const Instant now = clock_();
  storage_.transact([&](Transaction& tx) {
    const auto account = tx.account(email);
    if (!account) noSuch("no account " + email);
    lang = account->lang;
    do {
      code = Credentials::randomText(signInAlphabet, 8);
    } while (tx.linkCode(Credentials::secretHash("signin", code)));
    tx.putLinkCode(Credentials::secretHash("signin", code), LinkCodeRecord{email, now.secondsSince1970});
  });
  codes_(CodeMessage{CodeMessage::Kind::signin, email, code, lang});
  return code;
}

void Service::removeDevice(const std::string& email, const std::string& deviceId) {
  Rules rules{*this, clock_()};
  try {
    rules.within([&](Transaction& tx) {
      rules.removeDevice(tx, email, deviceId);
      return 0;
    });
  } catch (const Refused&) {
    noSuch("no such device " + deviceId);
  }
}

void Service::bumpEpoch(const std::string& email) {
  storage_.transact([&](Transaction& tx) {
    JournalCounters counters = tx.journalCounters(email);
    tx.clearJournal(email);
    tx.putJournalCounters(email, JournalCounters{counters.epoch + 1, 0});
  });
}

void Service::voidNumbers(const std::string& email, const std::set<std::int64_t>& numbers) {
  storage_.transact([&](Transaction& tx) { tx.addVoidNumbers(email, numbers); });
}

void Service::trimThrough(const std::string& email, std::int64_t seq) {
  storage_.transact([&](Transaction& tx) {
    JournalCounters counters = tx.journalCounters(email);
    counters.trimmedThrough = std::max(counters.trimmedThrough, seq);
    tx.putJournalCounters(email, counters);
  });
}

std::int64_t Service::appendRaw(const std::string& email, const std::string& deviceId, const std::string& data) {
  Rules rules{*this, clock_()};
  return rules.within([&](Transaction& tx) { return rules.appendRaw(tx, email, deviceId, data); });
}

std::string Service::recordCompletion(const std::string& shareId, const std::string& day, const std::string& doneBy,
                                      const std::optional<std::string>& closes) {
  const std::string id = "completion-" + Credentials::randomHex(12);
  const Instant now = clock_();
  storage_.transact([&](Transaction& tx) {
    const auto share = tx.share(shareId);
    if (!share) noSuch("no such share " + shareId);
    Json completion = {{"id", id}, {"thingId", share->thingId}, {"day", day}, {"doneBy", doneBy},
                       {"recordedAt", isoText(now)}};
    if (closes) completion["closes"] = *closes;
    tx.putNews(share->email, NewsRecord{tx.lastNewsPosition(share->email) + 1, shareId, completion.dump()});
  });
  return id;
}

void Service::cancelCompletion(const std::string& shareId, const std::string& completionId) {
  const Instant now = clock_();
  storage_.transact([&](Transaction& tx) {
    const auto share = tx.share(shareId);
    if (!share) noSuch("no such share " + shareId);
    std::optional<Json> recorded;
    for (const NewsRecord& news : tx.news(share->email, 0)) {
      if (news.shareId != shareId) continue;
      Json completion = Json::parse(news.completion, nullptr, false);
      if (completion.value("id", "") == completionId && !completion.contains("cancelledAt")) recorded = completion;
    }
    if (!recorded) noSuch("no such completion " + completionId);
    (*recorded)["cancelledAt"] = isoText(now);
    tx.putNews(share->email, NewsRecord{tx.lastNewsPosition(share->email) + 1, shareId, recorded->dump()});
  });
}

}  // namespace sorrelby::server

namespace sorrelby::server {

extern const std::string_view builtInDescription;

const Limits& Limits::builtIn() {
  static const Limits limits = ofDescription(builtInDescription);
  return limits;
}

}  // namespace sorrelby::server
