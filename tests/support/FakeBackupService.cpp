#include "tests/support/FakeBackupService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <random>

#include "core/values/Digest.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/TestCertificate.h"

namespace sorrelby::testing {

using Json = nlohmann::json;

namespace {

// A refused request, thrown inside the handlers and turned into the answer.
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

// "2026-03-02T09:00:00Z".
std::string isoText(Instant instant) {
  const std::int64_t s = wholeSeconds(instant);
  const CalendarDate day = dayOf(instant);
  const std::int64_t inDay = s - day.dayNumber() * secondsPerDay;
  return day.description() + "T" + twoDigits(inDay / 3600) + ":" + twoDigits(inDay / 60 % 60) + ":" +
         twoDigits(inDay % 60) + "Z";
}

// "Mon, 02 Mar 2026 09:00:00 GMT".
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

// An optional sign and ASCII digits, within 64 bits.
std::optional<std::int64_t> integerText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size() || text.size() > 19 + i) return std::nullopt;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') return std::nullopt;
  }
  return std::stoll(std::string(text));
}

std::size_t characterCount(const std::string& text) {
  return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

HttpResponse jsonAnswer(std::int64_t status, const Json& body) {
  return HttpResponse{status, {{"Content-Type", "application/json"}}, body.dump()};
}

HttpResponse emptyAnswer() { return HttpResponse{204, {}, {}}; }

// The reading of request bodies, with nlohmann-json only.
struct Body {
  Json json;

  static Body of(const FakeRequest& request) {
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
  // Absent when missing; any other kind than a string is refused (the client
  // leaves absent keys out, never writes null).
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
    return Registration{device.text("id"), device.text("name"), device.text("platform"),
                        device.optionalText("region")};
  }
};

// A required query item, alone of its name.
std::string queryItem(const FakeRequest& request, const char* name) {
  std::optional<std::string> value;
  for (const auto& [n, v] : request.query) {
    if (n != name) continue;
    if (value) badRequest();
    value = v;
  }
  if (!value) badRequest();
  return *value;
}

std::int64_t queryInteger(const FakeRequest& request, const char* name) {
  const auto value = integerText(queryItem(request, name));
  if (!value) badRequest();
  return *value;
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

}  // namespace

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
    return FakeLimits{limit("clockSkewToleranceSeconds"), limit("codeTtlMinutes"),
                      limit("passwordMinLength"),         limit("passwordMaxLength"),
                      limit("accountDeletionDelayDays"),  limit("inactivityDeletionMonths"),
                      limit("maxBatchBytes"),             limit("maxSnapshotBytes")};
  }();
  return limits;
}

FakeRequest fakeRequestOf(std::string method, std::string_view target, HttpHeaders headers, std::string body) {
  FakeRequest request{std::move(method), {}, {}, std::move(headers), std::move(body)};
  if (target.starts_with("/")) target.remove_prefix(1);
  const auto question = target.find('?');
  request.path = percentDecoded(target.substr(0, question));
  if (question != std::string_view::npos) request.query = queryItemsOf(target.substr(question + 1));
  return request;
}

struct FakeBackupService::State {
  struct Device {
    Registration registration;
    std::string createdAt;
    std::optional<std::string> lastSyncAt;
    bool removed = false;
  };
  struct StoredFile {
    std::string data;
    std::string etag;
    std::string deviceId;
    std::string updatedAt;
  };
  struct Share {
    std::string id;
    std::string thingId;
    std::string recipient;
    std::string url;
    std::string createdAt;
  };
  struct News {
    std::int64_t position = 0;
    std::string shareId;
    Json completion;
  };
  struct Account {
    std::string email;
    std::string password;
    std::string lang;
    std::optional<std::string> deletionScheduledAt;
    std::vector<Device> devices;
    FakeJournal journal;
    std::map<std::string, StoredFile> files;
    // device id -> day -> that day's last copy of the device's file
    std::map<std::string, std::map<CalendarDate, StoredFile>> kept;
    std::vector<Share> shares;
    std::map<std::string, std::string> cards;
    std::vector<News> news;

