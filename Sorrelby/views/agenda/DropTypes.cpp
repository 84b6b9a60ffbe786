#include "Sorrelby/views/agenda/DropTypes.h"

#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

WeekDropModel::WeekDropModel(QObject* parent) : WeekDropTarget(AppModelSingleton::create(nullptr, nullptr), parent) {}

DropConfirmationModel::DropConfirmationModel(QObject* parent)
    : DropConfirmation(AppModelSingleton::create(nullptr, nullptr), parent) {}

}  // namespace sorrelby
