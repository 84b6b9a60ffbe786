#include "platform/notifications/NotificationCenter.h"

#include "core/values/CalendarDate.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

NotificationCenter::Trigger NotificationCenter::Trigger::at(LocalDateTime moment) {
  const CivilDay day = moment.date().civil();
  return Trigger{day.year, day.month, day.day, moment.minutes() / 60, moment.minutes() % 60};
}

std::optional<LocalDateTime> NotificationCenter::Trigger::localDateTime() const {
  if (month < 1 || month > 12 || day < 1 || day > CalendarDate::daysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  return LocalDateTime(CalendarDate::fromYearMonthDay(year, month, day), hour * 60 + minute);
}

NotificationCenter::PendingText NotificationCenter::PendingText::of(const Request& request, std::string_view key) {
  PendingText pending{request.identifier, std::nullopt};
  if (const JSONValue* value = request.userInfo.find(key); value != nullptr && value->isString()) {
    pending.text = value->asString();
  }
  return pending;
}

std::string_view rawText(NotificationCenter::AuthorizationStatus status) noexcept {
  switch (status) {
    case NotificationCenter::AuthorizationStatus::notDetermined:
      return "notDetermined";
    case NotificationCenter::AuthorizationStatus::denied:
      return "denied";
    case NotificationCenter::AuthorizationStatus::authorized:
      return "authorized";
    case NotificationCenter::AuthorizationStatus::provisional:
      return "provisional";
    case NotificationCenter::AuthorizationStatus::ephemeral:
      return "ephemeral";
  }
  return "denied";
}

JSONValue toJSON(const NotificationCenter::Trigger& trigger) {
  JSONObject object;
  put(object, "year", trigger.year);
  put(object, "month", trigger.month);
  put(object, "day", trigger.day);
  put(object, "hour", trigger.hour);
  put(object, "minute", trigger.minute);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, NotificationCenter::Trigger& out) {
  const JSONObject& object = json.asObject();
  out = NotificationCenter::Trigger{required<std::int64_t>(object, "year"), required<std::int64_t>(object, "month"),
                                    required<std::int64_t>(object, "day"), required<std::int64_t>(object, "hour"),
                                    required<std::int64_t>(object, "minute")};
}

JSONValue toJSON(const NotificationCenter::Request& request) {
  JSONObject object;
  put(object, "identifier", request.identifier);
  put(object, "title", request.title);
  put(object, "body", request.body);
  put(object, "threadIdentifier", request.threadIdentifier);
  put(object, "defaultSound", request.defaultSound);
  object.set("userInfo", JSONValue(request.userInfo));
  put(object, "trigger", request.trigger);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, NotificationCenter::Request& out) {
  const JSONObject& object = json.asObject();
  NotificationCenter::Request request;
  request.identifier = required<std::string>(object, "identifier");
  request.title = required<std::string>(object, "title");
  request.body = required<std::string>(object, "body");
  request.threadIdentifier = required<std::string>(object, "threadIdentifier");
  request.defaultSound = required<bool>(object, "defaultSound");
  try {
    request.userInfo = requiredMember(object, "userInfo").asObject();
  } catch (const DecodingError& error) {
    rethrowInMember(error, "userInfo");
  }
  request.trigger = required<NotificationCenter::Trigger>(object, "trigger");
  out = std::move(request);
}

}  // namespace sorrelby
