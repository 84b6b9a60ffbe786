#include "core/values/JSONCoding.h"

#include <cmath>
#include <limits>

namespace sorrelby {

void fromJSON(const JSONValue& json, std::string& out) { out = json.asString(); }
void fromJSON(const JSONValue& json, bool& out) { out = json.asBool(); }
void fromJSON(const JSONValue& json, double& out) { out = json.asNumber(); }

void fromJSON(const JSONValue& json, std::int64_t& out) {
  const double d = json.asNumber();
  // [-2^63, 2^63): the doubles that convert to int64 exactly.
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || std::trunc(d) != d) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, "number does not fit a 64-bit integer");
  }
  out = static_cast<std::int64_t>(d);
}

void fromJSON(const JSONValue& json, int& out) {
  std::int64_t n = 0;
  fromJSON(json, n);
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, "number does not fit a 32-bit integer");
  }
  out = static_cast<int>(n);
}

void rethrowInMember(const DecodingError& error, std::string_view key) {
  throw DecodingError(error.kind(), std::string(key) + ": " + error.message());
}

const JSONValue& requiredMember(const JSONObject& object, std::string_view key) {
  const JSONValue* v = object.find(key);
  if (v == nullptr) throw DecodingError(DecodingError::Kind::keyNotFound, "missing key \"" + std::string(key) + "\"");
  if (v->isNull()) throw DecodingError(DecodingError::Kind::valueNotFound, "null for key \"" + std::string(key) + "\"");
  return *v;
}

}  // namespace sorrelby
