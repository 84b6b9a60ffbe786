#pragma once
// Category lines: the built-in categories merged with the user's category records,
// the records to write after the categories sheet, and the category filter chips.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/Category.h"

namespace sorrelby {

class JSONValue;

// A built-in category, as the app's resource lists it.
struct OriginalCategory {
  std::string id;
  // Palette colour key ("paletteSlate").
  std::string color;

  friend bool operator==(const OriginalCategory&, const OriginalCategory&) = default;
};

// {"id", "color"}, both required strings.
JSONValue toJSON(const OriginalCategory& category);
void fromJSON(const JSONValue& json, OriginalCategory& out);

// One line of the merged list that the app shows and styles.
struct CategoryLine {
  std::string id;
  // The label the user gave; absent when none (the app then names a built-in category itself).
  std::optional<std::string> label;
  // The palette colour key in force.
  std::string color;
  // True for a built-in category, false for an own one.
  bool isOriginal = false;

  friend bool operator==(const CategoryLine&, const CategoryLine&) = default;
};

// {"id", "label" (only when present), "color", "isOriginal"}.
JSONValue toJSON(const CategoryLine& line);
void fromJSON(const JSONValue& json, CategoryLine& out);

// The records to write and the ids to delete after the categories sheet.
struct CategorySaving {
  std::vector<Category> upserts;
  std::vector<std::string> removals;

  friend bool operator==(const CategorySaving&, const CategorySaving&) = default;
};

namespace Categories {

// The categories picked as filters; empty means that everything is shown.
using FilterSet = std::set<std::string>;

// The catch-all category.
inline constexpr std::string_view fallbackId = "other";

// One line per built-in category in resource order (a record with its id gives its
// label and colour), then the own categories by sortOrder, then by id in text order.
// Where records share an id, the first changes the built-in category.
std::vector<CategoryLine> merged(const std::vector<OriginalCategory>& originals, const std::vector<Category>& records);

// Edited categories that only restate a built-in category (its id, no label, its
// colour) become removals, the others upserts; then the removed ids that are not
// built-in, in text order. A built-in category cannot be removed.
CategorySaving saving(const std::vector<Category>& edited, const std::set<std::string>& removed,
                      const std::vector<OriginalCategory>& originals);

// The id when some line has it, otherwise fallbackId.
std::string resolved(std::string_view id, const std::vector<CategoryLine>& lines);

// The ids of `ids` that are in `suggested`, in list order, repeats kept.
std::vector<std::string> filters(const std::vector<std::string>& ids, const std::set<std::string>& suggested);

// No id: the empty set (show everything); an id in the set: the set without it;
// any other id: the set with it.
FilterSet toggled(const FilterSet& filters, const std::optional<std::string>& id);

// True when no filter is set or the filters hold the id.
bool shows(std::string_view id, const FilterSet& filters);

// The one id of a set that holds exactly one.
std::optional<std::string> ownCategory(const FilterSet& filters);

}  // namespace Categories
}  // namespace sorrelby
