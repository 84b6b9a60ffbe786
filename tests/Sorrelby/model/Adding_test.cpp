// Adding and deleting things, contacts, groups and categories, over a model with the
// undo stack attached and calendar access on the fake store.

#include "Sorrelby/formatting/ContactName.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "core/merge/StateEdits.h"
#include "tests/Sorrelby/model/CommitFixtures.h"

namespace sorrelby {
namespace adding_test {

CalendarDate day(int d) { return CalendarDate::fromYearMonthDay(2026, 1, d); }

NewTracker newThing(std::string title, std::optional<std::string> suggestion = std::nullopt) {
  NewTracker thing;
  thing.suggestionId = std::move(suggestion);
  thing.title = std::move(title);
  thing.category = "health";
  thing.rule.schedule = Schedule::interval(DateDuration::ofMonths(6));
  return thing;
}

Contact person(std::string id, std::string first, std::optional<std::string> last = std::nullopt) {
  Contact contact;
  contact.id = std::move(id);
  contact.firstName = std::move(first);
  contact.lastName = std::move(last);
  return contact;
}

class AddingWorld : public CommitWorld {
 public:
  AddingWorld() {
    world.calendarStore.addSource({"src", "On this computer", CalendarStore::SourceType::local});
    world.calendarStore.addCalendar({"home", "Home", DisplayColor{}, true, "src"});
    model.setAgendaAccess(CalendarService::Access::granted);
  }
  std::string toastText() const { return model.toast() ? model.toast()->message : ""; }
  bool has(const std::string& table, const std::string& id) {
    const GlobalState& s = model.state();
    if (table == "trackers") return s.trackers.lookup(id) != nullptr;
    if (table == "contacts") return s.contacts.lookup(id) != nullptr;
    if (table == "groupMembers") return s.groupMembers.lookup(id) != nullptr;
    if (table == "anchors") return s.anchors.lookup(id) != nullptr;
    if (table == "events") return s.events.lookup(id) != nullptr;
    return false;
  }
  // A booked occurrence of the thing written straight into the state, without own event.
  void bookDirect(const std::string& trackerId, const std::string& occurrenceId, CalendarDate on,
                  std::optional<std::string> uid = std::nullopt, std::optional<std::string> eventId = std::nullopt) {
    Occurrence occurrence;
    occurrence.id = occurrenceId;
    occurrence.appointmentDate = on;
    occurrence.appointmentTime = "10:00";
    occurrence.bookedOn = day(1);
    occurrence.calendarEventUid = std::move(uid);
    occurrence.eventId = std::move(eventId);
    model.commitState([&](GlobalState& state, const std::string& at, const std::string& by) {
      std::vector<Occurrence> all = state.occurrencesOf(trackerId);
      all.push_back(occurrence);
      setOccurrences(state, all, trackerId, at, by);
    });
  }
  // A calendar event for the occurrence, linked and agreed.
  BookingEvent linkedEvent(const std::string& occurrenceId, CalendarDate on, std::int64_t minute = 600) {
    const auto event = world.services().calendar().addBookingEvent("Dentist", on, minute, 30, std::nullopt, "home");
    EXPECT_TRUE(event.has_value());
    model.linkBookingEvent(occurrenceId, *event);
    return *event;
  }
};

// ---- Adding ----

TEST(Adding, TheIdTheRecordsAndTheTombstones) {
  struct Case {
    std::optional<std::string> suggestion;
    std::string prefix;
  };
  for (const Case& c : {Case{std::nullopt, "custom-"}, Case{"dentist", "dentist-"}}) {
    AddingWorld w;
    const std::string id = w.model.addThing(newThing("Dentist", c.suggestion));
    ASSERT_EQ(id.size(), c.prefix.size() + 36);
    EXPECT_EQ(id.substr(0, c.prefix.size()), c.prefix);
    EXPECT_EQ(id, Text::lowercasedPerScalar(id));
    const Tracker& tracker = found(w.model.state().trackers.lookup(id)).value;
    EXPECT_EQ(tracker.entryId, c.suggestion);
    EXPECT_EQ(tracker.startDate, day(5));
    ASSERT_TRUE(w.model.followedChange().has_value());
    EXPECT_EQ(w.model.followedChange()->trackerId, id);
  }
}

TEST(Adding, ContactMembershipsAndDueDay) {
  AddingWorld w;
  w.model.commitState([](GlobalState& state, const std::string&, const std::string&) {
    stamp(state.groupMembers, "family.c1", GroupMember{"family", "c1"}, "2026-01-01T00:00:00.000Z", "other");
  });
  NewTracker thing = newThing("Birthday");
  thing.contactId = "someone-else";
  thing.dueDate = day(20);
  thing.note = "\r\n  bring cake \r\n";
  const std::string id = w.model.addThing(thing, person("c1", "Ada"), {"family", "work"});
  const Tracker& tracker = found(w.model.state().trackers.lookup(id)).value;
  EXPECT_EQ(tracker.contactId, "c1");
  EXPECT_EQ(tracker.note, "bring cake");
  EXPECT_TRUE(w.has("contacts", "c1"));
  EXPECT_EQ(found(w.model.state().groupMembers.lookup("family.c1")).updatedBy, "other");  // not stamped again
  EXPECT_TRUE(w.has("groupMembers", "work.c1"));
  ASSERT_TRUE(w.has("anchors", id + ".due"));
  EXPECT_EQ(found(w.model.state().anchors.lookup(id + ".due")).value.date, day(20));

  // Groups without a new contact write no membership.
  NewTracker other = newThing("Plants");
  other.groupId = "work";
  w.model.addThing(other, std::nullopt, {"family"});
  EXPECT_EQ(w.model.state().groupMembers.size(), 2u);
}

TEST(Adding, TheLastCompletionBelongsToTheSameStep) {
  AddingWorld w;
  NewTracker thing = newThing("Haircut");
  thing.lastDone = day(2);
  const std::string id = w.model.addThing(thing);
  EXPECT_FALSE(w.model.state().occurrencesOf(id).empty());
  EXPECT_EQ(w.stack.undoCount(), 1u);
  ASSERT_TRUE(w.model.undo());
  EXPECT_FALSE(w.has("trackers", id));
  EXPECT_TRUE(w.model.state().occurrencesOf(id).empty());
}

TEST(Adding, InsideAnOpenEditNoStepOfItsOwnButItsToast) {
  AddingWorld w;
  w.model.editStateWithUndo([&] {
    w.model.saveSetting("share.name", "Ada");
    w.model.addThing(newThing("Dentist"));
  });
  EXPECT_EQ(w.stack.undoCount(), 1u);
  EXPECT_NE(w.toastText().find("Dentist"), std::string::npos);
}

TEST(Adding, TheToastSaysWhenTheThingComesBack) {
  AddingWorld w;
  // Due in six months from today, counted by the month.
  NewTracker later = newThing("Boiler");
  later.dueDate = CalendarDate::fromYearMonthDay(2026, 7, 1);
  w.model.addThing(later);
  EXPECT_EQ(w.toastText(), localizedFormat("toast.addedNext", {"Boiler", monthYearText(*later.dueDate)}));
  // Due within the month, counted to the day.
  NewTracker soon = newThing("Passport.");
  soon.dueDate = day(20);
  w.model.addThing(soon);
  EXPECT_EQ(w.toastText(), localizedFormat("toast.addedNextDay", {"Passport.", dayMonthLongText(day(20))}));
  EXPECT_EQ(w.model.toast()->button, AppModel::Toast::Button::undo);
}

// ---- Deleting ----

TEST(Deleting, RemovesTodaysCalendarBookingKeepsYesterdaysAndUndoWritesItBack) {
  AddingWorld w;
  w.model.saveTracker(thing("t1", "Dentist"));
  w.bookDirect("t1", "today", day(5));
  w.bookDirect("t1", "yesterday", day(4));
  const BookingEvent todays = w.linkedEvent("today", day(5));
  const BookingEvent yesterdays = w.linkedEvent("yesterday", day(4));
  w.model.setSelectedTrackerId("t1");

  w.model.deleteThing("t1");
  EXPECT_FALSE(w.has("trackers", "t1"));
  EXPECT_TRUE(w.tombstoned("trackers/t1"));
  EXPECT_FALSE(w.world.calendarStore.event(todays.id).has_value());
  EXPECT_TRUE(w.world.calendarStore.event(yesterdays.id).has_value());
  EXPECT_FALSE(w.model.bookingLinks().contains("today"));
  EXPECT_EQ(w.model.selectedTrackerId(), std::nullopt);
  EXPECT_EQ(w.stack.undoCount(), 1u);

  const auto before = w.world.calendarStore.storedEvents().size();
  ASSERT_TRUE(w.model.undo());
  EXPECT_TRUE(w.has("trackers", "t1"));
  EXPECT_EQ(w.world.calendarStore.storedEvents().size(), before + 1);
}

TEST(Deleting, AnOwnEventBookingIsTombstonedAndOtherSelectionsStay) {
  AddingWorld w;
  w.model.saveTracker(thing("t1", "Dentist"));
  w.model.saveTracker(thing("t2", "Vet"));
  ASSERT_TRUE(w.model.applyTrackerChange(Action::book(day(6), "09:00"), "t1", false));
  const Occurrence booked = w.model.state().occurrencesOf("t1").front();
  ASSERT_TRUE(booked.eventId.has_value());
  w.model.setSelectedTrackerId("t2");
  w.model.deleteThing("t1");
  EXPECT_FALSE(w.has("events", *booked.eventId));
  EXPECT_TRUE(w.tombstoned("events/" + *booked.eventId));
  EXPECT_EQ(w.model.selectedTrackerId(), "t2");
}

TEST(Deleting, InsideAnOpenEditNoStepOfItsOwn) {
  AddingWorld w;
  w.model.saveTracker(thing("t1", "Dentist"));
  w.model.editStateWithUndo([&] {
    w.model.saveSetting("share.name", "Ada");
    w.model.deleteThing("t1");
  });
  EXPECT_EQ(w.stack.undoCount(), 1u);
}

// ---- People ----

TEST(People, BuiltInGroupsAreListedUntilDeletedAndComeBackWhenSaved) {
  AddingWorld w;
  std::vector<ContactGroup> groups = w.model.groups();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].id, "family");
  EXPECT_EQ(groups[1].sortOrder, 1);
  Tracker forWork = thing("t1", "Plants");
  forWork.groupId = "work";
  w.model.saveTracker(forWork);
  EXPECT_EQ(w.model.recipientName(forWork), localizedString("group.work"));
  EXPECT_EQ(builtInName("anything"), localizedString("group.family"));

