#include "Sorrelby/views/month/MonthTypes.h"

#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

MonthGridModel::MonthGridModel(QObject* parent) : MonthGridState(AppModelSingleton::create(nullptr, nullptr), parent) {}

EventMoveQuestionModel::EventMoveQuestionModel(QObject* parent)
    : EventMoveQuestion(AppModelSingleton::create(nullptr, nullptr), parent) {}

}  // namespace sorrelby
