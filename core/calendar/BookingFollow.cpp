#include "core/calendar/BookingFollow.h"

#include "core/engine/Occurrence.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby::BookingFollow {

namespace {

Decision followEvent(const Input& input, const Moment& eventMoment) {
  // An event moved before the day the appointment was booked is not followed.
  if (input.event->date < input.booking.bookedOn) return {Action::none(), input.last};
  return {Action::rescheduleBooking(eventMoment), Agreement{eventMoment, eventMoment}};
}

Decision followBooking(const Input& input, const Moment& bookingMoment) {
  const Moment target{input.booking.date, input.booking.time.value_or(input.defaultTime)};
  return {Action::moveEvent(target), Agreement{bookingMoment, target}};
}

}  // namespace

std::string_view rawText(Action::Kind kind) noexcept {
  switch (kind) {
    case Action::Kind::rescheduleBooking:
      return "rescheduleBooking";
    case Action::Kind::moveEvent:
      return "moveEvent";
    case Action::Kind::none:
      return "none";
    case Action::Kind::cancelBooking:
      return "cancelBooking";
  }
  return "none";
}

Decision decide(const Input& input) {
  const Booking& booking = input.booking;
  if (booking.date < input.today) return {Action::none(), input.last};

  if (!input.event) {
    if (input.last && input.calendarVisible) return {Action::cancelBooking(), std::nullopt};
    return {Action::none(), input.last};
  }
  const Event& event = *input.event;
  const Moment bookingMoment{booking.date, booking.time};
  const Moment eventMoment{event.date, event.time};

  // Agreeing now: a booking without time agrees with an event at the default time.
  if (event.date == booking.date && event.time && *event.time == booking.time.value_or(input.defaultTime)) {
    return {Action::none(), Agreement{bookingMoment, eventMoment}};
  }

  switch (detail::leader(input.last, bookingMoment, eventMoment, booking.updatedAt, event.modifiedAt)) {
    case detail::Leader::none:
      return {Action::none(), input.last};
    case detail::Leader::calendar:
      return followEvent(input, eventMoment);
    case detail::Leader::program:
      break;
  }
  return followBooking(input, bookingMoment);
}

bool canRestore(const std::optional<Occurrence>& occurrence, CalendarDate until, CalendarDate today) {
  return until >= today && occurrence && !occurrence->outcome && !occurrence->appointmentDate;
}

JSONValue toJSON(const Moment& moment) {
  JSONObject object;
  put(object, "date", moment.date);
  put(object, "time", moment.time);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Moment& out) {
  const JSONObject& object = json.asObject();
  out = Moment{required<CalendarDate>(object, "date"), optional<std::string>(object, "time")};
}

JSONValue toJSON(const Booking& booking) {
  JSONObject object;
  put(object, "date", booking.date);
  put(object, "time", booking.time);
  put(object, "bookedOn", booking.bookedOn);
  put(object, "updatedAt", booking.updatedAt);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Booking& out) {
  const JSONObject& object = json.asObject();
  out = Booking{required<CalendarDate>(object, "date"), optional<std::string>(object, "time"),
                required<CalendarDate>(object, "bookedOn"), required<std::string>(object, "updatedAt")};
}

JSONValue toJSON(const Event& event) {
  JSONObject object;
  put(object, "date", event.date);
  put(object, "time", event.time);
  put(object, "modifiedAt", event.modifiedAt);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Event& out) {
  const JSONObject& object = json.asObject();
  out = Event{required<CalendarDate>(object, "date"), optional<std::string>(object, "time"),
              optional<std::string>(object, "modifiedAt")};
}

JSONValue toJSON(const Agreement& agreement) {
  JSONObject object;
  put(object, "booking", agreement.booking);
  put(object, "event", agreement.event);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Agreement& out) {
  const JSONObject& object = json.asObject();
  out = Agreement{required<Moment>(object, "booking"), required<Moment>(object, "event")};
}

JSONValue toJSON(const Input& input) {
  JSONObject object;
  put(object, "today", input.today);
  put(object, "defaultTime", input.defaultTime);
  put(object, "booking", input.booking);
  put(object, "event", input.event);
  put(object, "last", input.last);
  put(object, "calendarVisible", input.calendarVisible);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Input& out) {
  const JSONObject& object = json.asObject();
  Input input;
  input.today = required<CalendarDate>(object, "today");
  input.defaultTime = required<std::string>(object, "defaultTime");
  input.booking = required<Booking>(object, "booking");
  input.event = optional<Event>(object, "event");
  input.last = optional<Agreement>(object, "last");
  input.calendarVisible = required<bool>(object, "calendarVisible");
  out = std::move(input);
}

JSONValue toJSON(const Decision& decision) {
  return detail::decisionJSON(rawText(decision.action.kind), decision.action.moment, decision.last);
}

detail::Leader detail::leader(const std::optional<Agreement>& last, const Moment& program, const Moment& calendar,
                              std::string_view programStamp, const std::optional<std::string>& calendarStamp) {
  if (last) {
    const bool programMoved = program != last->booking;
    const bool calendarMoved = calendar != last->event;
    if (!programMoved && !calendarMoved) return Leader::none;
    if (programMoved != calendarMoved) return programMoved ? Leader::program : Leader::calendar;
  }
  return calendarStamp && programStamp < *calendarStamp ? Leader::calendar : Leader::program;
}

JSONValue detail::decisionJSON(std::string_view action, const std::optional<Moment>& moment,
                               const std::optional<Agreement>& last) {
  JSONObject object;
  put(object, "action", action);
  if (moment) {
    put(object, "date", moment->date);
    put(object, "time", moment->time);
  }
  put(object, "last", last);
  return JSONValue(std::move(object));
}

}  // namespace sorrelby::BookingFollow
