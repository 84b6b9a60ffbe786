#include "core/calendar/CopyFollow.h"

#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby::CopyFollow {

namespace {

Decision bothPresent(const Input& input) {
  const Base& base = *input.base;
  const Copy& copy = *input.copy;
  const Moment baseMoment{base.date, base.time};
  const Moment copyMoment{copy.date, copy.time};
  if (baseMoment == copyMoment) return {Action::none(), Agreement{baseMoment, copyMoment}};

  switch (BookingFollow::detail::leader(input.last, baseMoment, copyMoment, base.updatedAt, copy.modifiedAt)) {
    case BookingFollow::detail::Leader::none:
      return {Action::none(), input.last};
    case BookingFollow::detail::Leader::program:
      return {Action::moveCopy(baseMoment), Agreement{baseMoment, baseMoment}};
    case BookingFollow::detail::Leader::calendar:
      break;
  }
  // A past event, or an appointment the copy would move before its booking day,
  // stays; the two moments are recorded as they stand.
  if (base.date < input.today || (base.bookedOn && copy.date < *base.bookedOn)) {
    return {Action::none(), Agreement{baseMoment, copyMoment}};
  }
  return {Action::moveBase(copyMoment), Agreement{copyMoment, copyMoment}};
}

}  // namespace

std::string_view rawText(Action::Kind kind) noexcept {
  switch (kind) {
    case Action::Kind::moveCopy:
      return "moveCopy";
    case Action::Kind::moveBase:
      return "moveBase";
    case Action::Kind::none:
      return "none";
    case Action::Kind::removeCopy:
      return "removeCopy";
    case Action::Kind::deleteBase:
      return "deleteBase";
  }
  return "none";
}

Decision decide(const Input& input) {
  if (input.base && input.copy) return bothPresent(input);
  if (input.base) {
    if (input.last && input.calendarVisible && input.base->date >= input.today) {
      return {Action::deleteBase(), std::nullopt};
    }
    return {Action::none(), input.last};
  }
  if (input.copy && input.last && Moment{input.copy->date, input.copy->time} == input.last->event) {
    return {Action::removeCopy(), std::nullopt};
  }
  return {Action::none(), std::nullopt};
}

JSONValue toJSON(const Base& base) {
  JSONObject object;
  put(object, "date", base.date);
  put(object, "time", base.time);
  put(object, "updatedAt", base.updatedAt);
  put(object, "bookedOn", base.bookedOn);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Base& out) {
  const JSONObject& object = json.asObject();
  out = Base{required<CalendarDate>(object, "date"), optional<std::string>(object, "time"),
             required<std::string>(object, "updatedAt"), optional<CalendarDate>(object, "bookedOn")};
}

JSONValue toJSON(const Copy& copy) {
  JSONObject object;
  put(object, "date", copy.date);
  put(object, "time", copy.time);
  put(object, "modifiedAt", copy.modifiedAt);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Copy& out) {
  const JSONObject& object = json.asObject();
  out = Copy{required<CalendarDate>(object, "date"), optional<std::string>(object, "time"),
             optional<std::string>(object, "modifiedAt")};
}

JSONValue toJSON(const Input& input) {
  JSONObject object;
  put(object, "today", input.today);
  put(object, "base", input.base);
  put(object, "copy", input.copy);
  put(object, "last", input.last);
  put(object, "calendarVisible", input.calendarVisible);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Input& out) {
  const JSONObject& object = json.asObject();
  Input input;
  input.today = required<CalendarDate>(object, "today");
  input.base = optional<Base>(object, "base");
  input.copy = optional<Copy>(object, "copy");
  input.last = optional<Agreement>(object, "last");
  input.calendarVisible = required<bool>(object, "calendarVisible");
  out = std::move(input);
}

JSONValue toJSON(const Decision& decision) {
  return BookingFollow::detail::decisionJSON(rawText(decision.action.kind), decision.action.moment, decision.last);
}

}  // namespace sorrelby::CopyFollow
