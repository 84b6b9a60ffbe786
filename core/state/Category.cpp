#include "core/state/Category.h"

#include "core/values/Hashing.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const Category& category) {
  JSONObject object;
  put(object, "id", category.id);
  put(object, "label", category.label);
  put(object, "color", category.color);
  put(object, "sortOrder", category.sortOrder);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Category& out) {
  const JSONObject& object = json.asObject();
  Category category;
  category.id = required<std::string>(object, "id");
  category.label = optional<std::string>(object, "label");
  category.color = required<std::string>(object, "color");
  category.sortOrder = optional<std::int64_t>(object, "sortOrder").value_or(0);
  out = std::move(category);
}

}  // namespace sorrelby

std::size_t std::hash<sorrelby::Category>::operator()(const sorrelby::Category& c) const noexcept {
  return sorrelby::detail::hashFields(c.id, c.label, c.color, c.sortOrder);
}