  w.model.deleteGroup("work");
  EXPECT_EQ(w.model.groups().size(), 1u);
  EXPECT_FALSE(w.has("trackers", "t1"));
  ContactGroup work;
  work.id = "work";
  work.name = "  Office \n";
  w.model.saveGroup(work, {});
  ASSERT_EQ(w.model.groups().size(), 2u);
  EXPECT_EQ(w.model.groups()[1].name, "Office");
}

TEST(People, OtherGroupsBySortOrderThenLowerCasedName) {
  AddingWorld w;
  for (const auto& [id, name] : std::vector<std::pair<std::string, std::optional<std::string>>>{
           {"g1", "beta"}, {"g2", "Alpha"}, {"g3", std::nullopt}}) {
    w.model.saveGroup(ContactGroup{id, name, 5}, {});
  }
  std::vector<std::string> ids;
  for (const ContactGroup& group : w.model.groups()) ids.push_back(group.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"family", "work", "g3", "g2", "g1"}));
}

TEST(People, RecipientNamesAndEntries) {
  AddingWorld w;
  w.model.saveContact(person("c1", "Ada", "Lovelace"), std::nullopt);
  Tracker both = thing("t1", "Tea");
  both.contactId = "c1";
  both.groupId = "family";
  Tracker orphan = thing("t2", "Cards");
  orphan.contactId = "gone";
  orphan.groupId = "family";
  w.model.saveTracker(both);
  w.model.saveTracker(orphan);
  EXPECT_EQ(w.model.recipientName(both), "Ada Lovelace");
  EXPECT_EQ(w.model.recipientName(orphan), localizedString("group.family"));
  EXPECT_EQ(w.model.recipientName(thing("t3", "Mine")), std::nullopt);
  std::vector<std::string> forContact;
  for (const auto& entry : w.model.entriesForRecipient(Recipient::contact("c1"))) forContact.push_back(entry.tracker.id);
  std::vector<std::string> forGroup;
  for (const auto& entry : w.model.entriesForRecipient(Recipient::group("family"))) forGroup.push_back(entry.tracker.id);
  EXPECT_EQ(forContact, std::vector<std::string>{"t1"});
  // A thing with a contact id belongs to that contact only, even one that is gone.
  EXPECT_TRUE(forGroup.empty());
  Tracker family = thing("t4", "Dinner");
  family.groupId = "family";
  w.model.saveTracker(family);
  ASSERT_EQ(w.model.entriesForRecipient(Recipient::group("family")).size(), 1u);
  EXPECT_EQ(w.model.entriesForRecipient(Recipient::user()).size(), 0u);
}