    Device* device(const std::string& id) {
      for (Device& d : devices) {
        if (d.registration.id == id) return &d;
      }
      return nullptr;
    }
    Share* share(const std::string& id) {
      for (Share& s : shares) {
        if (s.id == id) return &s;
      }
      return nullptr;
    }
  };
  struct Token {
    std::string email;
    std::string deviceId;
    bool revoked = false;
  };
  struct SignupCode {
    std::string code;
    std::string lang;
    Instant sentAt;
    int wrongAttempts = 0;
  };
  struct LinkCode {
    std::string email;
    Instant madeAt;
  };
  struct PendingFailure {
    int remaining = 0;
    Failure failure;
  };
  // Who sent an authorized request.
  struct Caller {
    Account& account;
    std::string deviceId;
  };

  const Settings& settings;
  Instant now;
  double dateSkew = 0;
  bool withholdDate = false;
  std::map<std::string, Account> accounts;
  std::map<std::string, Token> tokens;
  std::map<std::string, SignupCode> signupCodes;
  std::map<std::string, std::pair<std::string, std::string>> signupReferences;  // -> (email, lang)
  std::map<std::string, LinkCode> linkCodes;
  std::map<std::string, std::string> shareAccounts;  // share id -> email
  std::vector<PendingFailure> failures;
  std::vector<FakeRequest> received;
  std::vector<std::string> presence;
  std::mt19937_64 random{20260302};
  std::int64_t counter = 0;

  explicit State(const Settings& s) : settings(s), now(s.now) {}

  std::string opaque(const char* prefix) {
    char tail[24];
    std::snprintf(tail, sizeof tail, "-%016llx", static_cast<unsigned long long>(random()));
    return prefix + std::to_string(++counter) + tail;
  }

  Account& addAccount(const std::string& email, const std::string& password, const std::string& lang) {
    auto [it, added] = accounts.try_emplace(
        email, Account{email, password, lang, std::nullopt, {}, FakeJournal(settings.limits.maxBatchBytes,
                                                                              settings.limits.maxSnapshotBytes),
                       {}, {}, {}, {}, {}});
    if (!added) it->second.password = password;
    return it->second;
  }

  Account& account(const std::string& email) {
    const auto found = accounts.find(email);
    if (found == accounts.end()) throw std::invalid_argument("no fake account " + email);
    return found->second;
  }

  Caller authenticate(const FakeRequest& request) {
    const auto header = HttpHeader::value(request.headers, "Authorization");
    if (!header || !header->starts_with("Bearer ")) refuse(401, "unauthenticated");
    const auto token = tokens.find(header->substr(7));
    if (token == tokens.end()) refuse(401, "unauthenticated");
    if (token->second.revoked) refuse(403, "device_removed");
    return Caller{account(token->second.email), token->second.deviceId};
  }

  Json sessionFor(Account& account, const Registration& registration) {
    Device* device = account.device(registration.id);
    if (device == nullptr) {
      account.devices.push_back(Device{registration, isoText(now), std::nullopt, false});
    } else {
      if (device->removed) *device = Device{registration, isoText(now), std::nullopt, false};
      device->registration = registration;
    }
    const std::string token = opaque("token-");
    tokens[token] = Token{account.email, registration.id, false};
    Json deviceJson = {{"id", registration.id}, {"name", registration.name}, {"platform", registration.platform}};
    if (registration.region) deviceJson["region"] = *registration.region;
    return Json{{"token", token}, {"account", accountJson(account)}, {"device", deviceJson}};
  }

  static Json accountJson(const Account& account) {
    Json json = {{"email", account.email}, {"lang", account.lang}};
    if (account.deletionScheduledAt) json["deletionScheduledAt"] = *account.deletionScheduledAt;
    return json;
  }

  void removeDevice(Account& account, const std::string& deviceId) {
    Device* device = account.device(deviceId);
    if (device == nullptr || device->removed) refuse(404, "device_not_found");
    device->removed = true;
    for (auto& [text, token] : tokens) {
      if (token.email == account.email && token.deviceId == deviceId) token.revoked = true;
    }
  }

  std::int64_t nextNewsPosition(const Account& account) const {
    return account.news.empty() ? 1 : account.news.back().position + 1;
  }

  // Routes ------------------------------------------------------------------

