#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "core/engine/Tracker.h"
#include "core/state/Recipient.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace recipient_test {

TEST(Recipient, ReadsItsText) {
  struct Row { std::string text; Recipient expected; };
  const Row rows[] = {
      {"contact.c1", Recipient::contact("c1")},
      {"group.g1", Recipient::group("g1")},
      {"user", Recipient::user()},
      {"", Recipient::user()},
      {"Contact.c1", Recipient::user()},  // prefixes are case-sensitive
      {"contact", Recipient::user()},
      {"contact.", Recipient::contact("")},
      {"group.", Recipient::group("")},
      {"contact.group.x", Recipient::contact("group.x")},  // "contact." is tested first
      {"group.contact.x", Recipient::group("contact.x")},
      {"somebody", Recipient::user()},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Recipient::parsing(row.text), row.expected) << row.text;
    EXPECT_EQ(decodeAs<Recipient>(JSONValue(row.text)), row.expected) << row.text;
  }
}

TEST(Recipient, WritesItsTextAndReadsItBack) {
  EXPECT_EQ(Recipient::user().text(), "user");
  EXPECT_EQ(Recipient::contact("").text(), "contact.");
  EXPECT_EQ(toJSON(Recipient::group("g1")), JSONValue("group.g1"));
  for (const auto& r : {Recipient::user(), Recipient::contact(""), Recipient::contact("group.x"),
                        Recipient::group("contact.y"), Recipient::group("g.1")}) {
    EXPECT_EQ(decodeAs<Recipient>(toJSON(r)), r) << r.text();
  }
}

TEST(Recipient, ReadingAnythingButAStringFails) {
  EXPECT_THROW(decodeAs<Recipient>(JSONValue(nullptr)), DecodingError);
  EXPECT_THROW(decodeAs<Recipient>(JSONValue(1)), DecodingError);
  EXPECT_THROW(decodeAs<Recipient>(JSONValue(JSONObject{})), DecodingError);
}

TEST(Recipient, EqualityAndHashing) {
  EXPECT_NE(Recipient::contact("x"), Recipient::group("x"));
  EXPECT_NE(Recipient::contact(""), Recipient::user());
  // Canonically equivalent ids are one id, and hash alike.
  const auto composed = Recipient::contact("contact-\u00E9mile");
  const auto decomposed = Recipient::contact("contact-e\u0301mile");
  EXPECT_EQ(composed, decomposed);
  EXPECT_EQ(std::hash<Recipient>{}(composed), std::hash<Recipient>{}(decomposed));
  const std::unordered_set<Recipient> set{Recipient::user(), Recipient::contact("a"), Recipient::group("a"), composed};
  EXPECT_EQ(set.size(), 4u);
  EXPECT_TRUE(set.contains(decomposed));
}

TEST(Profiles, RecipientOfAThing) {
  Tracker thing;
  EXPECT_EQ(Profiles::recipient(thing), Recipient::user());
  thing.groupId = "g1";
  EXPECT_EQ(Profiles::recipient(thing), Recipient::group("g1"));
  thing.contactId = "c1";
  EXPECT_EQ(Profiles::recipient(thing), Recipient::contact("c1"));  // the contact wins over the group
  thing.forWhom = "Bob";
  thing.contactId.reset();
  thing.groupId.reset();
  EXPECT_EQ(Profiles::recipient(thing), Recipient::user());  // an unmigrated text names nobody yet
}

std::vector<std::string> idsOf(const std::vector<ContactGroup>& groups) {
  std::vector<std::string> ids;
  for (const auto& group : groups) ids.push_back(group.id);
  return ids;
}

TEST(Profiles, BuiltInGroupsComeFirstInTheirOrder) {
  EXPECT_EQ(Profiles::orderedGroups({}, {}, "fr"),
            (std::vector<ContactGroup>{{"family", std::nullopt, 0}, {"work", std::nullopt, 1}}));
  // A deleted built-in group without a record is left out; with a record it is listed.
  EXPECT_EQ(Profiles::orderedGroups({}, {"work"}, "fr"), (std::vector<ContactGroup>{{"family", std::nullopt, 0}}));
  EXPECT_EQ(Profiles::orderedGroups({{"work", "Job", 4}}, {"work"}, "fr"),
            (std::vector<ContactGroup>{{"family", std::nullopt, 0}, {"work", "Job", 4}}));
  // Records of built-in groups keep their fields but not their sort order's say, and are listed once.
  const std::vector<ContactGroup> groups{{"g-low", "Low", -5}, {"work", std::nullopt, 7}, {"family", "Famille", 9},
                                         {"family", "Second", 0}};
  EXPECT_EQ(Profiles::orderedGroups(groups, {}, "fr"),
            (std::vector<ContactGroup>{{"family", "Famille", 9}, {"work", std::nullopt, 7}, {"g-low", "Low", -5}}));
}

TEST(Profiles, OtherGroupsBySortOrderThenLowercasedName) {
  const std::vector<ContactGroup> groups{{"g1", "b", 2}, {"g2", std::nullopt, 1}, {"g3", "A", 1}};
  EXPECT_EQ(idsOf(Profiles::orderedGroups(groups, {}, "fr")),
            (std::vector<std::string>{"family", "work", "g2", "g3", "g1"}));
  // Names equal but for letter case keep their given order.
  EXPECT_EQ(idsOf(Profiles::orderedGroups({{"x", "Club", 0}, {"y", "club", 0}, {"z", "CLUB", 0}}, {}, "fr")),
            (std::vector<std::string>{"family", "work", "x", "y", "z"}));
  EXPECT_EQ(idsOf(Profiles::orderedGroups({{"y", "club", 0}, {"x", "Club", 0}}, {}, "fr")),
            (std::vector<std::string>{"family", "work", "y", "x"}));
}

TEST(Profiles, LowercasingFollowsTheGivenLocale) {
  // Turkish lowercases I to dotless ı (U+0131), which sorts after i (U+0069) and after j.
  const std::vector<ContactGroup> groups{{"g-istanbul", "Istanbul", 0}, {"g-j", "J", 0}};
  EXPECT_EQ(idsOf(Profiles::orderedGroups(groups, {}, "en")),
            (std::vector<std::string>{"family", "work", "g-istanbul", "g-j"}));
  EXPECT_EQ(idsOf(Profiles::orderedGroups(groups, {}, "tr")),
            (std::vector<std::string>{"family", "work", "g-j", "g-istanbul"}));
}

TEST(Profiles, GroupsOfAContactAndMembersOfAGroup) {
  const std::vector<GroupMember> memberships{
      {"family", "c1"}, {"work", "c1"}, {"gone", "c1"}, {"family", "c2"}, {"family", "c-gone"}, {"family", "c1"}};
  EXPECT_EQ(Profiles::groupIds("c1", memberships, {"family", "work"}), (std::set<std::string>{"family", "work"}));
  EXPECT_EQ(Profiles::groupIds("c1", memberships, {"family"}), (std::set<std::string>{"family"}));
  EXPECT_TRUE(Profiles::groupIds("c1", memberships, {}).empty());
  EXPECT_TRUE(Profiles::groupIds("c1", {}, {"family"}).empty());
  EXPECT_EQ(Profiles::memberIds("family", memberships, {"c1", "c2"}), (std::set<std::string>{"c1", "c2"}));
  EXPECT_TRUE(Profiles::memberIds("work", memberships, {"c2"}).empty());
}

}  // namespace recipient_test
}  // namespace sorrelby
