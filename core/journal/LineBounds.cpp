#include "core/journal/LineBounds.h"

#include <string_view>

#include "core/state/GlobalState.h"

namespace sorrelby::LineBounds {

namespace {

void count(const JSONValue& value, std::size_t limit, std::size_t& n) {
  if (++n > limit) return;
  if (value.isArray()) {
    for (const JSONValue& element : value.asArray()) {
      count(element, limit, n);
      if (n > limit) return;
    }
  } else if (value.isObject()) {
    for (const auto& member : value.asObject()) {
      ++n;
      count(member.second, limit, n);
      if (n > limit) return;
    }
  }
}

// Adds to `bytes` at least the length of the value's canonical text
// (JSONValue::appendCanonicalText): for a string or a key, its quotes and six
// bytes for each of its bytes (the longest escape, or the replacement of an
// ill-formed byte); for any other scalar, 64 bytes (its writer's whole buffer);
// for a container, its brackets and a separator after each element or member
// (a key's colon besides). Stops once past `limit`.
void measure(const JSONValue& value, std::size_t limit, std::size_t& bytes) {
  constexpr std::size_t scalarBytes = 64;
  constexpr std::size_t bytesPerTextByte = 6;
  const auto text = [&](const std::string& chars) { bytes += 2 + bytesPerTextByte * chars.size(); };
  if (value.isString()) {
    text(value.asString());
  } else if (value.isArray()) {
    bytes += 2;
    for (const JSONValue& element : value.asArray()) {
      measure(element, limit, bytes);
      bytes += 1;
      if (bytes > limit) return;
    }
  } else if (value.isObject()) {
    bytes += 2;
    for (const auto& member : value.asObject()) {
      text(member.first);
      measure(member.second, limit, bytes);
      bytes += 2;
      if (bytes > limit) return;
    }
  } else {
    bytes += scalarBytes;
  }
}

}  // namespace

std::size_t valueCount(const JSONValue& value, std::size_t limit) {
  std::size_t n = 0;
  count(value, limit, n);
  return n;
}

bool rowWithinBounds(const JSONValue& row) {
  if (valueCount(row, maxRowValues) > maxRowValues) return false;
  // A row whose text cannot reach the bound is not written to be measured.
  std::size_t bound = 0;
  measure(row, maxRowBytes, bound);
  if (bound <= maxRowBytes) return true;
  // Within the value bound, the text is at most a few MiB: written once to be measured.
  std::string text;
  row.appendCanonicalText(text);
  return text.size() <= maxRowBytes;
}

std::vector<std::string> removeRowsBeyondBounds(JSONValue& state) {
  std::vector<std::string> refused;
  if (!state.isObject()) return refused;
  for (auto& [table, rows] : state.asObject()) {
    if (!rows.isObject()) continue;  // the state's own reading refuses it
    std::vector<std::string> beyond;
    for (const auto& [id, row] : rows.asObject()) {
      if (id.size() > maxRowBytes || !rowWithinBounds(row)) beyond.push_back(id);
    }
    for (const std::string& id : beyond) {
      rows.asObject().erase(id);
      refused.push_back(table == "tombstones" ? id : GlobalState::tombstoneKey(table, id));
    }
  }
  return refused;
}

}  // namespace sorrelby::LineBounds
