#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/state/Contact.h"
#include "core/state/GlobalState.h"

namespace sorrelby {
namespace for_whom_migration_test {

constexpr const char* march = "2024-03-01T10:00:00.000Z";
constexpr const char* february = "2024-02-01T10:00:00.000Z";

Tracker thing(const std::string& id, std::optional<std::string> forWhom) {
  Tracker t;
  t.id = id;
  t.title = "Dentist";
  t.category = "health";
  t.forWhom = std::move(forWhom);
  return t;
}

Stamped<Tracker> row(Tracker tracker, const std::string& at = march, const std::string& by = "device-a") {
  return Stamped<Tracker>(std::move(tracker), at, by);
}

Stamped<Contact> contactRow(const std::string& id, const std::string& firstName, const std::string& at,
                            const std::string& by) {
  return Stamped<Contact>(Contact{id, firstName, std::nullopt, std::nullopt, std::nullopt}, at, by);
}

Stamped<GroupMember> familyRow(const std::string& contactId, const std::string& at, const std::string& by) {
  return Stamped<GroupMember>(GroupMember{"family", contactId}, at, by);
}

TEST(ContactLegacyId, SlugsAndHexadecimalFallback) {
  struct Row { std::string name; std::string id; };
  const Row rows[] = {
      {"Zo\u00EB & L\u00E9a", "contact-zoe-lea"},
      {"Jean-Pierre  DUPONT", "contact-jean-pierre-dupont"},
      {"Grand-m\u00E8re", "contact-grand-mere"},
      {"Stra\u00DFe", "contact-stra-e"},
      {"\u00D8rjan", "contact-rjan"},
      {"2", "contact-2"},
      {"\u674E\u96F7", "contact-e69d8ee99bb7"},
      {"!!!", "contact-212121"},
      {"  \u00C9mile \n", "contact-emile"},
      {"E\u0301MILE", "contact-emile"},          // decomposed input: the same id
      {"\u0130stanbul", "contact-istanbul"},     // İ lowercases to i + U+0307, the mark drops
      {"--Anna et Tom--", "contact-anna-et-tom"},
      {"", "contact-"},
      {" \t\n", "contact-"},
      // Greek: no slug, so the id is the bytes of the lowercased text. Each capital
      // sigma lowercases to σ (cf 83), never to the final ς (cf 82) of context-aware lowercasing.
      {"\u03A3\u0391\u03A3", "contact-cf83ceb1cf83"},
      {"\u039F\u0394\u03A5\u03A3\u03A3\u0395\u03A5\u03A3", "contact-cebfceb4cf85cf83cf83ceb5cf85cf83"},
      {"\u03C3\u03B1\u03C2", "contact-cf83ceb1cf82"},  // a typed final sigma stays as typed
  };
  for (const auto& r : rows) EXPECT_EQ(Contact::legacyId(r.name), r.id) << r.name;
}

TEST(ForWhomMigration, MakesAContactInTheFamilyGroup) {
  GlobalState state;
  auto stamped = row(thing("t1", "  \u00C9mile  "), march, "device-a");
  stamped.unknown = JSONValue(JSONObject{{"extra", JSONValue(1)}});
  state.trackers.set("t1", stamped);
  state.categories.set("health", Stamped<Category>(Category{"health", "Doctor", "paletteRose", 0}, march, "x"));

  GlobalState expected = state;
  Stamped<Tracker> linked = stamped;
  linked.value.forWhom.reset();
  linked.value.contactId = "contact-emile";
  expected.trackers.set("t1", linked);
  expected.contacts.set("contact-emile", contactRow("contact-emile", "\u00C9mile", march, "device-a"));
  expected.groupMembers.set("family.contact-emile", familyRow("contact-emile", march, "device-a"));

  EXPECT_TRUE(state.needsMigration());
  const GlobalState result = state.migrated();
  EXPECT_EQ(result, expected);
  EXPECT_FALSE(result.needsMigration());
  EXPECT_EQ(result.migrated(), result);
}

TEST(ForWhomMigration, BlankTextIsDroppedWithoutAContact) {
  GlobalState state;
  state.trackers.set("t1", row(thing("t1", " \n\t ")));
  EXPECT_TRUE(state.needsMigration());  // a blank text counts
  const GlobalState result = state.migrated();
  EXPECT_EQ(result.trackers.at("t1").value, thing("t1", std::nullopt));
  EXPECT_TRUE(result.contacts.empty());
  EXPECT_TRUE(result.groupMembers.empty());
  EXPECT_FALSE(result.needsMigration());
}

TEST(ForWhomMigration, EarliestStampDecidesTheContact) {
  GlobalState state;
  state.trackers.set("t1", row(thing("t1", "Emile"), march, "device-a"));
  state.trackers.set("t2", row(thing("t2", "\u00E9mile"), february, "device-b"));
  const GlobalState result = state.migrated();
  EXPECT_EQ(result.contacts.size(), 1u);
  EXPECT_EQ(result.contacts.at("contact-emile"), contactRow("contact-emile", "\u00E9mile", february, "device-b"));
  EXPECT_EQ(result.groupMembers.at("family.contact-emile"), familyRow("contact-emile", february, "device-b"));
  EXPECT_EQ(result.trackers.at("t1").value.contactId, "contact-emile");
  EXPECT_EQ(result.trackers.at("t2").value.contactId, "contact-emile");
  EXPECT_EQ(result.trackers.at("t1").updatedAt, march);  // trackers keep their own stamps

  // On equal updatedAt the smaller updatedBy is the earlier stamp.
  GlobalState sameTime;
  sameTime.trackers.set("t1", row(thing("t1", "Emile"), march, "device-b"));
  sameTime.trackers.set("t2", row(thing("t2", "EMILE"), march, "device-a"));
  EXPECT_EQ(sameTime.migrated().contacts.at("contact-emile").value.firstName, "EMILE");
}

TEST(ForWhomMigration, EqualStampsGiveTheSameRecordsWhateverTheInsertionOrder) {
  const std::vector<std::pair<std::string, std::string>> trackers{
      {"t-b", "\u00C9mile"}, {"t-a", "emile"}, {"t-c", "EMILE"}, {"t-d", "Bob"}, {"t-e", "B\u00F6b"}};
  auto build = [&](std::vector<std::size_t> order) {
    GlobalState state;
    for (std::size_t i : order) {
      state.trackers.set(trackers[i].first, row(thing(trackers[i].first, trackers[i].second), march, "device-a"));
    }
    return state.migrated();
  };
  const GlobalState forward = build({0, 1, 2, 3, 4});
  const GlobalState backward = build({4, 3, 2, 1, 0});
  const GlobalState shuffled = build({2, 4, 0, 3, 1});
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward, shuffled);
  // The tracker under the smallest row id decides.
  EXPECT_EQ(forward.contacts.at("contact-emile").value.firstName, "emile");
  EXPECT_EQ(forward.contacts.at("contact-bob").value.firstName, "Bob");
  EXPECT_EQ(forward.contacts.size(), 2u);
  EXPECT_EQ(forward.groupMembers.size(), 2u);
}

TEST(ForWhomMigration, ExistingRowsStayUnchanged) {
  GlobalState state;
  state.trackers.set("t1", row(thing("t1", "Emile"), february, "device-a"));
  const auto existing = contactRow("contact-emile", "\u00C9mile Martin", march, "device-z");
  state.contacts.set("contact-emile", existing);

  GlobalState result = state.migrated();
  EXPECT_EQ(result.contacts.at("contact-emile"), existing);
  EXPECT_EQ(result.trackers.at("t1").value.contactId, "contact-emile");
  EXPECT_EQ(result.groupMembers.at("family.contact-emile"), familyRow("contact-emile", february, "device-a"));

  const auto membership = familyRow("contact-emile", march, "device-z");
  state.groupMembers.set("family.contact-emile", membership);
  EXPECT_EQ(state.migrated().groupMembers.at("family.contact-emile"), membership);
}

TEST(ForWhomMigration, LeavesLinkedTrackersAndGroupsAlone) {
  GlobalState state;
  Tracker linked = thing("t1", "Bob");
  linked.contactId = "contact-x";
  state.trackers.set("t1", row(linked));
  EXPECT_FALSE(state.needsMigration());
  EXPECT_EQ(state.migrated(), state);

  Tracker ofWork = thing("t2", "Bob");
  ofWork.groupId = "work";
  state.trackers.set("t2", row(ofWork));
  const GlobalState result = state.migrated();
  EXPECT_EQ(result.trackers.at("t1").value, linked);  // forWhom kept beside a contact
  EXPECT_EQ(result.trackers.at("t2").value.contactId, "contact-bob");
  EXPECT_EQ(result.trackers.at("t2").value.groupId, "work");
  EXPECT_TRUE(result.groupMembers.contains("family.contact-bob"));
  EXPECT_FALSE(result.groupMembers.contains("work.contact-bob"));
}

TEST(ForWhomMigration, DeletionsStayMade) {
  GlobalState base;
  base.trackers.set("t1", row(thing("t1", "Bob"), march, "device-a"));

  // A deleted contact is not made again, nor its membership; the tracker points to its id.
  GlobalState contactDeleted = base;
  contactDeleted.tombstones.set("contacts/contact-bob", Tombstone{february, "device-b"});
  GlobalState result = contactDeleted.migrated();
  EXPECT_FALSE(result.contacts.contains("contact-bob"));
  EXPECT_FALSE(result.groupMembers.contains("family.contact-bob"));
  EXPECT_EQ(result.trackers.at("t1").value.contactId, "contact-bob");
  EXPECT_FALSE(result.trackers.at("t1").value.forWhom);
  EXPECT_EQ(result.tombstones, contactDeleted.tombstones);
  EXPECT_FALSE(result.needsMigration());

  // A removed membership, or a deleted family group, is not made again; the contact is.
  for (const char* key : {"groupMembers/family.contact-bob", "groups/family"}) {
    GlobalState deleted = base;
    deleted.tombstones.set(key, Tombstone{february, "device-b"});
    result = deleted.migrated();
    EXPECT_TRUE(result.contacts.contains("contact-bob")) << key;
    EXPECT_TRUE(result.groupMembers.empty()) << key;
  }
}

TEST(ForWhomMigration, StatesWithoutTextsComeBackEqual) {
  GlobalState empty;
  EXPECT_FALSE(empty.needsMigration());
  EXPECT_EQ(empty.migrated(), empty);

  GlobalState plain;
  plain.trackers.set("t1", row(thing("t1", std::nullopt)));
  plain.contacts.set("contact-1", contactRow("contact-1", "Ann", march, "d"));
  EXPECT_FALSE(plain.needsMigration());
  EXPECT_EQ(plain.migrated(), plain);
}

}  // namespace for_whom_migration_test
}  // namespace sorrelby
