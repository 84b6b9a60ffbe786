// The mass-deletion guard: which deletions of a book the account does not hold
// yet, when they are many enough to hold, their summary, putting them back, and
// the journal settings it reads.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/journal/MassDeletion.h"
#include "core/merge/Merge.h"
#include "core/values/JSONCoding.h"
#include "tests/core/journal/StateFixtures.h"
#include "tests/support/RandomStates.h"

namespace sorrelby {
namespace mass_deletion_test {

using fixtures::contact;
using fixtures::t1;
using fixtures::t2;
using fixtures::t3;

using Keys = std::set<std::string>;

JournalSettings thresholds(std::int64_t lines, double share) { return JournalSettings{lines, share, 0, 0}; }

// Four contacts and a setting, written at t1.
GlobalState account() {
  GlobalState state;
  for (const char* id : {"c1", "c2", "c3", "c4"}) state.contacts.set(id, contact(id, "Ada"));
  state.settings.set("digest", fixtures::setting("on"));
  return state;
}

// The account with these contacts deleted at `at` by mac-b.
GlobalState deleting(GlobalState state, const Keys& ids, const std::string& at = t2) {
  for (const std::string& id : ids) {
    state.contacts.erase(id);
    state.tombstones.set("contacts/" + id, Tombstone{at, "mac-b"});
  }
  return state;
}

TEST(MassDeletion, CheckHoldsTheDeletionsTheAccountLacksAtBothThresholds) {
  GlobalState alreadyDeleted = deleting(account(), {"c1"}, t1);
  GlobalState newerInAccount = deleting(account(), {"c1"}, t3);
  GlobalState laterRecord = account();
  laterRecord.contacts.set("c1", contact("c1", "Ada", t3));
  const struct {
    const char* name;
    GlobalState book;
    GlobalState account;
    JournalSettings settings;
    std::optional<MassDeletion> expected;
  } cases[] = {
      {"book equal to the account", account(), account(), thresholds(1, 0), std::nullopt},
      {"no line needed and no share", account(), account(), thresholds(0, 0), MassDeletion({}, {})},
      {"no line needed, a negative count", account(), account(), thresholds(-3, 0), MassDeletion({}, {})},
      {"both thresholds met exactly", deleting(account(), {"c1", "c2"}), account(), thresholds(2, 0.4),
       MassDeletion({"contacts/c1", "contacts/c2"}, {"contacts/c1", "contacts/c2"})},
      {"one line short", deleting(account(), {"c1", "c2"}), account(), thresholds(3, 0.4), std::nullopt},
      {"share just missed", deleting(account(), {"c1", "c2"}), account(), thresholds(2, 0.41), std::nullopt},
      {"share not a number", deleting(account(), {"c1", "c2"}), account(), thresholds(0, std::nan("")),
       std::nullopt},
      {"an empty account: the lines are the whole", deleting(GlobalState{}, {"x1", "x2", "x3"}), GlobalState{},
       thresholds(3, 1.0), MassDeletion({"contacts/x1", "contacts/x2", "contacts/x3"},
                                        {"contacts/x1", "contacts/x2", "contacts/x3"})},
      {"a deletion re-stamped on the book: held, not a line", deleting(account(), {"c1"}, t2), alreadyDeleted,
       thresholds(0, 0), MassDeletion({}, {"contacts/c1"})},
      {"a candidate at the line threshold that is no line", deleting(account(), {"c1"}, t2), alreadyDeleted,
       thresholds(1, 0), std::nullopt},
      {"the same tombstone on both sides", alreadyDeleted, alreadyDeleted, thresholds(0, 0), MassDeletion({}, {})},
      {"a newer tombstone in the account", deleting(account(), {"c1"}, t2), newerInAccount, thresholds(0, 0),
       MassDeletion({}, {})},
      {"a record in the account later than the deletion", deleting(account(), {"c1"}, t2), laterRecord,
       thresholds(0, 0), MassDeletion({}, {})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MassDeletion::check(c.book, c.account, c.settings), c.expected) << c.name;
    if (c.expected) {
      EXPECT_EQ(MassDeletion::deletedLines(c.book, c.account), c.expected->lines()) << c.name;
    }
  }
}

// The held deletion as the guard defines it: the tombstones of the whole merge of
// the account and the book that the book holds alike and the account does not.
MassDeletion mergingEverything(const GlobalState& book, const GlobalState& account) {
  Keys lines;
  Keys held;
  for (const auto& [key, tombstone] : Merge::merge({account, book}).tombstones) {
    const Tombstone* own = book.tombstones.lookup(key);
    const Tombstone* known = account.tombstones.lookup(key);
    if (own == nullptr || !(*own == tombstone) || (known != nullptr && *known == tombstone)) continue;
    held.insert(key);
    if (known == nullptr) lines.insert(key);
  }
  return MassDeletion(lines, held);
}

TEST(MassDeletion, HoldsWhatTheMergeOfTheWholeStatesWouldHold) {
  for (unsigned seed = 0; seed < 400; ++seed) {
    testing::RandomStates random(seed);
    const GlobalState account = random.next();
    // A book that went on from the account, and one that never met it.
    for (const GlobalState& book : {Merge::merge({account, random.next()}), random.next()}) {
      EXPECT_EQ(MassDeletion::check(book, account, thresholds(0, 0)), mergingEverything(book, account))
          << "seed " << seed;
    }
  }
}

TEST(MassDeletion, ALineTheAccountNeverKnewCountsOnceMoreInTheWhole) {
  // Two of four contacts deleted and two unknown keys: 4 lines of 6 keys (neither 4 nor 8).
  GlobalState book = deleting(account(), {"c1", "c2"});
  book.tombstones.set("events/e1", Tombstone{t2, "mac-b"});
  book.tombstones.set("events/e2", Tombstone{t2, "mac-b"});
  GlobalState accountWithoutSetting = account();
  accountWithoutSetting.settings.erase("digest");
  EXPECT_TRUE(MassDeletion::check(book, accountWithoutSetting, thresholds(4, 0.6)));
  EXPECT_FALSE(MassDeletion::check(book, accountWithoutSetting, thresholds(4, 0.8)));
}

TEST(MassDeletion, SummaryCountsThingsContactsAndEventsOrElseEverything) {
  const auto lines = [](std::initializer_list<const char*> tables, int each) {
    Keys keys;
    for (const char* table : tables) {
      for (int i = 0; i < each; ++i) keys.insert(std::string(table) + "/" + std::to_string(i));
    }
    return keys;
  };
  Keys trackersAndOccurrences = lines({"trackers"}, 2);
  trackersAndOccurrences.merge(lines({"occurrences"}, 10));
  const struct {
    const char* name;
    Keys lines;
    MassDeletion::Summary expected;
  } cases[] = {
      {"2 trackers and 10 occurrences", trackersAndOccurrences, {2, 0, 0, 0}},
      {"3 occurrences only", lines({"occurrences"}, 3), {0, 0, 0, 3}},
      {"a key without a slash", {"loose"}, {0, 0, 0, 1}},
      {"contacts and events beside groups", lines({"contacts", "events", "groups"}, 1), {0, 1, 1, 0}},
      {"nothing", {}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MassDeletion(c.lines, c.lines).summary(), c.expected) << c.name;
  }
  EXPECT_EQ(MassDeletion({"trackers", "trackers/a/b", "x/y"}, {}).countsByTable(),
            (std::map<std::string, std::int64_t>{{"trackers", 2}, {"x", 1}}));
}

TEST(MassDeletion, PutBackCopiesTheGivenLinesFromTheSource) {
  const GlobalState source = account();
  GlobalState state = deleting(account(), {"c1", "c2"});
  state.settings.set("digest", fixtures::setting("off", t3));
  const GlobalState restored = MassDeletion::putBack({"contacts/c1", "contacts", "nowhere/x"}, state, source);
  EXPECT_EQ(restored.contacts.at("c1"), source.contacts.at("c1"));
  EXPECT_FALSE(restored.tombstones.contains("contacts/c1"));
  // Keys outside the set stay as the state holds them, whatever the source holds.
  EXPECT_FALSE(restored.contacts.contains("c2"));
  EXPECT_TRUE(restored.tombstones.contains("contacts/c2"));
  EXPECT_EQ(restored.settings.at("digest").value, "off");
  EXPECT_FALSE(restored.opaque.contains("nowhere"));
}

TEST(MassDeletion, PuttingTheHeldLinesBackLeavesNothingToHold) {
  GlobalState accountState = deleting(account(), {"c4"}, t1);
  GlobalState book = deleting(account(), {"c1", "c2", "c3", "c4"}, t2);
  book.tombstones.set("trackers/new", Tombstone{t2, "mac-b"});
  const auto held = MassDeletion::check(book, accountState, thresholds(1, 0.5));
  ASSERT_TRUE(held);
  EXPECT_EQ(held->lines(), (Keys{"contacts/c1", "contacts/c2", "contacts/c3", "trackers/new"}));
  EXPECT_EQ(held->held(), (Keys{"contacts/c1", "contacts/c2", "contacts/c3", "contacts/c4", "trackers/new"}));
  const GlobalState putBack = MassDeletion::putBack(held->held(), book, accountState);
  EXPECT_EQ(MassDeletion::check(putBack, accountState, thresholds(0, 0)), MassDeletion({}, {}));
}

TEST(JournalSettings, FourRequiredKeysCountsWholeSharesNumbers) {
  EXPECT_EQ(decodeAs<JournalSettings>(JSONValue::parse(
                R"({"massDeletionLines":-5,"massDeletionShare":2,"snapshotAfterBytes":65536,)"
                R"("snapshotAfterShare":0.5,"other":true})")),
            (JournalSettings{-5, 2.0, 65536, 0.5}));
  const std::string members[] = {R"("massDeletionLines":20)", R"("massDeletionShare":0.3)",
                                 R"("snapshotAfterBytes":1000)", R"("snapshotAfterShare":1)"};
  for (std::size_t left = 0; left < std::size(members); ++left) {
    std::string text;
    for (std::size_t i = 0; i < std::size(members); ++i) {
      if (i != left) text += (text.empty() ? "" : ",") + members[i];
    }
    EXPECT_THROW(decodeAs<JournalSettings>(JSONValue::parse("{" + text + "}")), DecodingError) << left;
  }
  for (const char* wrong : {R"("massDeletionLines":2.5)", R"("massDeletionShare":"0.3")",
                            R"("snapshotAfterBytes":"1000")", R"("snapshotAfterShare":true)"}) {
    std::string text = wrong;
    for (const std::string& member : members) {
      if (member.substr(0, 12) != std::string(wrong).substr(0, 12)) text += "," + member;
    }
    EXPECT_THROW(decodeAs<JournalSettings>(JSONValue::parse("{" + text + "}")), DecodingError) << wrong;
  }
}

}  // namespace mass_deletion_test
}  // namespace sorrelby
