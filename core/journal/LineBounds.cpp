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

}  // namespace

std::size_t valueCount(const JSONValue& value, std::size_t limit) {
  std::size_t n = 0;
  count(value, limit, n);
  return n;
}

bool rowWithinBounds(const JSONValue& row) {
  if (valueCount(row, maxRowValues) > maxRowValues) return false;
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
