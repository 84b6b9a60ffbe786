#include "Sorrelby/theme/CategoryStyles.h"

#include <array>
#include <new>
#include <utility>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/theme/ThemeColor.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace {

struct BuiltIn {
  std::string_view id;
  std::string_view nameKey;
  std::string_view symbol;
};

// The built-in categories the program knows by name and symbol.
constexpr std::array<BuiltIn, 6> builtIns = {{
    {"health", "category.health", "cross.case.fill"},
    {"home", "category.home", "house.fill"},
    {"car", "category.car", "car.fill"},
    {"papers", "category.papers", "doc.text.fill"},
    {"family", "category.family", "person.2.fill"},
    {Categories::fallbackId, "category.other", "sparkles"},
}};

constexpr std::string_view ownCategorySymbol = "tag.fill";
constexpr std::string_view unknownCategorySymbol = "sparkles";

const BuiltIn* builtIn(std::string_view id) {
  for (const BuiltIn& known : builtIns) {
    if (known.id == id) return &known;
  }
  return nullptr;
}

}  // namespace

CategoryStyles::CategoryStyles(std::vector<OriginalCategory> originals) : originals_(std::move(originals)) {
  update(Table());
}

CategoryStyles& CategoryStyles::shared() {
  static CategoryStyles instance(readOriginals(*ResourceBundle::main()));
  return instance;
}

std::vector<OriginalCategory> CategoryStyles::decodeOriginals(const JSONValue& file) {
  return required<std::vector<OriginalCategory>>(file.asObject(), "categories");
}

std::vector<OriginalCategory> CategoryStyles::readOriginals(const ResourceBundle& bundle) {
  const auto bytes = bundle.contents("categories", "json");
  if (!bytes) return {};
  try {
    return decodeOriginals(JSONValue::parse(*bytes));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return {};
  }
}

bool CategoryStyles::update(const Table& categories) {
  std::vector<Category> records;
  records.reserve(categories.size());
  for (const auto& [recordId, record] : categories) records.push_back(record.value);

  std::vector<Style> styles;
  const auto lines = Categories::merged(originals_, records);
  styles.reserve(lines.size());
  for (const CategoryLine& line : lines) {
    std::string name;
    if (line.label) {
      name = *line.label;
    } else if (line.isOriginal) {
      name = builtInName(line.id);
    } else {
      name = localizedString("types.add");
    }
    styles.push_back(Style{line.id, std::move(name), line.label, line.color, line.isOriginal});
  }
  if (styles == all_) return false;
  all_ = std::move(styles);
  return true;
}

CategoryStyles::Style CategoryStyles::style(std::string_view id) const {
  const Style* other = nullptr;
  for (const Style& style : all_) {
    if (style.id == id) return style;
    if (other == nullptr && style.id == Categories::fallbackId) other = &style;
  }
  if (other != nullptr) return *other;
  return Style{std::string(Categories::fallbackId), builtInName(Categories::fallbackId), std::nullopt,
               std::string(Color::paletteSlate.name), true};
}

std::vector<std::string> CategoryStyles::allIds() const {
  std::vector<std::string> ids;
  ids.reserve(all_.size());
  for (const Style& style : all_) ids.push_back(style.id);
  return ids;
}

std::string_view CategoryStyles::symbolName(std::string_view id) const {
  if (const BuiltIn* known = builtIn(id)) return known->symbol;
  return style(id).id == id ? ownCategorySymbol : unknownCategorySymbol;
}

std::string CategoryStyles::builtInName(std::string_view id) {
  const BuiltIn* known = builtIn(id);
  return localizedString(known != nullptr ? known->nameKey : "category.other");
}

}  // namespace sorrelby