  HttpResponse route(const FakeRequest& request) {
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
    if ((m == "GET" || m == "DELETE") && !request.body.empty()) badRequest();

    if (is("POST", {"auth", "login"})) return login(request);
    if (is("POST", {"auth", "link"})) return link(request);
    if (is("POST", {"signup", "code"})) return signupCode(request);
    if (is("POST", {"signup", "verify"})) return signupVerify(request);
    if (is("POST", {"signup", "password"})) return signupPassword(request);
    if (is("POST", {"presence"})) return presenceReport(request);

    Caller caller = authenticate(request);
    if (path[0] == "journal") {
      if (State::Device* device = caller.account.device(caller.deviceId)) device->lastSyncAt = isoText(now);
    }
    if (is("GET", {"account"})) return jsonAnswer(200, accountJson(caller.account));
    if (is("POST", {"account", "delete"})) return deleteAccount(caller, request);
    if (is("GET", {"devices"})) return deviceList(caller);
    if (is("DELETE", {"devices", "*"})) {
      removeDevice(caller.account, path[1]);
      return emptyAnswer();
    }
    if (is("GET", {"journal"})) return journalListing(caller, request);
    if (is("POST", {"journal"})) return journalAppend(caller, request);
    if (is("GET", {"journal", "snapshot"})) return snapshotRead(caller);
    if (is("PUT", {"journal", "snapshot"})) return snapshotWrite(caller, request);
    if (is("GET", {"journal", "days", "*"})) return journalDay(caller, path[2]);
    if (is("GET", {"files"})) return fileList(caller);
    if (path[0] == "files" && path.size() >= 2) {
      const std::string name = request.path.substr(6);
      if (m == "GET") return fileRead(caller, name);
      if (m == "PUT") return fileWrite(caller, name, request);
      if (m == "DELETE") return fileDelete(caller, name, request);
    }
    if (is("GET", {"versions"})) return versionList(caller, request);
    if (is("GET", {"versions", "*", "*"})) return versionRead(caller, path[1], path[2]);
    if (is("GET", {"shares"})) return shareList(caller);
    if (is("POST", {"shares"})) return shareCreate(caller, request);
    if (is("GET", {"shares", "news"})) return shareNews(caller, request);
    if (is("PUT", {"shares", "cards", "*"})) return cardWrite(caller, path[2], request);
    if (is("DELETE", {"shares", "*"})) return shareDelete(caller, path[1], request);
    refuse(404, "not_found");
  }

  HttpResponse login(const FakeRequest& request) {
    const Body body = Body::of(request);
    const std::string email = body.text("email");
    const std::string password = body.text("password");
    const Registration device = Registration::of(body.object("device"));
    const auto found = accounts.find(email);
    if (found == accounts.end() || found->second.password != password) refuse(401, "credentials_invalid");
    return jsonAnswer(200, sessionFor(found->second, device));
  }

  HttpResponse link(const FakeRequest& request) {
    const Body body = Body::of(request);
    const std::string code = body.text("code");
    const Registration device = Registration::of(body.object("device"));
    const auto found = linkCodes.find(code);
    if (found == linkCodes.end()) refuse(422, "code_invalid");
    const LinkCode made = found->second;
    linkCodes.erase(found);
    if (made.madeAt.secondsUntil(now) > double(settings.limits.codeTtlMinutes * 60)) refuse(410, "code_expired");
    return jsonAnswer(200, sessionFor(account(made.email), device));
  }

  HttpResponse signupCode(const FakeRequest& request) {
    const Body body = Body::of(request);
    const std::string email = body.text("email");
    const std::string lang = body.text("lang");
    const auto pending = signupCodes.find(email);
    if (pending != signupCodes.end()) {
      const double since = pending->second.sentAt.secondsUntil(now);
      if (since < 60) refuse(429, "rate_limited", std::int64_t(std::ceil(60 - since)));
    }
    char code[8];
    std::snprintf(code, sizeof code, "%06d", int(random() % 1000000));
    signupCodes[email] = SignupCode{code, lang, now, 0};
    return emptyAnswer();
  }