TEST(People, ContactOrderAndDisplayNames) {
  AddingWorld w;
  w.model.saveContact(person("c1", "bob"), std::nullopt);
  w.model.saveContact(person("c2", "Alice", "Zed"), std::nullopt);
  w.model.saveContact(person("c3", ""), std::nullopt);
  std::vector<std::string> ids;
  for (const Contact& contact : w.model.contacts()) ids.push_back(contact.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"c3", "c2", "c1"}));
  EXPECT_EQ(displayName(person("x", "Marie", "Curie"), "hu_HU"), "Curie Marie");
  EXPECT_EQ(displayName(person("x", "Marie", "Curie"), "fr_FR"), "Marie Curie");
  EXPECT_EQ(displayName(person("x", "Marie", " "), "ja"), "Marie");
}

TEST(People, SavingAContactTrimsAndSetsItsGroups) {
  AddingWorld w;
  w.model.saveGroup(ContactGroup{"g1", "Club", 3}, {});
  w.model.saveContact(person("c1", "  Ada \n", "   "), std::set<std::string>{"family", "g1"});
  const Contact& stored = found(w.model.state().contacts.lookup("c1")).value;
  EXPECT_EQ(stored.firstName, "Ada");
  EXPECT_EQ(stored.lastName, std::nullopt);
  // The never-saved built-in "family" is ticked too.
  EXPECT_EQ(w.model.contactGroups("c1"), (std::set<std::string>{"family", "g1"}));
  ASSERT_EQ(w.model.groupMembers("family").size(), 1u);
  // None leaves the memberships; an empty set removes them.
  w.model.saveContact(person("c1", "Ada"), std::nullopt);
  EXPECT_EQ(w.model.contactGroups("c1").size(), 2u);
  w.model.saveContact(person("c1", "Ada"), std::set<std::string>{});
  EXPECT_TRUE(w.model.contactGroups("c1").empty());
  EXPECT_TRUE(w.tombstoned("groupMembers/family.c1"));
}

