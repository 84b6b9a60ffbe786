// News of completions on shared cards: someone the user shared a thing with marked it
// done. Only the latest completion of a batch is told; when it closes an occurrence of
// the user's that is still open and booked today or later, in the program's own
// agenda or in a calendar, the toast also names the day of that appointment.

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

void AppModel::announceShareCompletion(const std::vector<ShareCompletion>& news) {
  if (news.empty()) return;
  const ShareCompletion& completion = news.back();
  const auto* trackerRow = state_.trackers.lookup(completion.thingId);
  if (!trackerRow) return;
  const std::string title = trackerRow->value.title;
  const std::string day = dayMonthLongText(completion.day);

  std::optional<CalendarDate> appointment;
  if (completion.closes) {
    if (const auto* occurrenceRow = state_.occurrences.lookup(*completion.closes)) {
      const Occurrence& occurrence = occurrenceRow->value.occurrence;
      if (occurrence.appointmentDate && *occurrence.appointmentDate >= today() && occurrence.isOpen()) {
        const bool ownEvent = occurrence.eventId && state_.events.lookup(*occurrence.eventId) != nullptr;
        // The booking link may be refreshed (and saved) on the way.
        if (ownEvent || refreshBookingLink(occurrence.id)) appointment = occurrence.appointmentDate;
      }
    }
  }
  std::string message = appointment
                            ? formatShareDoneAppointmentToast(completion.doneBy, title, day,
                                                              dayMonthLongText(*appointment))
                            : formatShareDoneToast(completion.doneBy, title, day);
  showToast(std::move(message), std::nullopt, Toast::Button::none);
}

}  // namespace sorrelby
