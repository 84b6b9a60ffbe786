#include "core/state/Categories.h"

#include <algorithm>
#include <map>

#include "core/text/Text.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const OriginalCategory& category) {
  JSONObject object;
  put(object, "id", category.id);
  put(object, "color", category.color);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, OriginalCategory& out) {
  const auto& object = json.asObject();
  out = OriginalCategory{required<std::string>(object, "id"), required<std::string>(object, "color")};
}

JSONValue toJSON(const CategoryLine& line) {
  JSONObject object;
  put(object, "id", line.id);
  put(object, "label", line.label);
  put(object, "color", line.color);
  put(object, "isOriginal", line.isOriginal);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, CategoryLine& out) {
  const auto& object = json.asObject();
  out = CategoryLine{required<std::string>(object, "id"), optional<std::string>(object, "label"),
                     required<std::string>(object, "color"), required<bool>(object, "isOriginal")};
}

namespace Categories {
namespace {

bool textLess(std::string_view a, std::string_view b) { return Text::compareCanonical(a, b) < 0; }

// Built-in id -> its colour; the first of a repeated id counts.
std::map<std::string, std::string, std::less<>> originalColors(const std::vector<OriginalCategory>& originals) {
  std::map<std::string, std::string, std::less<>> colors;
  for (const auto& original : originals) colors.emplace(original.id, original.color);
  return colors;
}

}  // namespace

std::vector<CategoryLine> merged(const std::vector<OriginalCategory>& originals, const std::vector<Category>& records) {
  std::map<std::string_view, const Category*> byId;
  for (const auto& record : records) byId.emplace(record.id, &record);

  std::vector<CategoryLine> lines;
  lines.reserve(originals.size() + records.size());
  for (const auto& original : originals) {
    if (const auto found = byId.find(original.id); found != byId.end()) {
      lines.push_back({original.id, found->second->label, found->second->color, true});
    } else {
      lines.push_back({original.id, std::nullopt, original.color, true});
    }
  }

  const auto colors = originalColors(originals);
  std::vector<const Category*> own;
  for (const auto& record : records) {
    if (!colors.contains(record.id)) own.push_back(&record);
  }
  std::stable_sort(own.begin(), own.end(), [](const Category* a, const Category* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return textLess(a->id, b->id);
  });
  for (const Category* record : own) lines.push_back({record->id, record->label, record->color, false});
  return lines;
}

CategorySaving saving(const std::vector<Category>& edited, const std::set<std::string>& removed,
                      const std::vector<OriginalCategory>& originals) {
  const auto colors = originalColors(originals);
  CategorySaving result;
  for (const auto& category : edited) {
    const auto original = colors.find(category.id);
    const bool redundant = original != colors.end() && !category.label && category.color == original->second;
    if (redundant) {
      result.removals.push_back(category.id);
    } else {
      result.upserts.push_back(category);
    }
  }
  std::vector<std::string> ownRemoved;
  for (const auto& id : removed) {
    if (!colors.contains(id)) ownRemoved.push_back(id);
  }
  std::stable_sort(ownRemoved.begin(), ownRemoved.end(), textLess);
  result.removals.insert(result.removals.end(), ownRemoved.begin(), ownRemoved.end());
  return result;
}

std::string resolved(std::string_view id, const std::vector<CategoryLine>& lines) {
  const bool known = std::any_of(lines.begin(), lines.end(), [id](const CategoryLine& line) { return line.id == id; });
  return std::string(known ? id : fallbackId);
}

std::vector<std::string> filters(const std::vector<std::string>& ids, const std::set<std::string>& suggested) {
  std::vector<std::string> result;
  if (suggested.empty()) return result;
  for (const auto& id : ids) {
    if (suggested.contains(id)) result.push_back(id);
  }
  return result;
}

FilterSet toggled(const FilterSet& filters, const std::optional<std::string>& id) {
  if (!id) return {};
  FilterSet result = filters;
  if (!result.erase(*id)) result.insert(*id);
  return result;
}

bool shows(std::string_view id, const FilterSet& filters) {
  return filters.empty() || filters.find(std::string(id)) != filters.end();
}

std::optional<std::string> ownCategory(const FilterSet& filters) {
  if (filters.size() != 1) return std::nullopt;
  return *filters.begin();
}

}  // namespace Categories
}  // namespace sorrelby