  HttpResponse signupVerify(const FakeRequest& request) {
    const Body body = Body::of(request);
    const std::string email = body.text("email");
    const std::string code = body.text("code");
    if (accounts.contains(email)) return jsonAnswer(200, Json{{"account", true}});
    const auto pending = signupCodes.find(email);
    if (pending == signupCodes.end()) refuse(422, "code_invalid");
    SignupCode& sent = pending->second;
    if (sent.wrongAttempts >= 5) refuse(429, "code_attempts_exceeded");
    if (sent.sentAt.secondsUntil(now) > double(settings.limits.codeTtlMinutes * 60)) refuse(410, "code_expired");
    if (code != sent.code) {
      if (++sent.wrongAttempts >= 5) refuse(429, "code_attempts_exceeded");
      refuse(422, "code_invalid");
    }
    const std::string reference = opaque("signup-");
    signupReferences[reference] = {email, sent.lang};
    signupCodes.erase(pending);
    return jsonAnswer(200, Json{{"account", false}, {"signup", reference}});
  }

  HttpResponse signupPassword(const FakeRequest& request) {
    const Body body = Body::of(request);
    const std::string reference = body.text("signup");
    const std::string password = body.text("password");
    const Registration device = Registration::of(body.object("device"));
    body.flag("marketingConsent");
    const auto found = signupReferences.find(reference);
    if (found == signupReferences.end()) refuse(422, "signup_invalid");
    const std::size_t length = characterCount(password);
    if (std::int64_t(length) < settings.limits.passwordMinLength ||
        std::int64_t(length) > settings.limits.passwordMaxLength) {
      refuse(422, "password_invalid");
    }
    const auto [email, lang] = found->second;
    if (accounts.contains(email)) refuse(409, "account_exists");
    signupReferences.erase(found);
    return jsonAnswer(200, sessionFor(addAccount(email, password, lang), device));
  }

  HttpResponse presenceReport(const FakeRequest& request) {
    if (HttpHeader::value(request.headers, "Authorization")) badRequest();
    const Body body = Body::of(request);
    body.text("counter");
    body.text("platform");
    body.text("version");
    body.flag("fresh");
    presence.push_back(request.body);
    return emptyAnswer();
  }

  HttpResponse deleteAccount(Caller& caller, const FakeRequest& request) {
    const Body body = Body::of(request);
    if (body.text("password") != caller.account.password) refuse(401, "credentials_invalid");
    const std::string effectiveAt =
        isoText(now.adding(double(settings.limits.accountDeletionDelayDays * secondsPerDay)));
    caller.account.deletionScheduledAt = effectiveAt;
    return jsonAnswer(200, Json{{"status", "scheduled"}, {"effectiveAt", effectiveAt}});
  }

  HttpResponse deviceList(Caller& caller) {
    Json list = Json::array();
    for (const Device& device : caller.account.devices) {
      if (device.removed) continue;
      Json entry = {{"id", device.registration.id},
                    {"name", device.registration.name},
                    {"platform", device.registration.platform},
                    {"createdAt", device.createdAt},
                    {"current", device.registration.id == caller.deviceId}};
      if (device.lastSyncAt) entry["lastSyncAt"] = *device.lastSyncAt;
      list.push_back(std::move(entry));
    }
    return jsonAnswer(200, Json{{"devices", list}});
  }

  static Json batchJson(const FakeJournal::Batch& batch) {
    return Json{{"seq", batch.seq}, {"deviceId", batch.deviceId}, {"data", Base64::encoded(batch.data)}};
  }

  HttpResponse journalListing(Caller& caller, const FakeRequest& request) {
    const FakeJournal::Listing listing = caller.account.journal.list(queryInteger(request, "after"));
    Json batches = Json::array();
    for (const auto& batch : listing.batches) batches.push_back(batchJson(batch));
    return jsonAnswer(200, Json{{"batches", batches},
                                {"head", listing.head},
                                {"epoch", listing.epoch},
                                {"trimmedThrough", listing.trimmedThrough},
                                {"snapshotSeq", listing.snapshotSeq},
                                {"void", listing.voided},
                                {"bytesSinceSnapshot", listing.bytesSinceSnapshot},
                                {"snapshotBytes", listing.snapshotBytes}});
  }

  // The raw body of a journal write, its type and digest checked.
  static const std::string& checkedBytes(const FakeRequest& request) {
    if (HttpHeader::value(request.headers, "Content-Type") != "application/octet-stream") badRequest();
    const auto digest = HttpHeader::value(request.headers, "Content-Digest");
    if (!digest) badRequest();
    if (*digest != contentDigest(request.body)) refuse(400, "digest_mismatch");
    return request.body;
  }

