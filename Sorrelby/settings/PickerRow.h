#pragma once
// One row of a settings picker, as the views draw it: a choice, or a header or a
// divider between groups of choices, which cannot be chosen.

#include <string>
#include <vector>

#include <QVariantList>

namespace sorrelby {

struct PickerRow {
  enum class Kind { option, header, separator };
  Kind kind = Kind::option;
  std::string text;
  // What choosing it gives; empty for headers and dividers.
  std::string value;

  static PickerRow option(std::string text, std::string value) {
    return {Kind::option, std::move(text), std::move(value)};
  }
  static PickerRow header(std::string text) { return {Kind::header, std::move(text), {}}; }
  static PickerRow separator() { return {Kind::separator, {}, {}}; }

  friend bool operator==(const PickerRow&, const PickerRow&) = default;
};

// Each row as {kind: "option" | "header" | "separator", text, value}.
QVariantList pickerRowList(const std::vector<PickerRow>& rows);

}  // namespace sorrelby
