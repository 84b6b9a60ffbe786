#include "core/state/Event.h"

#include <string_view>

#include "core/values/Hashing.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby {

bool Event::isValid() const {
  const bool consistent = startTime ? (endTime && tz && !allDay) : (!endTime && allDay && !tz);
  return consistent && endDate >= startDate && !title.empty();
}

JSONValue toJSON(const Event& event) {
  JSONObject object;
  put(object, "id", event.id);
  put(object, "title", event.title);
  put(object, "place", event.place);
  put(object, "note", event.note);
  put(object, "allDay", event.allDay);
  put(object, "startDate", event.startDate);
  put(object, "startTime", event.startTime);
  put(object, "endDate", event.endDate);
  put(object, "endTime", event.endTime);
  put(object, "tz", event.tz);
  put(object, "copyUid", event.copyUid);
  return JSONValue(std::move(object));
}

namespace {

// Whether toJSON(event) writes a member of that name.
bool writes(const Event& event, std::string_view name) {
  if (name == "id" || name == "title" || name == "allDay" || name == "startDate" || name == "endDate") return true;
  if (name == "place") return event.place.has_value();
  if (name == "note") return event.note.has_value();
  if (name == "startTime") return event.startTime.has_value();
  if (name == "endTime") return event.endTime.has_value();
  if (name == "tz") return event.tz.has_value();
  if (name == "copyUid") return event.copyUid.has_value();
  return false;
}

}  // namespace

std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const Event& event) {
  // No member is written as an object: a stored member is either written (and
  // nothing of it unknown) or not written at all (and unknown whole).
  return stored.unknownPartBy([&event](std::string_view name, const JSONValue& member) -> std::optional<JSONValue> {
    if (writes(event, name)) return std::nullopt;
    return member;
  });
}

void fromJSON(const JSONValue& json, Event& out) {
  const JSONObject& object = json.asObject();
  Event event;
  event.id = required<std::string>(object, "id");
  event.title = required<std::string>(object, "title");
  event.place = optional<std::string>(object, "place");
  event.note = optional<std::string>(object, "note");
  event.allDay = required<bool>(object, "allDay");
  event.startDate = required<CalendarDate>(object, "startDate");
  event.startTime = optional<std::string>(object, "startTime");
  event.endDate = required<CalendarDate>(object, "endDate");
  event.endTime = optional<std::string>(object, "endTime");
  event.tz = optional<std::string>(object, "tz");
  event.copyUid = optional<std::string>(object, "copyUid");
  out = std::move(event);
}

}  // namespace sorrelby

std::size_t std::hash<sorrelby::Event>::operator()(const sorrelby::Event& e) const noexcept {
  return sorrelby::detail::hashFields(e.id, e.title, e.place, e.note, e.allDay, e.startDate, e.startTime, e.endDate,
                                      e.endTime, e.tz, e.copyUid);
}
