// The contacts screen's state and cards over the small book: Bob Martin (Lyon) in the
// choir, Helene, Marie Curie (Paris Nord), Zola; the choir, the family group stored
// without a name and the work group without a record.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <vector>

#include "Sorrelby/contacts/ContactsScreen.h"
#include "Sorrelby/formatting/ListText.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "tests/Sorrelby/contacts/ContactsFixtures.h"

namespace sorrelby {
namespace contacts_screen_test {

using contacts::ContactsRig;

std::vector<std::string> texts(const std::vector<Recipient>& recipients) {
  std::vector<std::string> all;
  for (const Recipient& recipient : recipients) all.push_back(recipient.text());
  return all;
}

const RecipientCard& cardOf(ContactsScreen& screen, const std::string& recipient) {
  for (RecipientCardsModel* list : {screen.contactCards(), screen.groupCards()})
    for (const RecipientCard& card : list->cards())
      if (card.recipient.text() == recipient) return card;
  throw std::runtime_error("no card " + recipient);
}

TEST(ContactsScreenTest, SectionsWalkOrderAndNoticeFollowTheSearch) {
  struct Case {
    const char* name;
    bool withContacts;
    std::string search;
    std::vector<std::string> order;
    bool contacts, groups, emptyBody, noResult;
  };
  const std::vector<Case> cases = {
      {"everyone", true, "",
       {"contact.c-bob", "contact.c-helene", "contact.c-marie", "contact.c-zola", "group.family", "group.work",
        "group.g-choir"},
       true, true, false, false},
      {"no contact at all", false, "", {"group.family", "group.work", "group.g-choir"}, true, true, true, false},
      {"only a group matches", true, "choir", {"group.g-choir"}, false, true, false, false},
      {"nothing matches", true, "nobody-here", {}, false, false, false, true},
      {"spaces only", true, "   ", {"contact.c-bob", "contact.c-helene", "contact.c-marie", "contact.c-zola",
                                   "group.family", "group.work", "group.g-choir"},
       true, true, false, false},
      {"only a contact matches", true, "lyon", {"contact.c-bob"}, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactsRig rig;
    GlobalState state;
    if (c.withContacts) state = contactsBook();
    else addGroup(state, "g-choir", "Choir", 1);
    AppModel& model = rig.start(state);
    ContactsScreen screen(model, rig.sheets());
    model.setSearch(c.search);
    EXPECT_EQ(texts(screen.walkOrder()), c.order);
    EXPECT_EQ(screen.showsContacts(), c.contacts);
    EXPECT_EQ(screen.showsGroups(), c.groups);
    EXPECT_EQ(screen.showsEmptyBody(), c.emptyBody);
    EXPECT_EQ(screen.showsNoResult(), c.noResult);
    EXPECT_FALSE(screen.chosen());
  }
}

TEST(ContactsScreenTest, ChoosingAndOpeningCards) {
  ContactsRig rig;
  AppModel& model = rig.start(contactsBook());
  ContactsScreen screen(model, rig.sheets());
  QSignalSpy chosen(&screen, &ContactsScreen::chosenChanged);

  screen.choose(QStringLiteral("contact.c-marie"));
  screen.choose(QStringLiteral("contact.c-marie"));  // no toggling
  EXPECT_EQ(screen.chosenText(), "contact.c-marie");
  EXPECT_EQ(chosen.count(), 1);
  EXPECT_TRUE(screen.contactCards()->value("contact.c-marie", "chosen").toBool());
  EXPECT_FALSE(screen.contactCards()->value("contact.c-bob", "chosen").toBool());
  screen.choose(QStringLiteral("user"));
  EXPECT_EQ(screen.chosenText(), "contact.c-marie") << "the user has no card";

  // A search that hides the chosen card keeps it chosen.
  model.setSearch("choir");
  EXPECT_EQ(screen.chosenText(), "contact.c-marie");

  screen.open(QStringLiteral("contact.c-marie"));
  EXPECT_EQ(rig.sheets().contactSheet(), ContactSheet::edit("c-marie"));
  screen.open(QStringLiteral("group.work"));
  EXPECT_EQ(rig.sheets().groupSheet(), GroupSheet::edit("work"));
  rig.sheets().setContactSheet(std::nullopt);
  rig.sheets().setGroupSheet(std::nullopt);
  screen.open(Recipient::user());
  EXPECT_FALSE(rig.sheets().contactSheet());
  EXPECT_FALSE(rig.sheets().groupSheet());

  screen.addContact();
  EXPECT_EQ(rig.sheets().contactSheet(), ContactSheet::newContact());
  screen.addGroup();
  EXPECT_EQ(rig.sheets().groupSheet(), GroupSheet::newGroup());
}

TEST(ContactsScreenTest, CardsNameDetailAndTags) {
  ContactsRig rig;
  GlobalState state = contactsBook();
  addContact(state, "c-ann", "Ann", "Lee");
  addMember(state, "g-choir", "c-ann");
  addMember(state, "family", "c-bob");
  addContact(state, "c-dr", "Dr.", std::nullopt);
  AppModel& model = rig.start(state);
  ContactsScreen screen(model, rig.sheets());

  const RecipientCard& bob = cardOf(screen, "contact.c-bob");
  EXPECT_EQ(bob.name, "Bob Martin");
  EXPECT_EQ(bob.symbol, "person.fill");
  EXPECT_EQ(bob.detail, "Lyon");
  // In the groups' order; the nameless family group under its built-in name.
  EXPECT_EQ(bob.tags, (std::vector<std::string>{"Family", "Choir"}));

  const RecipientCard& helene = cardOf(screen, "contact.c-helene");
  EXPECT_FALSE(helene.detail);
  EXPECT_TRUE(helene.tags.empty());

  const RecipientCard& choir = cardOf(screen, "group.g-choir");
  EXPECT_EQ(choir.symbol, "person.3.fill");
  EXPECT_EQ(choir.detail, andListText({"Ann Lee", "Bob Martin"}));
  EXPECT_NE(choir.detail->find(" and "), std::string::npos) << *choir.detail;
  EXPECT_TRUE(choir.tags.empty());
  EXPECT_EQ(cardOf(screen, "group.work").name, "Work");
  EXPECT_EQ(cardOf(screen, "group.work").detail, "Nobody");

  // A name ending in a full stop before the text's own: one full stop.
  EXPECT_EQ(cardOf(screen, "contact.c-dr").addTooltip, "Add for Dr.");
  EXPECT_EQ(bob.addTooltip, "Add for Bob Martin.");
}

TEST(ContactsScreenTest, ThingsShowThreeAndCountTheRest) {
  struct Case {
    int things;
    std::size_t rows;
    std::string more;
    std::string empty;
  };
  for (const Case& c : std::vector<Case>{{0, 0, "", "Nothing yet"}, {3, 3, "", ""}, {4, 3, "one more", ""},
                                         {10, 3, "7 more", ""}}) {
    SCOPED_TRACE(c.things);
    ContactsRig rig;
    GlobalState state = contactsBook();
    for (int i = 0; i < c.things; ++i)
      contacts::addThingFor(state, "t" + std::to_string(i), Recipient::contact("c-bob"));
    AppModel& model = rig.start(state);
    ContactsScreen screen(model, rig.sheets());
    const RecipientCard& bob = cardOf(screen, "contact.c-bob");
    EXPECT_EQ(bob.things.size(), c.rows);
    EXPECT_EQ(bob.moreLine, c.more);
    EXPECT_EQ(bob.emptyLine, c.empty);
    if (!bob.things.empty()) {
      EXPECT_EQ(bob.things[0].categorySymbol, std::string(CategoryStyles::shared().symbolName("health")));
      EXPECT_FALSE(bob.things[0].status.empty());
    }
  }
}

TEST(ContactsScreenTest, CardsFollowTheModelAndTheirButtonsSetItsFields) {
  ContactsRig rig;
  AppModel& model = rig.start(contactsBook());
  ContactsScreen screen(model, rig.sheets());
  ASSERT_EQ(cardOf(screen, "group.g-choir").emptyLine, "Nothing yet");

  // A thing added for the group shows on its card; its row opens the thing.
  GlobalState state = model.state();
  contacts::addThingFor(state, "t-choir", Recipient::group("g-choir"));
  model.setState(state);
  ASSERT_EQ(cardOf(screen, "group.g-choir").things.size(), 1u);
  screen.groupCards()->openThing(QStringLiteral("t-choir"));
  EXPECT_EQ(model.selectedTrackerId(), "t-choir");

  // The add button: addingFor first, then isAdding.
  std::vector<std::string> order;
  QObject::connect(&model, &AppModel::addingForChanged, [&] { order.push_back("addingFor"); });
  QObject::connect(&model, &AppModel::isAddingChanged, [&] {
    order.push_back("isAdding");
    EXPECT_EQ(model.addingFor(), Recipient::group("g-choir"));
  });
  const int row = screen.groupCards()->indexOf(QStringLiteral("group.g-choir"));
  screen.groupCards()->addThing(row);
  EXPECT_EQ(order, (std::vector<std::string>{"addingFor", "isAdding"}));
  EXPECT_TRUE(model.isAdding());
}

}  // namespace contacts_screen_test
}  // namespace sorrelby
