#include "Sorrelby/model/BookingLinkCoding.h"

#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const AppModelTypes::BookingLink::Deleted& deleted) {
  JSONObject object;
  put(object, "uid", deleted.uid);
  put(object, "until", deleted.until);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, AppModelTypes::BookingLink::Deleted& out) {
  const JSONObject& object = json.asObject();
  out = {optional<std::string>(object, "uid"), required<CalendarDate>(object, "until")};
}

JSONValue toJSON(const AppModelTypes::BookingLink& link) {
  JSONObject object;
  put(object, "eventId", link.eventId);
  put(object, "calendarId", link.calendarId);
  put(object, "last", link.last);
  put(object, "deleted", link.deleted);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, AppModelTypes::BookingLink& out) {
  const JSONObject& object = json.asObject();
  out = {required<std::string>(object, "eventId"), optional<std::string>(object, "calendarId"),
         optional<BookingFollow::Agreement>(object, "last"),
         optional<AppModelTypes::BookingLink::Deleted>(object, "deleted")};
}

}  // namespace sorrelby
