#pragma once
// The categories sheet asked for, and its mode: opened from the thing form's kind menu,
// closed by its working copy (TypesSheetState) on Done or Cancel, shown by its host
// (TypesSheetHost.qml). Made with the model by the program (and by tests), it tells the
// model at every change whether the sheet is open (AppModel::setTypesSheetOpen), the one
// answer of it that the model's open-sheet rule reads. Nothing here is stored; an equal
// value is stored without a signal. Main thread.

#include <optional>

#include <QObject>
#include <QPointer>

#include "Sorrelby/editor/TypesSheetMode.h"

namespace sorrelby {

class AppModel;

class TypesSheetRequests : public QObject {
  Q_OBJECT
  // The sheet asked for, in its mode; NoTypesSheet for none.
  Q_PROPERTY(sorrelby::TypesSheetRequests::Sheet sheet READ sheet NOTIFY sheetChanged)

 public:
  // TypesSheetMode's cases, then none.
  enum Sheet { NewCategory, ManageCategories, NoTypesSheet };
  Q_ENUM(Sheet)

  // Tells the model for as long as both live.
  explicit TypesSheetRequests(AppModel& model, QObject* parent = nullptr);

  const std::optional<TypesSheetMode>& mode() const noexcept { return mode_; }
  void setMode(std::optional<TypesSheetMode> mode);
  Sheet sheet() const noexcept;

  // Asks for the sheet in this mode; NoTypesSheet asks for nothing.
  Q_INVOKABLE void open(sorrelby::TypesSheetRequests::Sheet sheet);

 signals:
  void sheetChanged();

 private:
  QPointer<AppModel> model_;
  std::optional<TypesSheetMode> mode_;
};

}  // namespace sorrelby
