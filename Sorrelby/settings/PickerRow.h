#pragma once
// One row of a settings picker, as the views draw it: a choice, or a header or a
// divider between groups of choices, which cannot be chosen.

#include <string>
#include <vector>

#include <QObject>
#include <QString>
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

// A picker row as QML reads it.
struct OptionRow {
  Q_GADGET
  Q_PROPERTY(sorrelby::PickerRowKind::Kind kind MEMBER kind)
  Q_PROPERTY(QString text MEMBER text)
  // What choosing it gives; empty for headers and dividers.
  Q_PROPERTY(QString value MEMBER value)

 public:
  PickerRowKind::Kind kind = PickerRowKind::Option;
  QString text;
  QString value;

  bool operator==(const OptionRow&) const = default;
};

// An option row of that text and value.
OptionRow optionRow(const QString& text, const QString& value);

// Each row as an OptionRow.
QVariantList pickerRowList(const std::vector<PickerRow>& rows);

}  // namespace sorrelby
