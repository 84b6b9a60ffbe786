#include "Sorrelby/services/NotificationService.h"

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
