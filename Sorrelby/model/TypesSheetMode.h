#pragma once
// The mode in which the categories sheet opens: to add a category, or to manage the
// existing ones. The app model keeps the open one.

#include <optional>
#include <string_view>

namespace sorrelby {

enum class TypesSheetMode {
  newCategory,  // raw text "new" (a keyword in C++): the sheet starts with one fresh category
  manage,       // raw text "manage"
};

std::string_view rawText(TypesSheetMode mode) noexcept;
std::optional<TypesSheetMode> typesSheetModeFromRawText(std::string_view text);

}  // namespace sorrelby
