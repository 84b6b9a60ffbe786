#pragma once
// The to-do screen's rows for QML (TodoListModel), following the program's model.

#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Sorrelby/todo/TodoListModel.h"

namespace sorrelby {

class TodoRows : public TodoListModel {
  Q_OBJECT
  QML_NAMED_ELEMENT(TodoListModel)

 public:
  explicit TodoRows(QObject* parent = nullptr);

  // Delete or Backspace on a chosen row: a thing is deleted from its form only, so the
  // key shows the toast that says where (the agenda's hint for a thing's band); an
  // unknown id does nothing. True when the hint was shown.
  Q_INVOKABLE bool hintDelete(const QString& trackerId);
};

}  // namespace sorrelby
