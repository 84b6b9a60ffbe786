#pragma once
// Reading the engine's enumerations from their raw texts.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/values/JSONValue.h"

namespace sorrelby::detail {

// The case among `cases` whose raw text (found by ADL) is exactly `text`.
template <class E>
std::optional<E> caseWithRawText(std::string_view text, std::initializer_list<E> cases) {
  for (E c : cases) {
    if (rawText(c) == text) return c;
  }
  return std::nullopt;
}

// The case named by a JSON string, or DecodingError(dataCorrupted) naming the kind of value.
template <class E>
E decodeRawText(const JSONValue& json, std::optional<E> (*reader)(std::string_view), std::string_view what) {
  const std::string& text = json.asString();
  if (auto c = reader(text)) return *c;
  throw DecodingError(DecodingError::Kind::dataCorrupted,
                      "unknown " + std::string(what) + " \"" + text + "\"");
}

}  // namespace sorrelby::detail