  HttpResponse journalAppend(Caller& caller, const FakeRequest& request) {
    const auto outcome = caller.account.journal.append(caller.deviceId, checkedBytes(request), dayOf(now));
    if (const auto* refusal = std::get_if<FakeJournal::Refusal>(&outcome)) refuse(refusal->status, refusal->code);
    return jsonAnswer(200, Json{{"seq", std::get<std::int64_t>(outcome)}});
  }

  HttpResponse snapshotRead(Caller& caller) {
    const auto stored = caller.account.journal.snapshot();
    if (!stored) return emptyAnswer();
    return HttpResponse{200,
                        {{"Content-Type", "application/octet-stream"},
                         {"Journal-Seq", std::to_string(stored->seq)},
                         {"Journal-Epoch", std::to_string(stored->epoch)}},
                        stored->data};
  }

  HttpResponse snapshotWrite(Caller& caller, const FakeRequest& request) {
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
    if (const auto refusal = caller.account.journal.putSnapshot(seq, epoch, skipped, data, dayOf(now))) {
      refuse(refusal->status, refusal->code);
    }
    return emptyAnswer();
  }

  HttpResponse journalDay(Caller& caller, const std::string& text) {
    CalendarDate day;
    try {
      day = CalendarDate::parsing(text);
    } catch (const CoreError&) {
      badRequest();
    }
    const FakeJournal::Day found = caller.account.journal.day(day);
    Json batches = Json::array();
    for (const auto& batch : found.batches) batches.push_back(batchJson(batch));
    Json body = {{"lastSeq", found.lastSeq}, {"batches", batches}};
    if (found.snapshot) {
      body["snapshot"] = Json{{"seq", found.snapshot->seq},
                              {"epoch", found.snapshot->epoch},
                              {"data", Base64::encoded(found.snapshot->data)}};
    }
    return jsonAnswer(200, body);
  }

  Json fileJson(Account& account, const std::string& name, const StoredFile& file) {
    const Device* writer = account.device(file.deviceId);
    return Json{{"name", name},
                {"deviceId", file.deviceId},
                {"size", file.data.size()},
                {"etag", file.etag},
                {"updatedAt", file.updatedAt},
                {"deviceRemoved", writer == nullptr || writer->removed}};
  }

  HttpResponse fileList(Caller& caller) {
    Json files = Json::array();
    for (const auto& [name, file] : caller.account.files) files.push_back(fileJson(caller.account, name, file));
    return jsonAnswer(200, Json{{"files", files}});
  }

  HttpResponse fileRead(Caller& caller, const std::string& name) {
    const auto found = caller.account.files.find(name);
    if (found == caller.account.files.end()) refuse(404, "file_not_found");
    return HttpResponse{200, {{"Content-Type", "application/octet-stream"}, {"ETag", found->second.etag}},
                        found->second.data};
  }

  HttpResponse fileWrite(Caller& caller, const std::string& name, const FakeRequest& request) {
    if (HttpHeader::value(request.headers, "Content-Type") != "application/octet-stream") badRequest();
    const auto ifMatch = HttpHeader::value(request.headers, "If-Match");
    const auto ifNoneMatch = HttpHeader::value(request.headers, "If-None-Match");
    if (ifMatch.has_value() == ifNoneMatch.has_value() || (ifNoneMatch && *ifNoneMatch != "*")) badRequest();
    auto& files = caller.account.files;
    const auto current = files.find(name);
    if (ifMatch && (current == files.end() || current->second.etag != *ifMatch)) refuse(412, "etag_mismatch");
    if (ifNoneMatch && current != files.end()) refuse(412, "etag_mismatch");
    const StoredFile written{request.body, "\"" + opaque("e") + "\"", caller.deviceId, isoText(now)};
    files[name] = written;
    if (name.starts_with("devices/") && name.ends_with(".bin")) {
      const std::string device = name.substr(8, name.size() - 12);
      caller.account.kept[device][dayOf(now)] = written;
    }
    return jsonAnswer(200, fileJson(caller.account, name, written));
  }

  HttpResponse fileDelete(Caller& caller, const std::string& name, const FakeRequest& request) {
    const auto ifMatch = HttpHeader::value(request.headers, "If-Match");
    if (!ifMatch) badRequest();
    auto& files = caller.account.files;
    const auto current = files.find(name);
    if (current == files.end()) refuse(404, "file_not_found");
    if (current->second.etag != *ifMatch) refuse(412, "etag_mismatch");
    files.erase(current);
    return emptyAnswer();
  }

