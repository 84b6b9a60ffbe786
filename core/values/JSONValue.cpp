#include "core/values/JSONValue.h"

#include <algorithm>

#include "core/text/Text.h"

namespace sorrelby {

DecodingError::DecodingError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

namespace {
[[noreturn]] void mismatch(const char* wanted) {
  throw DecodingError(DecodingError::Kind::typeMismatch, std::string("expected ") + wanted);
}

bool keyLess(const JSONObject::Member& m, std::string_view key) { return Text::compareUTF16(m.first, key) < 0; }
}  // namespace

JSONObject::JSONObject(std::initializer_list<Member> members) {
  for (const auto& m : members) set(m.first, m.second);
}

const JSONValue* JSONObject::find(std::string_view key) const {
  auto it = std::lower_bound(members_.begin(), members_.end(), key, keyLess);
  if (it != members_.end() && it->first == key) return &it->second;
  for (const auto& m : members_) {
    if (Text::canonicallyEqual(m.first, key)) return &m.second;
  }
  return nullptr;
}

JSONValue* JSONObject::find(std::string_view key) {
  return const_cast<JSONValue*>(static_cast<const JSONObject*>(this)->find(key));
}

void JSONObject::set(std::string key, JSONValue value) {
  auto it = std::lower_bound(members_.begin(), members_.end(), key, keyLess);
  if (it != members_.end() && it->first == key) {
    it->second = std::move(value);
    return;
  }
  erase(key);  // a canonically equivalent spelling
  it = std::lower_bound(members_.begin(), members_.end(), key, keyLess);
  members_.insert(it, Member(std::move(key), std::move(value)));
}

bool JSONObject::erase(std::string_view key) {
  for (auto it = members_.begin(); it != members_.end(); ++it) {
    if (Text::canonicallyEqual(it->first, key)) {
      members_.erase(it);
      return true;
    }
  }
  return false;
}

bool operator==(const JSONObject& a, const JSONObject& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a) {
    const JSONValue* other = b.find(key);
    if (other == nullptr || !(*other == value)) return false;
  }
  return true;
}

const std::string& JSONValue::asString() const {
  if (!isString()) mismatch("a string");
  return std::get<std::string>(storage_);
}
double JSONValue::asNumber() const {
  if (!isNumber()) mismatch("a number");
  return std::get<double>(storage_);
}
bool JSONValue::asBool() const {
  if (!isBool()) mismatch("a boolean");
  return std::get<bool>(storage_);
}
const JSONValue::Array& JSONValue::asArray() const {
  if (!isArray()) mismatch("an array");
  return std::get<Array>(storage_);
}
JSONValue::Array& JSONValue::asArray() {
  if (!isArray()) mismatch("an array");
  return std::get<Array>(storage_);
}
const JSONValue::Object& JSONValue::asObject() const {
  if (!isObject()) mismatch("an object");
  return std::get<Object>(storage_);
}
JSONValue::Object& JSONValue::asObject() {
  if (!isObject()) mismatch("an object");
  return std::get<Object>(storage_);
}

bool operator==(const JSONValue& a, const JSONValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case JSONValue::Kind::string: return Text::canonicallyEqual(a.asString(), b.asString());
    case JSONValue::Kind::number: return a.asNumber() == b.asNumber();
    case JSONValue::Kind::boolean: return a.asBool() == b.asBool();
    case JSONValue::Kind::null: return true;
    case JSONValue::Kind::array: return a.asArray() == b.asArray();
    case JSONValue::Kind::object: return a.asObject() == b.asObject();
  }
  return false;
}

}  // namespace sorrelby
