#include "Sorrelby/services/NotificationService.h"

#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include <QPointer>

#include "platform/time/MainExecutor.h"

namespace sorrelby {
namespace {

// "trackerIds" as a list of texts; empty when missing or of another kind.
std::vector<std::string> trackerIdsOf(const JSONObject& userInfo) {
  std::vector<std::string> ids;
  const JSONValue* value = userInfo.find("trackerIds");
  if (value == nullptr || !value->isArray()) return ids;
  for (const JSONValue& member : value->asArray()) {
    if (!member.isString()) return {};
    ids.push_back(member.asString());
  }
  return ids;
}

std::optional<NotificationPlanner::Kind> kindOf(const JSONObject& userInfo) {
  const JSONValue* value = userInfo.find("kind");
  if (value == nullptr || !value->isString()) return std::nullopt;
  return NotificationPlanner::kindFromRawText(value->asString());
}

// The key of the user info that holds a request's fingerprint.
constexpr std::string_view fingerprintKey = "fingerprint";

// The thread of a request without a profile: the overall, digest and sentinel ones.
constexpr std::string_view allThread = "all";

// One reconcile on its way through the planned requests.
struct Walk {
  QPointer<NotificationService> service;
  std::vector<NotificationPlanner::Request> requests;
  NotificationService::TextProvider texts;
  std::stop_token stop;
  std::function<void()> done;
  // Identifier -> the fingerprint stored with it, as read before any addition.
  std::map<std::string, std::optional<std::string>, std::less<>> stored;
  std::size_t next = 0;
};

// Whether `stored` is fingerprint(request, texts), read piece by piece in place:
// the ids of a long overall request are compared where they are, never joined.
bool isFingerprintOf(std::string_view stored, const NotificationPlanner::Request& request,
                     const NotificationService::Texts& texts) {
  const auto take = [&stored](std::string_view piece) {
    if (!stored.starts_with(piece)) return false;
    stored.remove_prefix(piece.size());
    return true;
  };
  const std::string_view title = texts.title ? std::string_view(*texts.title) : std::string_view();
  if (!take(request.fireAt.description()) || !take("|") || !take(title) || !take("|") || !take(texts.body) ||
      !take("|")) {
    return false;
  }
  for (std::size_t i = 0; i < request.trackerIds.size(); ++i) {
    if ((i > 0 && !take(",")) || !take(request.trackerIds[i])) return false;
  }
  return stored.empty();
}

void finish(Walk& walk) {
  if (auto done = std::exchange(walk.done, nullptr)) done();
}

// Adds the next request that differs from what is pending; goes on from the
// centre's answer, whatever it is.
void walkOn(const std::shared_ptr<Walk>& walk) {
  while (walk->next < walk->requests.size()) {
    NotificationService* service = walk->service.data();
    if (service == nullptr || walk->stop.stop_requested()) break;
    // Taken out of the walk: its ids, just read, are freed while still in cache.
    const NotificationPlanner::Request request = std::move(walk->requests[walk->next++]);
    const NotificationService::Texts texts =
        walk->texts ? walk->texts(request) : NotificationService::Texts{};
    const auto found = walk->stored.find(request.key);
    if (found != walk->stored.end() && found->second && isFingerprintOf(*found->second, request, texts)) continue;
    service->center().add(NotificationService::systemRequest(request, texts), [walk](bool) { walkOn(walk); });
    return;
  }
  finish(*walk);
}

}  // namespace

NotificationService::NotificationService(NotificationCenter& center, MainExecutor& main, QObject* parent)
    : QObject(parent), center_(center), main_(main) {
  center_.setResponseHandler([this](const NotificationCenter::Response& response, std::function<void()> completion) {
    open(response, std::move(completion));
  });
}

NotificationService::~NotificationService() { center_.setResponseHandler({}); }

NotificationService::Authorization NotificationService::authorizationOf(
    NotificationCenter::AuthorizationStatus status) noexcept {
  switch (status) {
    case NotificationCenter::AuthorizationStatus::notDetermined:
      return Authorization::notDetermined;
    case NotificationCenter::AuthorizationStatus::denied:
      return Authorization::denied;
    default:
      return Authorization::granted;
  }
}

void NotificationService::refreshAuthorization(std::function<void(Authorization authorization)> done) {
  center_.authorizationStatus(
      [service = QPointer<NotificationService>(this), done = std::move(done)](NotificationCenter::AuthorizationStatus status) {
        const Authorization authorization = authorizationOf(status);
        if (NotificationService* alive = service.data()) alive->authorization_ = authorization;
        if (done) done(authorization);
      });
}

void NotificationService::reconcile(std::vector<NotificationPlanner::Request> requests, TextProvider texts,
                                    std::stop_token stop, std::function<void()> done) {
  auto walk = std::make_shared<Walk>(Walk{.service = QPointer<NotificationService>(this),
                                          .requests = std::move(requests),
                                          .texts = std::move(texts),
                                          .stop = std::move(stop),
                                          .done = std::move(done),
                                          .stored = {},
                                          .next = 0});
  center_.pendingTexts(std::string(fingerprintKey), [walk](std::vector<NotificationCenter::PendingText> pending) {
    NotificationService* service = walk->service.data();
    if (service == nullptr) return finish(*walk);
    for (NotificationCenter::PendingText& request : pending) {
      walk->stored.emplace(std::move(request.identifier), std::move(request.text));  // the first one met stays
    }
    std::set<std::string_view> planned;
    for (const NotificationPlanner::Request& request : walk->requests) planned.insert(request.key);
    std::vector<std::string> stale;
    for (const auto& [identifier, fingerprint] : walk->stored) {
      if (!planned.contains(identifier)) stale.push_back(identifier);
    }
    service->center().removePending(stale);
    walkOn(walk);
  });
}

std::string NotificationService::fingerprint(const NotificationPlanner::Request& request, const Texts& texts) {
  std::string text = request.fireAt.description();
  std::size_t size = text.size() + 3 + (texts.title ? texts.title->size() : 0) + texts.body.size();
  for (const std::string& id : request.trackerIds) size += id.size() + 1;
  text.reserve(size);
  text.append("|").append(texts.title.value_or(std::string())).append("|").append(texts.body).append("|");
  for (std::size_t i = 0; i < request.trackerIds.size(); ++i) {
    if (i > 0) text.push_back(',');
    text.append(request.trackerIds[i]);
  }
  return text;
}

NotificationCenter::Request NotificationService::systemRequest(const NotificationPlanner::Request& request,
                                                               const Texts& texts) {
  JSONValue::Array trackerIds;
  for (const std::string& id : request.trackerIds) trackerIds.emplace_back(id);
  JSONObject userInfo;
  userInfo.set(std::string(fingerprintKey), fingerprint(request, texts));
  userInfo.set("trackerIds", JSONValue(std::move(trackerIds)));
  userInfo.set("kind", std::string(NotificationPlanner::rawText(request.kind)));
  return NotificationCenter::Request{
      .identifier = request.key,
      .title = texts.title.value_or(std::string()),
      .body = texts.body,
      .threadIdentifier = request.profileId.value_or(std::string(allThread)),
      .defaultSound = true,
      .userInfo = std::move(userInfo),
      .trigger = NotificationCenter::Trigger::at(request.fireAt),
  };
}

void NotificationService::open(const NotificationCenter::Response& response, std::function<void()> completion) {
  main_.post([service = QPointer<NotificationService>(this), ids = trackerIdsOf(response.userInfo),
              kind = kindOf(response.userInfo), completion = std::move(completion)] {
    if (NotificationService* alive = service.data(); alive != nullptr && alive->onOpen_) alive->onOpen_(ids, kind);
    if (completion) completion();
  });
}

std::string_view rawText(NotificationService::Authorization authorization) noexcept {
  switch (authorization) {
    case NotificationService::Authorization::notDetermined:
      return "notDetermined";
    case NotificationService::Authorization::denied:
      return "denied";
    case NotificationService::Authorization::granted:
      return "granted";
  }
  return "notDetermined";
}

}  // namespace sorrelby
