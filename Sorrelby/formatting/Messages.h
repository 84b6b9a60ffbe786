#pragma once
// Every message and count text that more than one screen or service shows, each by
// its key, so that all callers write the same text. A day phrase is the text of
// the short weekday form of a day, a time phrase the locale's form of a time.
// Messages follow the trailing-period rule (Localized.h); a count of 1 reads the
// key's ".exactlyOne" twin.

#include <cstdint>
#include <string>
#include <string_view>

namespace sorrelby {

// ---- Messages ----

// "toast.followedAgenda": a booking followed its event, moved in the calendar.
std::string formatFollowedAgendaToast(std::string_view title, std::string_view day, std::string_view time);
// "toast.backInAgenda": the event of a taken-back booking came back.
std::string formatBackInAgendaToast(std::string_view title, std::string_view day, std::string_view time);
// "status.plannedAt"
std::string formatPlannedAtStatus(std::string_view day, std::string_view time);
// "status.bookedAt"
std::string formatBookedAtStatus(std::string_view day, std::string_view time);
// "toast.doneOnAt"
std::string formatDoneOnAtToast(std::string_view title, std::string_view day, std::string_view time);
// "toast.plannedInAgenda"; `calendar` is the calendar's name, or the "settings.hiddenName" text.
std::string formatPlannedInAgendaToast(std::string_view title, std::string_view day, std::string_view time,
                                       std::string_view calendar);
// "toast.plannedDayInAgenda"
std::string formatPlannedDayInAgendaToast(std::string_view title, std::string_view day, std::string_view calendar);
// "toast.bookedInAgenda"
std::string formatBookedInAgendaToast(std::string_view title, std::string_view day, std::string_view time,
                                      std::string_view calendar);
// "toast.bookedDayInAgenda"
std::string formatBookedDayInAgendaToast(std::string_view title, std::string_view day, std::string_view calendar);
// "toast.planned"
std::string formatPlannedToast(std::string_view title, std::string_view day, std::string_view time);
// "toast.booked"
std::string formatBookedToast(std::string_view title, std::string_view day, std::string_view time);
// "toast.rescheduled"
std::string formatRescheduledToast(std::string_view title, std::string_view day, std::string_view time);
// "drop.ask.planTitle": the title of the question before a task is placed.
std::string formatPlanQuestionTitle(std::string_view title);
// "drop.ask.bookTitle": the title of the question before an appointment is booked.
std::string formatBookQuestionTitle(std::string_view title);
// "notif.appointment.weekBefore"; `day` may be empty when the appointment's day is unknown.
std::string formatWeekBeforeAppointment(std::string_view title, std::string_view day, std::string_view time);
// "share.messageFor": the text sent with a share link.
std::string formatShareMessage(std::string_view title, std::string_view name, std::string_view link);
// "edit.deleteThingHint", naming the "edit.menu" and "edit.delete" texts.
std::string formatDeleteThingHint(std::string_view title);
// "share.toastDoneAppointment": `day` and `appointmentDay` are day-and-full-month texts.
std::string formatShareDoneAppointmentToast(std::string_view doneBy, std::string_view title, std::string_view day,
                                            std::string_view appointmentDay);
// "share.toastDone"
std::string formatShareDoneToast(std::string_view doneBy, std::string_view title, std::string_view day);

// ---- Counts ----

std::string formatToPlacePhrase(std::int64_t count);         // "agenda.phrase.toPlace"
std::string formatLatePhrase(std::int64_t count);            // "agenda.phrase.late"
std::string formatMoreFloating(std::int64_t count);          // "agenda.moreFloating"
std::string formatGroupNotification(std::int64_t count);     // "notif.group"
std::string formatGlobalNotification(std::int64_t count);    // "notif.global"
std::string formatWeekDigest(std::int64_t count);            // "notif.digest.week"
std::string formatMonthDigest(std::int64_t count);           // "notif.digest.month"
std::string formatMassDeletionThings(std::int64_t count);    // "backup.massDeletion.things"
std::string formatMassDeletionContacts(std::int64_t count);  // "backup.massDeletion.contacts"
std::string formatMassDeletionEvents(std::int64_t count);    // "backup.massDeletion.events"
std::string formatMassDeletionOthers(std::int64_t count);    // "backup.massDeletion.others"
std::string formatMoreContacts(std::int64_t count);          // "contacts.more" (also called formatContactsMore)
std::string formatContactDeleteMessage(std::int64_t count);  // "contact.deleteMessage"
std::string formatRhythmYears(std::int64_t count);           // "rhythm.years"
std::string formatRhythmMonths(std::int64_t count);          // "rhythm.months"
std::string formatRhythmWeeks(std::int64_t count);           // "rhythm.weeks"
std::string formatRhythmDays(std::int64_t count);            // "rhythm.days"
std::string formatWaitDays(std::int64_t count);              // "add.waitDays"
std::string formatWaitWeeks(std::int64_t count);             // "add.waitWeeks"
std::string formatWaitMonths(std::int64_t count);            // "add.waitMonths"

}  // namespace sorrelby