  HttpResponse versionList(Caller& caller, const FakeRequest& request) {
    CalendarDate day;
    try {
      day = CalendarDate::parsing(queryItem(request, "date"));
    } catch (const CoreError&) {
      badRequest();
    }
    Json entries = Json::array();
    for (const auto& [device, days] : caller.account.kept) {
      const auto copy = days.find(day);
      if (copy == days.end()) continue;
      const auto current = caller.account.files.find("devices/" + device + ".bin");
      const bool isCurrent = current != caller.account.files.end() && current->second.etag == copy->second.etag;
      entries.push_back(Json{{"deviceId", device},
                             {"source", isCurrent ? "file" : "archive"},
                             {"day", day.description()},
                             {"size", copy->second.data.size()}});
    }
    return jsonAnswer(200, Json{{"files", entries}});
  }

  HttpResponse versionRead(Caller& caller, const std::string& device, const std::string& file) {
    if (!file.ends_with(".bin")) refuse(404, "file_not_found");
    CalendarDate day;
    try {
      day = CalendarDate::parsing(file.substr(0, file.size() - 4));
    } catch (const CoreError&) {
      refuse(404, "file_not_found");
    }
    const auto days = caller.account.kept.find(device);
    if (days == caller.account.kept.end() || !days->second.contains(day)) refuse(404, "file_not_found");
    return HttpResponse{200, {{"Content-Type", "application/octet-stream"}}, days->second.at(day).data};
  }

  static Json shareJson(const Share& share) {
    return Json{{"id", share.id},
                {"thingId", share.thingId},
                {"recipient", share.recipient},
                {"url", share.url},
                {"createdAt", share.createdAt}};
  }

  HttpResponse shareList(Caller& caller) {
    Json shares = Json::array();
    for (const Share& share : caller.account.shares) shares.push_back(shareJson(share));
    return jsonAnswer(200, Json{{"shares", shares}});
  }

  HttpResponse shareCreate(Caller& caller, const FakeRequest& request) {
    const Body body = Body::of(request);
    const std::string id = opaque("share-");
    Share share{id, body.text("thingId"), body.text("recipient"), settings.shareLinkBase + "/" + id, isoText(now)};
    caller.account.shares.push_back(share);
    shareAccounts[id] = caller.account.email;
    return jsonAnswer(201, shareJson(share));
  }

  HttpResponse shareDelete(Caller& caller, const std::string& id, const FakeRequest& request) {
    const std::int64_t after = queryInteger(request, "after");
    if (caller.account.share(id) == nullptr) refuse(404, "share_not_found");
    for (const News& news : caller.account.news) {
      if (news.shareId == id && news.position > after) refuse(409, "share_has_news");
    }
    std::erase_if(caller.account.shares, [&](const Share& s) { return s.id == id; });
    return emptyAnswer();
  }

  HttpResponse cardWrite(Caller& caller, const std::string& thingId, const FakeRequest& request) {
    const Body body = Body::of(request);
    if (body.text("format") != "sorrelby.share-card" || body.text("thingId") != thingId) badRequest();
    const auto& shares = caller.account.shares;
    if (std::none_of(shares.begin(), shares.end(), [&](const Share& s) { return s.thingId == thingId; })) {
      refuse(404, "share_not_found");
    }
    caller.account.cards[thingId] = request.body;
    return jsonAnswer(200, Json{{"stored", true}, {"writtenAt", isoText(now)}});
  }