TEST(People, DeletingAContactTakesItsThingsAndOneUndoBringsAllBack) {
  AddingWorld w;
  w.model.saveContact(person("c1", "Ada"), std::set<std::string>{"work"});
  for (const std::string id : {"t1", "t2"}) {
    Tracker tracker = thing(id, "Tea");
    tracker.contactId = "c1";
    w.model.saveTracker(tracker);
  }
  w.bookDirect("t1", "o1", day(9));
  const auto steps = static_cast<std::int64_t>(w.stack.undoCount());
  w.model.deleteContact("c1");
  EXPECT_EQ(static_cast<std::int64_t>(w.stack.undoCount()), steps + 1);
  EXPECT_FALSE(w.has("contacts", "c1"));
  EXPECT_FALSE(w.has("trackers", "t1"));
  EXPECT_FALSE(w.has("trackers", "t2"));
  EXPECT_TRUE(w.model.state().occurrences.lookup("o1") == nullptr);
  EXPECT_FALSE(w.has("groupMembers", "work.c1"));
  ASSERT_TRUE(w.model.undo());
  EXPECT_TRUE(w.has("contacts", "c1"));
  EXPECT_TRUE(w.has("trackers", "t1"));
  EXPECT_TRUE(w.has("trackers", "t2"));
  EXPECT_TRUE(w.has("groupMembers", "work.c1"));
  EXPECT_TRUE(w.model.state().occurrences.lookup("o1") != nullptr);
}

TEST(People, CategoriesAndShareNameWriteOnlyChanges) {
  AddingWorld w;
  const Category mine{"own1", "Garden", "paletteTeal", 2};
  w.model.saveCategoriesWithUndo(CategorySaving{{mine}, {}});
  ASSERT_NE(w.model.state().categories.lookup("own1"), nullptr);
  const std::string stampBefore = found(w.model.state().categories.lookup("own1")).updatedAt;
  const auto steps = static_cast<std::int64_t>(w.stack.undoCount());
  w.model.saveCategoriesWithUndo(CategorySaving{{mine}, {"nothing"}});
  EXPECT_EQ(found(w.model.state().categories.lookup("own1")).updatedAt, stampBefore);
  EXPECT_EQ(static_cast<std::int64_t>(w.stack.undoCount()), steps);
  EXPECT_FALSE(w.tombstoned("categories/nothing"));
  w.model.saveCategories(CategorySaving{{}, {"own1"}});
  EXPECT_TRUE(w.tombstoned("categories/own1"));

  w.model.setShareName("  Ada ");
  EXPECT_EQ(w.setting("share.name"), "Ada");
  const std::string nameStamp = w.stampOf("share.name");
  const auto changes = w.changes();
  w.model.setShareName("Ada");
  w.model.setShareName(" \n ");
  EXPECT_EQ(w.stampOf("share.name"), nameStamp);
  EXPECT_EQ(w.changes(), changes);
}

}  // namespace adding_test
}  // namespace sorrelby
