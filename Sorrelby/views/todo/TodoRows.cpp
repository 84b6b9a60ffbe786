#include "Sorrelby/views/todo/TodoRows.h"

#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

TodoRows::TodoRows(QObject* parent) : TodoListModel(AppModelSingleton::create(nullptr, nullptr), parent) {}

}  // namespace sorrelby
