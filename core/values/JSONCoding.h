#pragma once
// Typed coding of records to and from JSONValue.
//
// Every codable type T has two free functions found by argument-dependent lookup:
//   JSONValue toJSON(const T&);
//   void fromJSON(const JSONValue&, T& out);   // throws DecodingError (or the type's own reader error)
// Records use required()/optional() to read members and put() to write them:
// a missing or null required member fails; a missing or null optional member is
// absent; an absent optional member writes no key.

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/JSONValue.h"
#include "core/values/OptionalDate.h"
#include "core/values/OptionalText.h"
#include "core/values/SharedText.h"

namespace sorrelby {

// Primitives. A boolean is never read as a number and a number never as a boolean.
inline JSONValue toJSON(const std::string& s) { return JSONValue(s); }
inline JSONValue toJSON(std::string_view s) { return JSONValue(s); }
inline JSONValue toJSON(const SharedText& s) { return JSONValue(s.str()); }
// Without this, a string literal would convert to bool and be written as true.
inline JSONValue toJSON(const char* s) { return JSONValue(s); }
inline JSONValue toJSON(bool b) { return JSONValue(b); }
inline JSONValue toJSON(double d) { return JSONValue(d); }
inline JSONValue toJSON(std::int64_t n) { return JSONValue(n); }
inline JSONValue toJSON(int n) { return JSONValue(n); }
inline JSONValue toJSON(const JSONValue& v) { return v; }

void fromJSON(const JSONValue& json, std::string& out);
inline void fromJSON(const JSONValue& json, SharedText& out) {
  std::string text;
  fromJSON(json, text);
  out = SharedText(std::move(text));
}
void fromJSON(const JSONValue& json, bool& out);
void fromJSON(const JSONValue& json, double& out);
// An integral number within the 64-bit signed range; anything else fails.
void fromJSON(const JSONValue& json, std::int64_t& out);
void fromJSON(const JSONValue& json, int& out);
inline void fromJSON(const JSONValue& json, JSONValue& out) { out = json; }

template <class T>
JSONValue toJSON(const std::vector<T>& items) {
  JSONValue::Array a;
  a.reserve(items.size());
  for (const auto& item : items) a.push_back(toJSON(item));
  return JSONValue(std::move(a));
}

template <class T>
void fromJSON(const JSONValue& json, std::vector<T>& out) {
  const auto& a = json.asArray();
  std::vector<T> result;
  result.reserve(a.size());
  for (const auto& element : a) {
    T item{};
    fromJSON(element, item);
    result.push_back(std::move(item));
  }
  out = std::move(result);
}

template <class T>
JSONValue toJSON(const std::map<std::string, T>& items) {
  JSONObject o;
  for (const auto& [key, value] : items) o.set(key, toJSON(value));
  return JSONValue(std::move(o));
}

template <class T>
void fromJSON(const JSONValue& json, std::map<std::string, T>& out) {
  std::map<std::string, T> result;
  for (const auto& [key, value] : json.asObject()) {
    T item{};
    fromJSON(value, item);
    result.emplace(key, std::move(item));
  }
  out = std::move(result);
}

// Decodes a value of type T (which must be default-constructible).
template <class T>
T decodeAs(const JSONValue& json) {
  T out{};
  fromJSON(json, out);
  return out;
}

// What toJSON(value) does not hold of `stored`, the JSON that `value` was read
// from: stored.unknownPart(toJSON(value)). A record type may overload it, beside
// its own declaration so that every caller sees the overload, to tell the same
// result without writing the value (JSONValue::unknownPartBy).
template <class T>
std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const T& value) {
  return stored.unknownPart(toJSON(value));
}
// A text is written as no object, so nothing of `stored` is unknown beside it.
inline std::optional<JSONValue> unknownPartAfterReading(const JSONValue& /*stored*/, const std::string& /*value*/) {
  return std::nullopt;
}

// Throws DecodingError(keyNotFound) for a missing member, (valueNotFound) for null.
const JSONValue& requiredMember(const JSONObject& object, std::string_view key);

// The same error with the member's key put in front of its message, so that an
// error deep inside a record says where it is: "value: schedule: expected a string".
[[noreturn]] void rethrowInMember(const DecodingError& error, std::string_view key);

template <class T>
T required(const JSONObject& object, std::string_view key) {
  const JSONValue& member = requiredMember(object, key);
  try {
    return decodeAs<T>(member);
  } catch (const DecodingError& error) {
    rethrowInMember(error, key);
  }
}

template <class T>
std::optional<T> optional(const JSONObject& object, std::string_view key) {
  const JSONValue* v = object.find(key);
  if (v == nullptr || v->isNull()) return std::nullopt;
  try {
    return decodeAs<T>(*v);
  } catch (const DecodingError& error) {
    rethrowInMember(error, key);
  }
}

template <class T>
void put(JSONObject& object, std::string key, const T& value) {
  object.set(std::move(key), toJSON(value));
}

template <class T>
void put(JSONObject& object, std::string key, const std::optional<T>& value) {
  if (value) object.set(std::move(key), toJSON(*value));
}

inline void put(JSONObject& object, std::string key, const OptionalText& value) {
  if (value) object.set(std::move(key), toJSON(*value));
}

inline void put(JSONObject& object, std::string key, const OptionalDate& value) {
  if (value) object.set(std::move(key), toJSON(*value));
}

}  // namespace sorrelby
