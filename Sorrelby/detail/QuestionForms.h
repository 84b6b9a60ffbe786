#pragma once
// The answers of the item detail sheet's small question forms: the presumed-done form
// (its statement, and the not-done answer), the already-done form (done on a day) and
// the booking form (an appointment's day, time and place). Each answer that records
// something goes through the model and calls the sheet's `close` only when the model
// reports the change applied; a refusal leaves the form open under the model's error.

#include <cstdint>
#include <functional>
#include <string>

#include "Sorrelby/model/AppModel.h"
#include "core/engine/Action.h"
#include "core/engine/Cycle.h"
#include "core/values/CalendarDate.h"
#include "core/values/LocalDateTime.h"
#include "core/values/WallTime.h"

namespace sorrelby {

namespace PresumedDoneForm {

// "presumedDone.statement" with the short day phrase of the day the engine presumes
// the thing done on, else of today; one period where the phrase ends with one.
std::string statement(const Cycle& cycle, CalendarDate today);
// The presumed completion did not happen: notDone without an occurrence.
bool notDone(AppModel& model, const std::string& trackerId, const std::function<void()>& close);

}  // namespace PresumedDoneForm

namespace AlreadyDoneForm {

// Done on `day`, without a time.
bool done(AppModel& model, const std::string& trackerId, CalendarDate day, const std::function<void()>& close);

}  // namespace AlreadyDoneForm

namespace BookingForm {

// book on the day at the time of `minutes` ("HH:MM"), at the place as typed (none when
// empty, never trimmed), without a booked-on day, not at exit.
Action action(CalendarDate day, std::int64_t minutes, const std::string& place);
// The appointment the form starts on, so that saving at once never books a time
// already gone: today at the default start while that is still to come; else the
// next whole hour to come today while it is no later than `lastHour` o'clock (the
// end of the agenda's day); else tomorrow at the default start.
LocalDateTime defaultAppointment(LocalDateTime now, WallTime defaultStart, std::int64_t lastHour);
// Whether an appointment on `day` at `minutes` lies before `now`: saving it would
// book a moment already gone, which at once counts as done, so the form asks first.
bool isPast(LocalDateTime now, CalendarDate day, std::int64_t minutes);
// The action saved through the model's undoable thing change.
bool save(AppModel& model, const std::string& trackerId, CalendarDate day, std::int64_t minutes,
          const std::string& place, const std::function<void()>& close);

}  // namespace BookingForm

}  // namespace sorrelby
