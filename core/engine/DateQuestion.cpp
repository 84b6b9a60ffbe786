#include "core/engine/DateQuestion.h"

#include <string>
#include <type_traits>

#include "core/values/JSONCoding.h"

namespace sorrelby {

bool DateQuestion::comesBack() const noexcept {
  if (const auto* when = std::get_if<When>(&value)) return when->comesBack;
  return kind() == Kind::lastTime;
}

JSONValue toJSON(const DateQuestion& question) {
  JSONObject o;
  std::visit(
      [&o](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, DateQuestion::When>) {
          put(o, "kind", std::string("when"));
          put(o, "comesBack", c.comesBack);
        } else if constexpr (std::is_same_v<C, DateQuestion::Season>) {
          put(o, "kind", std::string("season"));
          put(o, "start", c.start);
          put(o, "end", c.end);
        } else if constexpr (std::is_same_v<C, DateQuestion::LastTime>) {
          put(o, "kind", std::string("lastTime"));
        } else if constexpr (std::is_same_v<C, DateQuestion::Validity>) {
          put(o, "kind", std::string("validity"));
        } else {
          put(o, "kind", std::string("none"));
        }
      },
      question.value);
  return JSONValue(std::move(o));
}

}  // namespace sorrelby
