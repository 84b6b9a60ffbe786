#include "core/engine/DateAnswer.h"

#include <string>
#include <type_traits>

#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const DateAnswer& answer) {
  JSONObject o;
  std::visit(
      [&o](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, DateAnswer::Within>) {
          put(o, "way", std::string("within"));
          put(o, "duration", c.span);
        } else if constexpr (std::is_same_v<C, DateAnswer::Before>) {
          put(o, "way", std::string("before"));
          put(o, "date", c.day);
        } else if constexpr (std::is_same_v<C, DateAnswer::LastOn>) {
          put(o, "way", std::string("lastOn"));
          put(o, "date", c.day);
        } else if constexpr (std::is_same_v<C, DateAnswer::LastAgo>) {
          put(o, "way", std::string("lastAgo"));
          put(o, "duration", c.span);
        } else {
          put(o, "way", std::string("asap"));
        }
      },
      answer.value);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, DateAnswer& out) {
  const JSONObject& o = json.asObject();
  const auto way = required<std::string>(o, "way");
  if (way == "within") {
    out = DateAnswer::within(required<DateDuration>(o, "duration"));
  } else if (way == "before") {
    out = DateAnswer::before(required<CalendarDate>(o, "date"));
  } else if (way == "lastOn") {
    out = DateAnswer::lastOn(required<CalendarDate>(o, "date"));
  } else if (way == "lastAgo") {
    out = DateAnswer::lastAgo(required<DateDuration>(o, "duration"));
  } else if (way == "asap") {
    out = DateAnswer::asap();
  } else {
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown way " + way);
  }
}

}  // namespace sorrelby
