#include "Sorrelby/formatting/Messages.h"

#include "Sorrelby/formatting/Localized.h"

namespace sorrelby {

using Text = std::string_view;

std::string formatFollowedAgendaToast(Text title, Text day, Text time) {
  return localizedFormat("toast.followedAgenda", {title, day, time});
}
std::string formatBackInAgendaToast(Text title, Text day, Text time) {
  return localizedFormat("toast.backInAgenda", {title, day, time});
}
std::string formatPlannedAtStatus(Text day, Text time) { return localizedFormat("status.plannedAt", {day, time}); }
std::string formatBookedAtStatus(Text day, Text time) { return localizedFormat("status.bookedAt", {day, time}); }
std::string formatDoneOnAtToast(Text title, Text day, Text time) {
  return formatLocalizedMessage("toast.doneOnAt", title, day, time);
}
std::string formatPlannedInAgendaToast(Text title, Text day, Text time, Text calendar) {
  return localizedFormat("toast.plannedInAgenda", {title, day, time, calendar});
}
std::string formatPlannedDayInAgendaToast(Text title, Text day, Text calendar) {
  return localizedFormat("toast.plannedDayInAgenda", {title, day, calendar});
}
std::string formatBookedInAgendaToast(Text title, Text day, Text time, Text calendar) {
  return localizedFormat("toast.bookedInAgenda", {title, day, time, calendar});
}
std::string formatBookedDayInAgendaToast(Text title, Text day, Text calendar) {
  return localizedFormat("toast.bookedDayInAgenda", {title, day, calendar});
}
std::string formatPlannedToast(Text title, Text day, Text time) {
  return formatLocalizedMessage("toast.planned", title, day, time);
}
std::string formatBookedToast(Text title, Text day, Text time) {
  return formatLocalizedMessage("toast.booked", title, day, time);
}
std::string formatRescheduledToast(Text title, Text day, Text time) {
  return localizedFormat("toast.rescheduled", {title, day, time});
}
std::string formatPlanQuestionTitle(Text title) { return localizedFormat("drop.ask.planTitle", {title}); }
std::string formatBookQuestionTitle(Text title) { return localizedFormat("drop.ask.bookTitle", {title}); }
std::string formatWeekBeforeAppointment(Text title, Text day, Text time) {
  return localizedFormat("notif.appointment.weekBefore", {title, day, time});
}
std::string formatShareMessage(Text title, Text name, Text link) {
  return localizedFormat("share.messageFor", {title, name, link});
}
std::string formatDeleteThingHint(Text title) {
  const std::string menu = localizedString("edit.menu");
  const std::string item = localizedString("edit.delete");
  return localizedFormat("edit.deleteThingHint", {title, menu, item});
}
std::string formatShareDoneAppointmentToast(Text doneBy, Text title, Text day, Text appointmentDay) {
  return localizedFormat("share.toastDoneAppointment", {doneBy, title, day, appointmentDay});
}
std::string formatShareDoneToast(Text doneBy, Text title, Text day) {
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
