#include "Sorrelby/formatting/Messages.h"

#include "Sorrelby/formatting/Localized.h"

namespace sorrelby {

using Piece = std::string_view;

std::string formatFollowedAgendaToast(Piece title, Piece day, Piece time) {
  return localizedFormat("toast.followedAgenda", {title, day, time});
}
std::string formatBackInAgendaToast(Piece title, Piece day, Piece time) {
  return localizedFormat("toast.backInAgenda", {title, day, time});
}
std::string formatPlannedAtStatus(Piece day, Piece time) { return localizedFormat("status.plannedAt", {day, time}); }
std::string formatBookedAtStatus(Piece day, Piece time) { return localizedFormat("status.bookedAt", {day, time}); }
std::string formatDoneOnAtToast(Piece title, Piece day, Piece time) {
  return formatLocalizedMessage("toast.doneOnAt", title, day, time);
}
std::string formatPlannedInAgendaToast(Piece title, Piece day, Piece time, Piece calendar) {
  return localizedFormat("toast.plannedInAgenda", {title, day, time, calendar});
}
std::string formatPlannedDayInAgendaToast(Piece title, Piece day, Piece calendar) {
  return localizedFormat("toast.plannedDayInAgenda", {title, day, calendar});
}
std::string formatBookedInAgendaToast(Piece title, Piece day, Piece time, Piece calendar) {
  return localizedFormat("toast.bookedInAgenda", {title, day, time, calendar});
}
std::string formatBookedDayInAgendaToast(Piece title, Piece day, Piece calendar) {
  return localizedFormat("toast.bookedDayInAgenda", {title, day, calendar});
}
std::string formatPlannedToast(Piece title, Piece day, Piece time) {
  return formatLocalizedMessage("toast.planned", title, day, time);
}
std::string formatBookedToast(Piece title, Piece day, Piece time) {
  return formatLocalizedMessage("toast.booked", title, day, time);
}
std::string formatRescheduledToast(Piece title, Piece day, Piece time) {
  return localizedFormat("toast.rescheduled", {title, day, time});
}
std::string formatPlanQuestionTitle(Piece title) { return localizedFormat("drop.ask.planTitle", {title}); }
std::string formatBookQuestionTitle(Piece title) { return localizedFormat("drop.ask.bookTitle", {title}); }
std::string formatWeekBeforeAppointment(Piece title, Piece day, Piece time) {
  return localizedFormat("notif.appointment.weekBefore", {title, day, time});
}
std::string formatShareMessage(Piece title, Piece name, Piece link) {
  return localizedFormat("share.messageFor", {title, name, link});
}
std::string formatDeleteThingHint(Piece title) {
  const std::string menu = localizedString("edit.menu");
  const std::string item = localizedString("edit.delete");
  return localizedFormat("edit.deleteThingHint", {title, menu, item});
}
std::string formatShareDoneAppointmentToast(Piece doneBy, Piece title, Piece day, Piece appointmentDay) {
  return localizedFormat("share.toastDoneAppointment", {doneBy, title, day, appointmentDay});
}
std::string formatShareDoneToast(Piece doneBy, Piece title, Piece day) {
  return formatLocalizedMessage("share.toastDone", doneBy, title, day);
}

std::string formatToPlacePhrase(std::int64_t count) { return localizedCount("agenda.phrase.toPlace", count); }
std::string formatLatePhrase(std::int64_t count) { return localizedCount("agenda.phrase.late", count); }
std::string formatMoreFloating(std::int64_t count) { return localizedCount("agenda.moreFloating", count); }
std::string formatGroupNotification(std::int64_t count) { return localizedCount("notif.group", count); }
std::string formatGlobalNotification(std::int64_t count) { return localizedCount("notif.global", count); }
std::string formatWeekDigest(std::int64_t count) { return localizedCount("notif.digest.week", count); }
std::string formatMonthDigest(std::int64_t count) { return localizedCount("notif.digest.month", count); }
std::string formatMassDeletionThings(std::int64_t count) { return localizedCount("backup.massDeletion.things", count); }
std::string formatMassDeletionContacts(std::int64_t count) {
  return localizedCount("backup.massDeletion.contacts", count);
}
std::string formatMassDeletionEvents(std::int64_t count) { return localizedCount("backup.massDeletion.events", count); }
std::string formatMassDeletionOthers(std::int64_t count) { return localizedCount("backup.massDeletion.others", count); }
std::string formatMoreContacts(std::int64_t count) { return localizedCount("contacts.more", count); }
std::string formatContactDeleteMessage(std::int64_t count) { return localizedCount("contact.deleteMessage", count); }
std::string formatRhythmYears(std::int64_t count) { return localizedCount("rhythm.years", count); }
std::string formatRhythmMonths(std::int64_t count) { return localizedCount("rhythm.months", count); }
std::string formatRhythmWeeks(std::int64_t count) { return localizedCount("rhythm.weeks", count); }
std::string formatRhythmDays(std::int64_t count) { return localizedCount("rhythm.days", count); }
std::string formatWaitDays(std::int64_t count) { return localizedCount("add.waitDays", count); }
std::string formatWaitWeeks(std::int64_t count) { return localizedCount("add.waitWeeks", count); }
std::string formatWaitMonths(std::int64_t count) { return localizedCount("add.waitMonths", count); }

}  // namespace sorrelby
