#include "platform/defaults/DefaultsValue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/values/Digest.h"

namespace sorrelby {

namespace {

using Json = nlohmann::json;

constexpr int deepestNesting = 64;

std::optional<Json> tagged(const DefaultsValue& value) {
  struct Visitor {
    std::optional<Json> operator()(bool b) const { return Json{{"bool", b}}; }
    std::optional<Json> operator()(std::int64_t n) const { return Json{{"int", n}}; }
    std::optional<Json> operator()(double d) const {
      if (!std::isfinite(d)) return std::nullopt;
      return Json{{"double", d}};
    }
    std::optional<Json> operator()(const std::string& s) const { return Json{{"text", s}}; }
    std::optional<Json> operator()(const DefaultsValue::Data& d) const {
      return Json{{"data", Base64::encoded(d.bytes)}};
    }
    std::optional<Json> operator()(const DefaultsValue::List& list) const {
      Json members = Json::array();
      for (const auto& member : list) {
        auto json = tagged(member);
        if (!json) return std::nullopt;
        members.push_back(std::move(*json));
      }
      return Json{{"list", std::move(members)}};
    }
    std::optional<Json> operator()(const DefaultsValue::Dictionary& dictionary) const {
      Json members = Json::object();
      for (const auto& [key, member] : dictionary) {
        auto json = tagged(member);
        if (!json) return std::nullopt;
        members[key] = std::move(*json);
      }
      return Json{{"dict", std::move(members)}};
    }
  };
  return std::visit(Visitor{}, value.storage());
}

std::optional<DefaultsValue> untagged(const Json& json, int depth) {
  if (depth > deepestNesting || !json.is_object() || json.size() != 1) return std::nullopt;
  // The object's own iterator: its key and value live in the object, not in a
  // temporary of the items range.
  const auto only = json.begin();
  const std::string& kind = only.key();
  const Json& content = only.value();
  if (kind == "bool" && content.is_boolean()) return DefaultsValue(content.get<bool>());
  if (kind == "int" && content.is_number_integer()) {
    if (content.is_number_unsigned() &&
        content.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return DefaultsValue(content.get<std::int64_t>());
  }
  if (kind == "double" && content.is_number()) return DefaultsValue(content.get<double>());
  if (kind == "text" && content.is_string()) return DefaultsValue(content.get<std::string>());
  if (kind == "data" && content.is_string()) {
    auto bytes = Base64::decoded(content.get_ref<const std::string&>());
    if (!bytes) return std::nullopt;
    return DefaultsValue(DefaultsValue::Data{std::move(*bytes)});
  }
  if (kind == "list" && content.is_array()) {
    DefaultsValue::List list;
    for (const auto& member : content) {
      auto value = untagged(member, depth + 1);
      if (!value) return std::nullopt;
      list.push_back(std::move(*value));
    }
    return DefaultsValue(std::move(list));
  }
  if (kind == "dict" && content.is_object()) {
    DefaultsValue::Dictionary dictionary;
    for (const auto& [key, member] : content.items()) {
      auto value = untagged(member, depth + 1);
      if (!value) return std::nullopt;
      dictionary.emplace(key, std::move(*value));
    }
    return DefaultsValue(std::move(dictionary));
  }
  return std::nullopt;
}

std::optional<DefaultsValue> literal(const Json& json, int depth) {
  if (depth > deepestNesting) return std::nullopt;
  switch (json.type()) {
    case Json::value_t::boolean:
      return DefaultsValue(json.get<bool>());
    case Json::value_t::number_integer:
      return DefaultsValue(json.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      if (json.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return DefaultsValue(json.get<std::int64_t>());
      }
      return DefaultsValue(json.get<double>());
    case Json::value_t::number_float:
      return DefaultsValue(json.get<double>());
    case Json::value_t::string:
      return DefaultsValue(json.get<std::string>());
    case Json::value_t::array: {
      DefaultsValue::List list;
      for (const auto& member : json) {
        auto value = literal(member, depth + 1);
        if (!value) return std::nullopt;
        list.push_back(std::move(*value));
      }
      return DefaultsValue(std::move(list));
    }
    case Json::value_t::object: {
      DefaultsValue::Dictionary dictionary;
      for (const auto& [key, member] : json.items()) {
        auto value = literal(member, depth + 1);
        if (!value) return std::nullopt;
        dictionary.emplace(key, std::move(*value));
      }
      return DefaultsValue(std::move(dictionary));
    }
    default:
      return std::nullopt;  // null, or what the parser could not read
  }
}

}  // namespace

std::optional<std::string> DefaultsValue::storedText(Unstorable* why) const {
  auto json = tagged(*this);
  if (!json) {
    if (why != nullptr) *why = Unstorable::notFinite;
    return std::nullopt;
  }
  try {
    return json->dump(-1, ' ', false, Json::error_handler_t::strict);
  } catch (const Json::type_error&) {
    // Invalid UTF-8: replaced, it would read back as another text.
    if (why != nullptr) *why = Unstorable::notUTF8;
    return std::nullopt;
  }
}

std::optional<DefaultsValue> DefaultsValue::fromStoredText(std::string_view text) {
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return untagged(json, 0);
}

DefaultsValue DefaultsValue::fromArgument(std::string_view text) {
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_discarded()) {
    if (auto value = literal(json, 0)) return std::move(*value);
  }
  return DefaultsValue(text);
}

}  // namespace sorrelby
