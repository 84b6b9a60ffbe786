#pragma once
// The to-do screen's rows for QML (TodoListModel), following the program's model.

#include <QtQml/qqmlregistration.h>

#include "Sorrelby/todo/TodoListModel.h"

namespace sorrelby {

class TodoRows : public TodoListModel {
  Q_OBJECT
  QML_NAMED_ELEMENT(TodoListModel)

 public:
  explicit TodoRows(QObject* parent = nullptr);
};

}  // namespace sorrelby
