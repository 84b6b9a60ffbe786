#pragma once
// The categories sheet's working copy (TypesSheetState, in the app library) as the QML
// type TypesSheetState, and TypesSheets, which makes one for each showing of the sheet
// and answers what its host writes back after a save.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqml.h>

#include "Sorrelby/editor/TypesSheetState.h"

namespace sorrelby {

struct TypesSheetStateForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::TypesSheetState)
  QML_NAMED_ELEMENT(TypesSheetState)
  QML_UNCREATABLE("A TypesSheetState is made by TypesSheets.forOpenSheet().")
};

class TypesSheets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  // The ten palette keys, in the order the colour menu offers them.
  Q_PROPERTY(QStringList paletteKeys READ paletteKeys CONSTANT)

 public:
  using QObject::QObject;

  // A new working copy in the mode asked for (TypesSheetRequests), owned by the
  // caller's JavaScript; null when no sheet is asked for or no model was given. Not
  // loaded yet.
  Q_INVOKABLE sorrelby::TypesSheetState* forOpenSheet() const;
  // The category id a host takes after a save that answered `saved` ("" for none).
  Q_INVOKABLE QString applySaved(const QString& saved, const QString& current) const;

  QStringList paletteKeys() const;
};

}  // namespace sorrelby
