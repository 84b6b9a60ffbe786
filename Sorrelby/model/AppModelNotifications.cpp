// The planning of the reminders from the model.

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

void AppModel::scheduleNotificationRefresh() {
  // Called after every change that can move a reminder; the planning itself, with
  // its quiet time in notificationTask_, comes with the reminders.
}

}  // namespace sorrelby
