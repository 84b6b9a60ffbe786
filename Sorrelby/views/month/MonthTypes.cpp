#include "Sorrelby/views/month/MonthTypes.h"

#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

MonthGridState::MonthGridState(QObject* parent) : MonthGridModel(AppModelSingleton::create(nullptr, nullptr), parent) {}

EventMoveQuestionModel::EventMoveQuestionModel(QObject* parent)
    : EventMoveQuestion(AppModelSingleton::create(nullptr, nullptr), parent) {}

}  // namespace sorrelby
