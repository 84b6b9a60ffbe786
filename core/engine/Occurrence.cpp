#include "core/engine/Occurrence.h"

#include "core/engine/Hashing.h"
#include "core/engine/RawText.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(Outcome outcome) noexcept {
  switch (outcome) {
    case Outcome::done: return "done";
    case Outcome::skipped: return "skipped";
    case Outcome::missed: return "missed";
  }
  return "done";
}

std::optional<Outcome> outcomeFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {Outcome::done, Outcome::skipped, Outcome::missed});
}

JSONValue toJSON(Outcome outcome) { return JSONValue(rawText(outcome)); }
void fromJSON(const JSONValue& json, Outcome& out) {
  out = detail::decodeRawText(json, &outcomeFromRawText, "outcome");
}

JSONValue toJSON(const Occurrence& occurrence) {
  const Occurrence& x = occurrence;
  JSONObject o;
  put(o, "id", x.id);
  put(o, "dueDate", x.dueDate);
  put(o, "bookedOn", x.bookedOn);
  put(o, "appointmentDate", x.appointmentDate);
  put(o, "appointmentTime", x.appointmentTime);
  put(o, "appointmentPlace", x.appointmentPlace);
  put(o, "bookedAtExit", x.bookedAtExit);
  put(o, "anchorValue", x.anchorValue);
  put(o, "snoozedUntil", x.snoozedUntil);
  put(o, "bookmarkedOn", x.bookmarkedOn);
  put(o, "plannedDate", x.plannedDate);
  put(o, "plannedTime", x.plannedTime);
  put(o, "outcome", x.outcome);
  put(o, "completedOn", x.completedOn);
  put(o, "note", x.note);
  put(o, "calendarEventUid", x.calendarEventUid);
  put(o, "eventId", x.eventId);
  put(o, "doneBy", x.doneBy);
  put(o, "closes", x.closes);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Occurrence& out) {
  const JSONObject& o = json.asObject();
  Occurrence x;
  x.id = optional<std::string>(o, "id").value_or("occurrence");
  x.dueDate = optional<CalendarDate>(o, "dueDate");
  x.bookedOn = optional<CalendarDate>(o, "bookedOn");
  x.appointmentDate = optional<CalendarDate>(o, "appointmentDate");
  x.appointmentTime = optional<std::string>(o, "appointmentTime");
  x.appointmentPlace = optional<std::string>(o, "appointmentPlace");
  x.bookedAtExit = optional<bool>(o, "bookedAtExit").value_or(false);
  x.anchorValue = optional<CalendarDate>(o, "anchorValue");
  x.snoozedUntil = optional<CalendarDate>(o, "snoozedUntil");
  x.bookmarkedOn = optional<CalendarDate>(o, "bookmarkedOn");
  x.plannedDate = optional<CalendarDate>(o, "plannedDate");
  x.plannedTime = optional<std::string>(o, "plannedTime");
  x.outcome = optional<Outcome>(o, "outcome");
  x.completedOn = optional<CalendarDate>(o, "completedOn");
  x.note = optional<std::string>(o, "note");
  x.calendarEventUid = optional<std::string>(o, "calendarEventUid");
  x.eventId = optional<std::string>(o, "eventId");
  x.doneBy = optional<std::string>(o, "doneBy");
  x.closes = optional<std::string>(o, "closes");
  out = std::move(x);
}

}  // namespace sorrelby

std::size_t std::hash<sorrelby::Occurrence>::operator()(const sorrelby::Occurrence& x) const noexcept {
  return sorrelby::detail::hashFields(x.id, x.dueDate, x.bookedOn, x.appointmentDate, x.appointmentTime,
                                      x.appointmentPlace, x.bookedAtExit, x.anchorValue, x.snoozedUntil,
                                      x.bookmarkedOn, x.plannedDate, x.plannedTime, x.outcome, x.completedOn,
                                      x.note, x.calendarEventUid, x.eventId, x.doneBy, x.closes);
}
