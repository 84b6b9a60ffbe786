#include "core/engine/Cycle.h"

#include "core/engine/RawText.h"
#include "core/values/Hashing.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(Status status) noexcept {
  switch (status) {
    case Status::dismissed: return "dismissed";
    case Status::needsInput: return "needs_input";
    case Status::ended: return "ended";
    case Status::paused: return "paused";
    case Status::booked: return "booked";
    case Status::scheduled: return "scheduled";
    case Status::toBook: return "to_book";
    case Status::toDo: return "to_do";
    case Status::overdue: return "overdue";
  }
  return "scheduled";
}

std::optional<Status> statusFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {Status::dismissed, Status::needsInput, Status::ended, Status::paused,
                                        Status::booked, Status::scheduled, Status::toBook, Status::toDo,
                                        Status::overdue});
}

std::string_view rawText(Urgency urgency) noexcept {
  switch (urgency) {
    case Urgency::late: return "late";
    case Urgency::now: return "now";
    case Urgency::month: return "month";
    case Urgency::quarter: return "quarter";
    case Urgency::later: return "later";
  }
  return "later";
}

std::optional<Urgency> urgencyFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {Urgency::late, Urgency::now, Urgency::month, Urgency::quarter, Urgency::later});
}

bool Cycle::isActionable() const noexcept {
  switch (status) {
    case Status::toBook:
    case Status::toDo:
    case Status::overdue: return !snoozed;
    default: return status == Status::needsInput;
  }
}

JSONValue toJSON(Status status) { return JSONValue(rawText(status)); }
void fromJSON(const JSONValue& json, Status& out) { out = detail::decodeRawText(json, &statusFromRawText, "status"); }
JSONValue toJSON(Urgency urgency) { return JSONValue(rawText(urgency)); }
void fromJSON(const JSONValue& json, Urgency& out) {
  out = detail::decodeRawText(json, &urgencyFromRawText, "urgency");
}

JSONValue toJSON(const Cycle& c) {
  JSONObject o;
  put(o, "trackerId", c.trackerId);
  put(o, "status", c.status);
  put(o, "dueDate", c.dueDate);
  put(o, "bookFrom", c.bookFrom);
  put(o, "momentEnd", c.momentEnd);
  put(o, "leadTimeDays", c.leadTimeDays);
  put(o, "seasonStart", c.seasonStart);
  put(o, "appointmentDate", c.appointmentDate);
  put(o, "appointmentTime", c.appointmentTime);
  put(o, "appointmentPlace", c.appointmentPlace);
  put(o, "snoozedUntil", c.snoozedUntil);
  put(o, "actionDate", c.actionDate);
  put(o, "urgency", c.urgency);
  put(o, "bookNow", c.bookNow);
  put(o, "snoozed", c.snoozed);
  put(o, "bookmarked", c.bookmarked);
  put(o, "presumedDone", c.presumedDone);
  put(o, "presumedDoneOn", c.presumedDoneOn);
  put(o, "lastDoneOn", c.lastDoneOn);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, Cycle& out) {
  const JSONObject& o = json.asObject();
  Cycle c(required<std::string>(o, "trackerId"), required<Status>(o, "status"));
  c.dueDate = optional<CalendarDate>(o, "dueDate");
  c.bookFrom = optional<CalendarDate>(o, "bookFrom");
  c.momentEnd = optional<CalendarDate>(o, "momentEnd");
  c.leadTimeDays = optional<std::int64_t>(o, "leadTimeDays");
  c.seasonStart = optional<CalendarDate>(o, "seasonStart");
  c.appointmentDate = optional<CalendarDate>(o, "appointmentDate");
  c.appointmentTime = optional<std::string>(o, "appointmentTime");
  c.appointmentPlace = optional<std::string>(o, "appointmentPlace");
  c.snoozedUntil = optional<CalendarDate>(o, "snoozedUntil");
  c.actionDate = optional<CalendarDate>(o, "actionDate");
  c.urgency = optional<Urgency>(o, "urgency");
  c.bookNow = required<bool>(o, "bookNow");
  c.snoozed = required<bool>(o, "snoozed");
  c.bookmarked = required<bool>(o, "bookmarked");
  c.presumedDone = required<bool>(o, "presumedDone");
  c.presumedDoneOn = optional<CalendarDate>(o, "presumedDoneOn");
  c.lastDoneOn = optional<CalendarDate>(o, "lastDoneOn");
  out = std::move(c);
}

}  // namespace sorrelby

std::size_t std::hash<sorrelby::Cycle>::operator()(const sorrelby::Cycle& c) const noexcept {
  return sorrelby::detail::hashFields(c.trackerId, c.status, c.dueDate, c.bookFrom, c.momentEnd, c.leadTimeDays,
                                      c.seasonStart, c.appointmentDate, c.appointmentTime, c.appointmentPlace,
                                      c.snoozedUntil, c.actionDate, c.urgency, c.bookNow, c.snoozed, c.bookmarked,
                                      c.presumedDone, c.presumedDoneOn, c.lastDoneOn);
}