  HttpResponse shareNews(Caller& caller, const FakeRequest& request) {
    const std::int64_t after = queryInteger(request, "after");
    Json completions = Json::array();
    for (const News& news : caller.account.news) {
      if (news.position > after) completions.push_back(news.completion);
    }
    const std::int64_t last = caller.account.news.empty() ? 0 : caller.account.news.back().position;
    return jsonAnswer(200, Json{{"completions", completions}, {"last", last}});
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
  try {
    if (failure != state.failures.end()) {
      --failure->remaining;
      refuse(failure->failure.status, failure->failure.code, failure->failure.retryAfter);
    }
    answer = state.route(request);
  } catch (const Refused& refused) {
    answer = jsonAnswer(refused.status, Json{{"error", {{"code", refused.code}}}});
    if (refused.retryAfter) answer.headers.emplace_back("Retry-After", std::to_string(*refused.retryAfter));
  }
  if (!state.withholdDate) answer.headers.emplace_back("Date", httpDate(state.now.adding(state.dateSkew)));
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
  state_->addAccount(email, password, lang);
}

std::string FakeBackupService::makeLinkCode(const std::string& email) {
  static constexpr std::string_view alphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
  std::lock_guard lock(mutex_);
  state_->account(email);
  std::string code;
  do {
    code.clear();
    for (int i = 0; i < 8; ++i) code.push_back(alphabet[state_->random() % alphabet.size()]);
  } while (state_->linkCodes.contains(code));
  state_->linkCodes[code] = State::LinkCode{email, state_->now};
  return code;
}

std::optional<std::string> FakeBackupService::signupCode(const std::string& email) const {
  std::lock_guard lock(mutex_);
  const auto found = state_->signupCodes.find(email);
  if (found == state_->signupCodes.end()) return std::nullopt;
  return found->second.code;
}

void FakeBackupService::removeDevice(const std::string& email, const std::string& deviceId) {
  std::lock_guard lock(mutex_);
  try {
    state_->removeDevice(state_->account(email), deviceId);
  } catch (const Refused&) {
    throw std::invalid_argument("no such device " + deviceId);
  }
}

void FakeBackupService::withJournal(const std::string& email, const std::function<void(FakeJournal&)>& use) {
  std::lock_guard lock(mutex_);
  use(state_->account(email).journal);
}

void FakeBackupService::bumpEpoch(const std::string& email) {
  withJournal(email, [](FakeJournal& journal) { journal.bumpEpoch(); });
}

void FakeBackupService::voidNumbers(const std::string& email, const std::set<std::int64_t>& numbers) {
  withJournal(email, [&](FakeJournal& journal) { journal.voidNumbers(numbers); });
}

void FakeBackupService::trimThrough(const std::string& email, std::int64_t seq) {
  withJournal(email, [&](FakeJournal& journal) { journal.trimThrough(seq); });
}

std::int64_t FakeBackupService::appendRaw(const std::string& email, const std::string& deviceId,
                                          const std::string& data) {
  std::lock_guard lock(mutex_);
  return state_->account(email).journal.appendRaw(deviceId, data, dayOf(state_->now));
}

std::map<std::string, std::string> FakeBackupService::cards(const std::string& email) const {
  std::lock_guard lock(mutex_);
  return state_->account(email).cards;
}

std::string FakeBackupService::recordCompletion(const std::string& shareId, const std::string& day,
                                                const std::string& doneBy, const std::optional<std::string>& closes) {
  std::lock_guard lock(mutex_);
  State::Account& account = state_->account(state_->shareAccounts.at(shareId));
  const State::Share* share = account.share(shareId);
  if (share == nullptr) throw std::invalid_argument("no such share " + shareId);
  const std::string id = state_->opaque("completion-");
  Json completion = {{"id", id}, {"thingId", share->thingId}, {"day", day}, {"doneBy", doneBy},
                     {"recordedAt", isoText(state_->now)}};
  if (closes) completion["closes"] = *closes;
  account.news.push_back(State::News{state_->nextNewsPosition(account), shareId, completion});
  return id;
}

void FakeBackupService::cancelCompletion(const std::string& shareId, const std::string& completionId) {
  std::lock_guard lock(mutex_);
  State::Account& account = state_->account(state_->shareAccounts.at(shareId));
  const auto recorded = std::find_if(account.news.begin(), account.news.end(), [&](const State::News& news) {
    return news.shareId == shareId && news.completion["id"] == completionId && !news.completion.contains("cancelledAt");
  });
  if (recorded == account.news.end()) throw std::invalid_argument("no such completion " + completionId);
  Json cancelled = recorded->completion;
  cancelled["cancelledAt"] = isoText(state_->now);
  account.news.push_back(State::News{state_->nextNewsPosition(account), shareId, std::move(cancelled)});
}

std::vector<FakeRequest> FakeBackupService::requests() const {
  std::lock_guard lock(mutex_);
  return state_->received;
}

std::vector<std::string> FakeBackupService::presenceReports() const {
  std::lock_guard lock(mutex_);
  return state_->presence;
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
