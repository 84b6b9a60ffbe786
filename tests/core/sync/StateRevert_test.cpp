#include "core/sync/StateRevert.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <type_traits>

#include "core/journal/StateTables.h"
#include "tests/core/merge/MergeFixtures.h"

namespace sorrelby {

void PrintTo(const GlobalState& state, std::ostream* os) {
  std::string text;
  appendJSONText(text, state);
  *os << text;
}

namespace state_revert_test {

using namespace sorrelby::testing;

const std::string at = T(9);
const std::string me = "mac-m";
const std::set<std::string, std::less<>> allTables(GlobalState::tableNames.begin(), GlobalState::tableNames.end());

Stamped<Contact> stampedContact(std::string id, std::string name, std::string stamp, std::string by = "mac-a",
                                const char* unknown = nullptr) {
  Stamped<Contact> record(contact(id, std::move(name)), std::move(stamp), std::move(by));
  if (unknown != nullptr) record.unknown = JSONValue::parse(unknown);
  return record;
}

// A state built by a few edits.
GlobalState state(const std::function<void(GlobalState&)>& edit) {
  GlobalState s;
  edit(s);
  return s;
}

struct Case {
  const char* name;
  GlobalState to;
  GlobalState from;
  GlobalState receiver;
  std::set<std::string, std::less<>> tables;
  GlobalState expected;
};

TEST(StateRevert, Cases) {
  // The receiver of most cases: what the user holds now, edited after `from`.
  const GlobalState now = state([](GlobalState& s) {
    s.settings.set("k", setting("v2", T(3), "mac-b"));
    s.settings.set("mine", setting("x", T(4), "mac-b"));
    s.contacts.set("c1", stampedContact("c1", "Ada", T(3), "mac-b", R"({"later":true})"));
    s.tombstones.set("events/e1", Tombstone{T(5), "mac-b"});
  });
  const GlobalState differing = state([](GlobalState& s) {
    s.settings.set("k", setting("v1", T(1), "mac-a"));
    s.contacts.set("c1", stampedContact("c1", "Bea", T(1)));
  });
  const GlobalState base = state([](GlobalState& s) {
    s.settings.set("k", setting("v2", T(2), "mac-a"));
    s.contacts.set("c1", stampedContact("c1", "Ada", T(2)));
  });

  const Case cases[] = {
      {"no tables named", differing, base, now, {}, now},
      {"no known table named", differing, base, now, {"Settings", "gadgets", "tombstones", "opaque"}, now},
      {"a table not named is left alone", differing, base, now, {"contacts"},
       state([&](GlobalState& s) {
         s = now;
         s.contacts.set("c1", Stamped<Contact>(contact("c1", "Bea"), at, me));
       })},
      {"equal values with other stamps or unknown members are left as held",
       state([](GlobalState& s) {
         s.settings.set("k", setting("v2", T(1), "mac-x"));
         s.contacts.set("c1", stampedContact("c1", "Ada", T(1), "mac-x", R"({"x":1})"));
       }),
       base, now, allTables, now},
      {"a changed record overrides a third, later value and drops its unknown members", differing, base, now,
       allTables,
       state([&](GlobalState& s) {
         s = now;
         s.settings.set("k", setting("v1", at, me));
         s.contacts.set("c1", Stamped<Contact>(contact("c1", "Bea"), at, me));
       })},
      {"a record only in `to` comes back with its unknown members, also after the receiver deleted it",
       state([](GlobalState& s) {
         auto saved = Stamped<Event>(event("e1", "Dentist"), T(1), "mac-a");
         saved.unknown = JSONValue::parse(R"({"future":[1]})");
         s.events.set("e1", saved);
       }),
       GlobalState{}, now, allTables,
       state([&](GlobalState& s) {
         s = now;
         auto back = Stamped<Event>(event("e1", "Dentist"), at, me);
         back.unknown = JSONValue::parse(R"({"future":[1]})");
         s.events.set("e1", back);
         s.tombstones.erase("events/e1");
       })},
      {"a record only in `from` is removed with a stamped tombstone; the receiver's own records stay", GlobalState{},
       base, now, allTables,
       state([&](GlobalState& s) {
         s = now;
         s.settings.erase("k");
         s.contacts.erase("c1");
         s.tombstones.set("settings/k", Tombstone{at, me});
         s.tombstones.set("contacts/c1", Tombstone{at, me});
       })},
      {"a record only in `from` and already gone leaves an older tombstone as it was",
       GlobalState{}, state([](GlobalState& s) { s.events.set("e1", Stamped<Event>(event("e1", "Dentist"), T(1), "mac-a")); }),
       now, allTables, now},
      {"a record only in `from` and gone without a tombstone writes none", GlobalState{},
       state([](GlobalState& s) { s.settings.set("gone", setting("x", T(1), "mac-a")); }), now, allTables, now},
      {"tombstones of `to` and `from` are never copied",
       state([](GlobalState& s) { s.tombstones.set("settings/mine", Tombstone{T(1), "mac-a"}); }),
       state([](GlobalState& s) { s.tombstones.set("contacts/c2", Tombstone{T(1), "mac-a"}); }), now, allTables,
       now},
      {"the built-in work group is re-created",
       GlobalState{},
       state([](GlobalState& s) { s.tombstones.set("groups/work", Tombstone{T(1), "mac-a"}); }),
       state([](GlobalState& s) { s.tombstones.set("groups/work", Tombstone{T(1), "mac-a"}); }), {"groups"},
       state([&](GlobalState& s) {
         s.groups.set("work", Stamped<ContactGroup>(ContactGroup{"work", std::nullopt, 0}, at, me));
       })},
      {"not re-created without \"groups\" named", GlobalState{},
       state([](GlobalState& s) { s.tombstones.set("groups/work", Tombstone{T(1), "mac-a"}); }), GlobalState{},
       {"contacts", "settings"}, GlobalState{}},
      {"not re-created when `to` deleted it too",
       state([](GlobalState& s) { s.tombstones.set("groups/work", Tombstone{T(0), "mac-a"}); }),
       state([](GlobalState& s) { s.tombstones.set("groups/work", Tombstone{T(1), "mac-a"}); }), GlobalState{},
       allTables, GlobalState{}},
      {"not re-created when the receiver holds it", GlobalState{},
       state([](GlobalState& s) { s.tombstones.set("groups/family", Tombstone{T(1), "mac-a"}); }),
       state([](GlobalState& s) {
         s.groups.set("family", Stamped<ContactGroup>(ContactGroup{"family", "Kin", 3}, T(4), "mac-b"));
       }),
       allTables,
       state([](GlobalState& s) {
         s.groups.set("family", Stamped<ContactGroup>(ContactGroup{"family", "Kin", 3}, T(4), "mac-b"));
       })},
      {"a built-in group put back by its table keeps the saved record",
       state([](GlobalState& s) {
         s.groups.set("work", Stamped<ContactGroup>(ContactGroup{"work", "Job", 2}, T(0), "mac-a"));
       }),
       state([](GlobalState& s) { s.tombstones.set("groups/work", Tombstone{T(1), "mac-a"}); }),
       state([](GlobalState& s) { s.tombstones.set("groups/work", Tombstone{T(1), "mac-a"}); }), allTables,
       state([&](GlobalState& s) {
         s.groups.set("work", Stamped<ContactGroup>(ContactGroup{"work", "Job", 2}, at, me));
       })},
  };
  for (const Case& c : cases) {
    GlobalState receiver = c.receiver;
    revert(receiver, c.to, c.from, at, me, c.tables);
    EXPECT_EQ(receiver, c.expected) << c.name;
  }
}

// Gives every table a default record under `key`.
void fillEveryTable(GlobalState& s, const std::string& key, const std::string& stamp, const std::string& by) {
  detail::forEachTableMember([&](std::string_view, auto member) {
    using Row = std::remove_cvref_t<decltype(*(s.*member).lookup(key))>;
    Row row;
    row.updatedAt = stamp;
    row.updatedBy = by;
    (s.*member).set(key, row);
  });
}

// Keys holding "/" go into the tombstone keys unchanged, in each of the nine tables.
TEST(StateRevert, EveryTableAndKeysHoldingSlashes) {
  GlobalState to;
  fillEveryTable(to, "back/1", T(1), "mac-a");
  GlobalState from;
  fillEveryTable(from, "gone/2", T(1), "mac-a");
  GlobalState receiver = from;
  for (const auto table : GlobalState::tableNames) {
    receiver.tombstones.set(GlobalState::tombstoneKey(table, "back/1"), Tombstone{T(2), "mac-b"});
  }

  revert(receiver, to, from, at, me, allTables);

  GlobalState expected;
  fillEveryTable(expected, "back/1", at, me);
  for (const auto table : GlobalState::tableNames) {
    expected.tombstones.set(std::string(table) + "/gone/2", Tombstone{at, me});
  }
  EXPECT_EQ(receiver, expected);
}

}  // namespace state_revert_test
}  // namespace sorrelby
