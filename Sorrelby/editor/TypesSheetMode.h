#pragma once
// The mode in which the categories sheet opens: to add a category, or to manage the
// existing ones. TypesSheetRequests keeps the open one.

namespace sorrelby {

enum class TypesSheetMode {
  newCategory,  // the sheet starts with one fresh category
  manage,
};

}  // namespace sorrelby
