#pragma once
// The user's own record of a category: an own category, or a changed label or
// colour of a built-in one (same id).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorrelby {

class JSONValue;

struct Category {
  // Equal to a built-in category's id when the record changes that category.
  std::string id;
  // Absent when the user gave no name.
  std::optional<std::string> label;
  // A palette colour key ("paletteTeal").
  std::string color;
  // Position among the user's own categories, smaller first.
  std::int64_t sortOrder = 0;

  friend bool operator==(const Category&, const Category&) = default;
};

// "label" written only when present, read as absent when missing or null; "color"
// required; "sortOrder" always written, read as 0 when missing or null.
JSONValue toJSON(const Category& category);
void fromJSON(const JSONValue& json, Category& out);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::Category> {
  std::size_t operator()(const sorrelby::Category& category) const noexcept;
};
