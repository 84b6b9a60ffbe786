// The contact and group editors' working copies over the small book (see
// ContactsScreen_test.cpp): loading, what Save writes, the delete confirmation, and
// that every way out clears the sheet asked for.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Sorrelby/contacts/ContactEditor.h"
#include "tests/Sorrelby/contacts/ContactsFixtures.h"

namespace sorrelby {
namespace contact_editor_test {

using contacts::ContactsRig;
using NotificationPlanner::NotifyMode;

std::optional<Contact> stored(const AppModel& model, const std::string& id) {
  const auto* row = model.state().contacts.lookup(id);
  return row ? std::optional(row->value) : std::nullopt;
}

TEST(ContactEditorTest, SaveWritesWhatWasTyped) {
  struct Case {
    const char* name;
    std::function<void(ContactEditor&)> type;
    bool canSave;
    std::function<void(const Contact&, const std::set<std::string>&)> check;
  };
  const std::vector<Case> cases = {
      {"spaces and tabs only", [](ContactEditor& e) { e.firstName = " \t "; }, false, nullptr},
      {"line breaks only: nothing to save", [](ContactEditor& e) { e.firstName = " \n\t"; }, false, nullptr},
      {"surrounding spaces trimmed, blank last name and location none",
       [](ContactEditor& e) {
         e.firstName = " Ann ";
         e.lastName = "   ";
         e.location = " ";
       },
       true,
       [](const Contact& c, const auto&) {
         EXPECT_EQ(c.firstName, "Ann");
         EXPECT_FALSE(c.lastName);
         EXPECT_FALSE(c.location);
       }},
      {"individual stored as none", [](ContactEditor& e) { e.firstName = "Ann"; }, true,
       [](const Contact& c, const auto&) { EXPECT_FALSE(c.notifyMode); }},
      {"digest kept",
       [](ContactEditor& e) {
         e.firstName = "Ann";
         e.setNotifyModeText("digest");
       },
       true, [](const Contact& c, const auto&) { EXPECT_EQ(c.notifyMode, NotifyMode::digest); }},
      {"off kept",
       [](ContactEditor& e) {
         e.firstName = "Ann";
         e.setNotifyModeText("off");
       },
       true, [](const Contact& c, const auto&) { EXPECT_EQ(c.notifyMode, NotifyMode::off); }},
      {"a group toggled on",
       [](ContactEditor& e) {
         e.firstName = "Ann";
         e.setGroup("work", true);
         e.setGroup("g-choir", true);
         e.setGroup("g-choir", false);
       },
       true, [](const Contact&, const auto& groups) { EXPECT_EQ(groups, (std::set<std::string>{"work"})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactsRig rig;
    AppModel& model = rig.start(contactsBook());
    rig.sheets().setContactSheet(ContactSheet::newContact());
    ContactEditor editor(model, rig.sheets(), *rig.sheets().contactSheet());
    editor.load();
    c.type(editor);
    EXPECT_EQ(editor.canSave(), c.canSave);
    const std::size_t before = model.state().contacts.size();
    editor.save();
    if (!c.canSave) {
      EXPECT_EQ(model.state().contacts.size(), before) << "nothing written";
      EXPECT_TRUE(rig.sheets().contactSheet()) << "Return does nothing";
      continue;
    }
    EXPECT_FALSE(rig.sheets().contactSheet()) << "the sheet closes";
    ASSERT_EQ(model.state().contacts.size(), before + 1);
    std::optional<Contact> saved;
    for (const auto& [id, row] : model.state().contacts)
      if (id.starts_with("contact-")) saved = row.value;
    ASSERT_TRUE(saved);
    c.check(*saved, model.contactGroups(saved->id));
  }
}

TEST(ContactEditorTest, NewIdsAreFreshLowerCaseUuids) {
  ContactsRig rig;
  AppModel& model = rig.start(contactsBook());
  const std::regex form("contact-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  ContactEditor first(model, rig.sheets(), ContactSheet::newContact());
  ContactEditor second(model, rig.sheets(), ContactSheet::newContact());
  first.firstName = second.firstName = "Ann";
  const std::string a = first.draft().id, b = second.draft().id;
  EXPECT_TRUE(std::regex_match(a, form)) << a;
  EXPECT_TRUE(std::regex_match(b, form)) << b;
  EXPECT_EQ(a.size(), 44u);
  EXPECT_NE(a, b);
}

TEST(ContactEditorTest, LoadingAnExistingContactAndOneGone) {
  ContactsRig rig;
  GlobalState state = contactsBook();
  addMember(state, "family", "c-bob");
  AppModel& model = rig.start(state);

  ContactEditor bob(model, rig.sheets(), ContactSheet::edit("c-bob"));
  bob.load();
  EXPECT_TRUE(bob.exists());
  EXPECT_EQ(bob.title(), "Contact");
  EXPECT_EQ(bob.firstName, "Bob");
  EXPECT_EQ(bob.lastName, "Martin");
  EXPECT_EQ(bob.location, "Lyon");
  EXPECT_EQ(bob.notifyModeText(), "individual");
  EXPECT_EQ(bob.groupIds, (std::set<std::string>{"family", "g-choir"}));
  bob.lastName = "Marty";
  bob.save();
  EXPECT_EQ(stored(model, "c-bob")->lastName, "Marty") << "the id kept";

  ContactEditor gone(model, rig.sheets(), ContactSheet::edit("c-gone"));
  gone.load();
  EXPECT_FALSE(gone.exists());
  EXPECT_EQ(gone.title(), "New contact");
  EXPECT_EQ(gone.firstName, "");
  gone.firstName = "Gina";
  EXPECT_TRUE(gone.draft().id.starts_with("contact-")) << gone.draft().id;
  EXPECT_NE(gone.draft().id, "c-gone");

  // A new contact opened for a group starts in it and is saved as its member.
  ContactEditor forChoir(model, rig.sheets(), ContactSheet::newContact("g-choir"));
  forChoir.load();
  EXPECT_EQ(forChoir.groupIdTexts(), QStringList{"g-choir"});
}

TEST(ContactEditorTest, DeleteConfirmationCountsTheThingsAndDeletes) {
  struct Case {
    int things;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{{0, "No thing goes"}, {1, "One thing goes"}, {3, "3 things go"}}) {
    SCOPED_TRACE(c.things);
    ContactsRig rig;
    GlobalState state = contactsBook();
    for (int i = 0; i < c.things; ++i)
      contacts::addThingFor(state, "t" + std::to_string(i), Recipient::contact("c-bob"));
    contacts::addThingFor(state, "t-marie", Recipient::contact("c-marie"));
    AppModel& model = rig.start(state);
    rig.sheets().setContactSheet(ContactSheet::edit("c-bob"));
    ContactEditor editor(model, rig.sheets(), *rig.sheets().contactSheet());
    editor.load();
    EXPECT_EQ(editor.deleteMessage(), QString::fromStdString(c.message));
    editor.confirmDelete();
    EXPECT_FALSE(rig.sheets().contactSheet());
    EXPECT_FALSE(stored(model, "c-bob"));
    EXPECT_TRUE(stored(model, "c-marie"));
    EXPECT_EQ(model.state().trackers.size(), 1u) << "only the other contact's thing stays";
  }
}

TEST(ContactEditorTest, DeleteTitleAndAContactGoneWhileConfirming) {
  ContactsRig rig;
  GlobalState state = contactsBook();
  addContact(state, "c-dr", "Dr.", std::nullopt);
  AppModel& model = rig.start(state);
  ContactEditor doctor(model, rig.sheets(), ContactSheet::edit("c-dr"));
  doctor.load();
  EXPECT_EQ(doctor.deleteTitle(), "Delete Dr.");

  rig.sheets().setContactSheet(ContactSheet::edit("c-dr"));
  model.deleteContact("c-dr");
  EXPECT_EQ(doctor.deleteMessage(), "No thing goes");
  const std::size_t before = model.state().contacts.size();
  doctor.confirmDelete();
  EXPECT_EQ(model.state().contacts.size(), before);
  EXPECT_FALSE(rig.sheets().contactSheet());

  rig.sheets().setContactSheet(ContactSheet::edit("c-bob"));
  ContactEditor bob(model, rig.sheets(), *rig.sheets().contactSheet());
  bob.load();
  bob.firstName = "Robert";
  bob.cancel();
  EXPECT_FALSE(rig.sheets().contactSheet());
  EXPECT_EQ(stored(model, "c-bob")->firstName, "Bob") << "Cancel writes nothing";
}

std::optional<ContactGroup> storedGroup(const AppModel& model, const std::string& id) {
  const auto* row = model.state().groups.lookup(id);
  return row ? std::optional(row->value) : std::nullopt;
}

TEST(GroupEditorTest, BuiltInNamesSortOrderAndMembers) {
  ContactsRig rig;
  GlobalState state;
  addContact(state, "c-bob", "Bob", "Martin");
  addContact(state, "c-ann", "Ann", std::nullopt);
  addMember(state, "family", "c-bob");
  addGroup(state, "family", std::nullopt, 0);
  AppModel& model = rig.start(state);

  struct Case {
    const char* name;
    std::string typed;
    std::optional<std::string> stored;
  };
  for (const Case& c : std::vector<Case>{{"unchanged", "Family", std::nullopt},
                                         {"renamed", " Kin ", "Kin"},
                                         {"renamed back", "Family", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    GroupEditor family(model, rig.sheets(), GroupSheet::edit("family"));
    family.load();
    EXPECT_EQ(family.title(), "Group");
    EXPECT_EQ(family.memberIds, (std::set<std::string>{"c-bob"}));
    family.name = c.typed;
    family.save();
    ASSERT_TRUE(storedGroup(model, "family"));
    EXPECT_EQ(storedGroup(model, "family")->name, c.stored);
    EXPECT_EQ(storedGroup(model, "family")->sortOrder, 0) << "an edit keeps its sort order";
  }

  // New groups after the two built-in ones: 2, then 3.
  for (std::int64_t expected : {2, 3}) {
    GroupEditor fresh(model, rig.sheets(), GroupSheet::newGroup());
    fresh.load();
    EXPECT_EQ(fresh.title(), "New group");
    EXPECT_FALSE(fresh.exists());
    fresh.name = "Club " + std::to_string(expected);
    fresh.setMember("c-ann", true);
    const ContactGroup draft = fresh.draft();
    EXPECT_TRUE(draft.id.starts_with("group-")) << draft.id;
    EXPECT_EQ(draft.id.size(), 42u);
    fresh.save();
    const auto saved = storedGroup(model, draft.id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->sortOrder, expected);
    EXPECT_EQ(model.groupMembers(draft.id).size(), 1u);
  }
}

TEST(GroupEditorTest, SaveNeedsANameAndDeleteTakesTheGroupsThings) {
  ContactsRig rig;
  GlobalState state = contactsBook();
  contacts::addThingFor(state, "t-work", Recipient::group("work"));
  contacts::addThingFor(state, "t-bob", Recipient::contact("c-bob"));
  AppModel& model = rig.start(state);

  GroupEditor fresh(model, rig.sheets(), GroupSheet::newGroup());
  rig.sheets().setGroupSheet(GroupSheet::newGroup());
  fresh.name = " \t";
  EXPECT_FALSE(fresh.canSave());
  fresh.save();
  EXPECT_TRUE(rig.sheets().groupSheet()) << "Return does nothing";
  fresh.name = "\n";
  EXPECT_FALSE(fresh.canSave()) << "a name of line breaks would be stored empty";

  // The built-in work group, without a record, can be deleted with its things.
  rig.sheets().setGroupSheet(GroupSheet::edit("work"));
  GroupEditor work(model, rig.sheets(), *rig.sheets().groupSheet());
  work.load();
  EXPECT_TRUE(work.exists());
  EXPECT_EQ(work.name, "Work");
  EXPECT_EQ(work.deleteTitle(), "Delete Work.");
  work.confirmDelete();
  EXPECT_FALSE(rig.sheets().groupSheet());
  EXPECT_FALSE(model.group(std::string("work")));
  EXPECT_EQ(model.state().trackers.size(), 1u);
}

TEST(GroupEditorTest, WithoutContactsNoneIsOffered) {
  ContactsRig rig;
  AppModel& model = rig.start(GlobalState());
  GroupEditor editor(model, rig.sheets(), GroupSheet::newGroup());
  EXPECT_TRUE(editor.contactOptions().isEmpty());
}

}  // namespace contact_editor_test
}  // namespace sorrelby
