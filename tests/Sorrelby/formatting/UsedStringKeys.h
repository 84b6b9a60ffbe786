#pragma once
// The keys of the string tables that the program's code looks up, with what each
// text takes: both shipped tables must hold every one. Code that starts using a
// key adds it here.

#include <string_view>

namespace sorrelby {

struct UsedStringKey {
  enum class Kind { plain, message, count };
  std::string_view key;
  Kind kind;
  int arguments;  // text arguments of a message; 1 for a count (its ".exactlyOne" twin takes none)
};

inline constexpr UsedStringKey usedStringKeys[] = {
    // Messages
    {"toast.followedAgenda", UsedStringKey::Kind::message, 3},
    {"toast.backInAgenda", UsedStringKey::Kind::message, 3},
    {"status.plannedAt", UsedStringKey::Kind::message, 2},
    {"status.bookedAt", UsedStringKey::Kind::message, 2},
    {"toast.doneOnAt", UsedStringKey::Kind::message, 3},
    {"toast.plannedInAgenda", UsedStringKey::Kind::message, 4},
    {"toast.plannedDayInAgenda", UsedStringKey::Kind::message, 3},
    {"toast.bookedInAgenda", UsedStringKey::Kind::message, 4},
    {"toast.bookedDayInAgenda", UsedStringKey::Kind::message, 3},
    {"toast.planned", UsedStringKey::Kind::message, 3},
    {"toast.booked", UsedStringKey::Kind::message, 3},
    {"toast.rescheduled", UsedStringKey::Kind::message, 3},
    {"drop.ask.planTitle", UsedStringKey::Kind::message, 1},
    {"drop.ask.bookTitle", UsedStringKey::Kind::message, 1},
    {"notif.appointment.weekBefore", UsedStringKey::Kind::message, 3},
    {"share.messageFor", UsedStringKey::Kind::message, 3},
    {"edit.deleteThingHint", UsedStringKey::Kind::message, 3},
    {"share.toastDoneAppointment", UsedStringKey::Kind::message, 4},
    {"share.toastDone", UsedStringKey::Kind::message, 3},
    // Status, rhythm and action phrases
    {"status.planned", UsedStringKey::Kind::message, 1},
    {"status.snoozed", UsedStringKey::Kind::message, 1},
    {"status.scheduledDay", UsedStringKey::Kind::message, 1},
    {"status.scheduled", UsedStringKey::Kind::message, 1},
    {"status.overdue", UsedStringKey::Kind::message, 1},
    {"status.booked", UsedStringKey::Kind::message, 1},
    {"card.foldCallBy", UsedStringKey::Kind::message, 1},
    {"card.foldDoBy", UsedStringKey::Kind::message, 1},
    {"toast.doneOn", UsedStringKey::Kind::message, 2},
    {"window.bookUnavailable", UsedStringKey::Kind::message, 1},
    {"drop.when", UsedStringKey::Kind::message, 2},
    // Counts
    {"agenda.phrase.toPlace", UsedStringKey::Kind::count, 1},
    {"agenda.phrase.late", UsedStringKey::Kind::count, 1},
    {"agenda.moreFloating", UsedStringKey::Kind::count, 1},
    {"notif.group", UsedStringKey::Kind::count, 1},
    {"notif.global", UsedStringKey::Kind::count, 1},
    {"notif.digest.week", UsedStringKey::Kind::count, 1},
    {"notif.digest.month", UsedStringKey::Kind::count, 1},
    {"backup.massDeletion.things", UsedStringKey::Kind::count, 1},
    {"backup.massDeletion.contacts", UsedStringKey::Kind::count, 1},
    {"backup.massDeletion.events", UsedStringKey::Kind::count, 1},
    {"backup.massDeletion.others", UsedStringKey::Kind::count, 1},
    {"contacts.more", UsedStringKey::Kind::count, 1},
    {"contact.deleteMessage", UsedStringKey::Kind::count, 1},
    {"rhythm.years", UsedStringKey::Kind::count, 1},
    {"rhythm.months", UsedStringKey::Kind::count, 1},
    {"rhythm.weeks", UsedStringKey::Kind::count, 1},
    {"rhythm.days", UsedStringKey::Kind::count, 1},
    {"add.waitDays", UsedStringKey::Kind::count, 1},
    {"add.waitWeeks", UsedStringKey::Kind::count, 1},
    {"add.waitMonths", UsedStringKey::Kind::count, 1},
    {"window.bookThings", UsedStringKey::Kind::count, 1},
    // Plain texts
    {"app.name", UsedStringKey::Kind::plain, 0},
    {"quit.saveFailed", UsedStringKey::Kind::plain, 0},
    {"quit.retry", UsedStringKey::Kind::plain, 0},
    {"quit.anyway", UsedStringKey::Kind::plain, 0},
    {"window.bookHeld", UsedStringKey::Kind::plain, 0},
    {"settings.hiddenName", UsedStringKey::Kind::plain, 0},
    {"edit.menu", UsedStringKey::Kind::plain, 0},
    {"edit.delete", UsedStringKey::Kind::plain, 0},
    {"status.toBook", UsedStringKey::Kind::plain, 0},
    {"status.toDo", UsedStringKey::Kind::plain, 0},
    {"status.needsInput", UsedStringKey::Kind::plain, 0},
    {"status.ended", UsedStringKey::Kind::plain, 0},
    {"status.paused", UsedStringKey::Kind::plain, 0},
    {"rhythm.once", UsedStringKey::Kind::plain, 0},
    {"rhythm.renew", UsedStringKey::Kind::plain, 0},
    {"card.foldCallToday", UsedStringKey::Kind::plain, 0},
    {"card.foldCallNow", UsedStringKey::Kind::plain, 0},
    {"card.foldDoToday", UsedStringKey::Kind::plain, 0},
    {"action.cancelAppointment", UsedStringKey::Kind::plain, 0},
    {"action.unplan", UsedStringKey::Kind::plain, 0},
    {"action.notDone", UsedStringKey::Kind::plain, 0},
    // Category names
    {"category.health", UsedStringKey::Kind::plain, 0},
    {"category.home", UsedStringKey::Kind::plain, 0},
    {"category.car", UsedStringKey::Kind::plain, 0},
    {"category.papers", UsedStringKey::Kind::plain, 0},
    {"category.family", UsedStringKey::Kind::plain, 0},
    {"category.other", UsedStringKey::Kind::plain, 0},
    {"types.add", UsedStringKey::Kind::plain, 0},
    // The menu bar and its help links
    {"agenda.modeDay", UsedStringKey::Kind::plain, 0},
    {"agenda.modeWeek", UsedStringKey::Kind::plain, 0},
    {"agenda.modeMonth", UsedStringKey::Kind::plain, 0},
    {"agenda.modeYear", UsedStringKey::Kind::plain, 0},
    {"brand.guidePath", UsedStringKey::Kind::plain, 0},
    {"brand.homePath", UsedStringKey::Kind::plain, 0},
    {"menu.about", UsedStringKey::Kind::plain, 0},
    {"menu.checkForUpdates", UsedStringKey::Kind::plain, 0},
    {"menu.newTracker", UsedStringKey::Kind::plain, 0},
    {"menu.newEvent", UsedStringKey::Kind::plain, 0},
    {"menu.guide", UsedStringKey::Kind::plain, 0},
    {"menu.officialSite", UsedStringKey::Kind::plain, 0},
    {"menu.file", UsedStringKey::Kind::plain, 0},
    {"menu.edit", UsedStringKey::Kind::plain, 0},
    {"menu.view", UsedStringKey::Kind::plain, 0},
    {"menu.help", UsedStringKey::Kind::plain, 0},
    {"menu.settings", UsedStringKey::Kind::plain, 0},
    {"menu.quit", UsedStringKey::Kind::plain, 0},
    {"menu.undo", UsedStringKey::Kind::plain, 0},
    {"menu.redo", UsedStringKey::Kind::plain, 0},
};

}  // namespace sorrelby
