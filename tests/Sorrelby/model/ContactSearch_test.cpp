// The contacts screen's lists over a small book, searched through a string table whose
// texts echo their key: names, locations, built-in group names and members.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/model/SharingFixtures.h"

namespace sorrelby {
namespace contact_search_test {

TEST(ContactSearchTest, ContactsAndGroupsMatchingTheSearch) {
  const MainBundleScope strings(echoBundle());
  const LocaleScope locale("en_GB");
  ModelWorld world;
  AppModel& model = world.start();
  model.setState(contactsBook());

  struct Case {
    std::string search;
    std::vector<std::string> contacts;
    std::vector<std::string> groups;
  };
  const std::vector<Case> cases = {
      // Every contact in contact order, every group in the groups' listed order.
      {"", {"c-bob", "c-helene", "c-marie", "c-zola"}, {"family", "work", "g-choir"}},
      // A word of the location alone.
      {"nord", {"c-marie"}, {}},
      // Groups without a name, under their built-in names.
      {"[group.work]", {}, {"work"}},
      {"[group.family]", {}, {"family"}},
      // A group through its member; the member too.
      {"martin", {"c-bob"}, {"g-choir"}},
      // No last name: the first name alone.
      {"helene", {"c-helene"}, {}},
      // Accents forgiven; a last name alone.
      {"hélène", {"c-helene"}, {}},
      {"zol", {"c-zola"}, {}},
      // Every word must match.
      {"marie lyon", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    model.setSearch(c.search);
    std::vector<std::string> contacts;
    for (const Contact& contact : model.searchedContacts()) contacts.push_back(contact.id);
    std::vector<std::string> groups;
    for (const ContactGroup& group : model.searchedGroups()) groups.push_back(group.id);
    EXPECT_EQ(contacts, c.contacts);
    EXPECT_EQ(groups, c.groups);
  }
}

}  // namespace contact_search_test
}  // namespace sorrelby
