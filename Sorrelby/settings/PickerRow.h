#pragma once
// One row of a settings picker, as the views draw it: a choice, or a header or a
// divider between groups of choices, which cannot be chosen.

#include <string>
#include <vector>

#include <QObject>
#include <QVariantList>

namespace sorrelby {

// The kinds of rows as the views compare them, case for case PickerRow::Kind's.
namespace PickerRowKind {
Q_NAMESPACE
enum Kind { Option, Header, Separator };
Q_ENUM_NS(Kind)
}  // namespace PickerRowKind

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

// Each row as {kind (a PickerRowKind::Kind), text, value}.
QVariantList pickerRowList(const std::vector<PickerRow>& rows);

}  // namespace sorrelby
