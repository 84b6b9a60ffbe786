// Saved days and the restore summary: what going back would bring back, remove
// and change; a journal day read into a state; a restore into a copy.

#include "core/sync/Restore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/journal/JournalBatch.h"
#include "core/state/DeviceFileCodec.h"
#include "core/values/JSONCoding.h"
#include "tests/core/merge/MergeFixtures.h"

namespace sorrelby {
namespace restore_test {

using namespace sorrelby::testing;

GlobalState state(const std::function<void(GlobalState&)>& edit) {
  GlobalState s;
  edit(s);
  return s;
}

Tracker tracker(std::string id, std::string title) {
  Tracker t;
  t.id = std::move(id);
  t.title = std::move(title);
  return t;
}

void putTracker(GlobalState& s, const std::string& id, const std::string& title = "Dentist", int at = 1) {
  s.trackers.set(id, Stamped<Tracker>(tracker(id, title), T(at), "mac-a"));
}
void putOccurrence(GlobalState& s, const std::string& id, const std::string& trackerId, bool done = false) {
  s.occurrences.set(id, occurrenceRecord(trackerId, done ? doneOccurrence(id) : openOccurrence(id), T(1), "mac-a"));
}
void putAnchor(GlobalState& s, const std::string& trackerId, const std::string& key, int day) {
  s.anchors.set(trackerId + "." + key,
                Stamped<AnchorRecord>(AnchorRecord{trackerId, key, CalendarDate(day)}, T(1), "mac-a"));
}
void putContact(GlobalState& s, const std::string& id, const std::string& name, int at = 1,
                const std::string& by = "mac-a") {
  s.contacts.set(id, Stamped<Contact>(contact(id, name), T(at), by));
}

Restore::Count count(std::int64_t back, std::int64_t gone, std::int64_t changed) { return {back, gone, changed}; }
Restore::Summary things(std::int64_t back, std::int64_t gone, std::int64_t changed) {
  return Restore::Summary{count(back, gone, changed), {}, {}, 0};
}

TEST(RestoreSummary, Cases) {
  // Both states hold trackers t1 and t2 unchanged, and t1's open occurrence o1.
  const auto base = [](GlobalState& s) {
    putTracker(s, "t1");
    putTracker(s, "t2", "Haircut");
    putOccurrence(s, "o1", "t1");
  };
  const struct {
    const char* name;
    std::function<void(GlobalState&)> to;
    std::function<void(GlobalState&)> from;
    Restore::Summary expected;
  } cases[] = {
      {"equal states", base, base, {}},
      {"stamps and unknown members are not compared",
       [&](GlobalState& s) {
         base(s);
         putContact(s, "c1", "Ada", 1, "mac-a");
       },
       [&](GlobalState& s) {
         base(s);
         putTracker(s, "t1", "Dentist", 7);
         putContact(s, "c1", "Ada", 5, "mac-b");
         auto record = s.contacts.at("c1");
         record.unknown = JSONValue::parse(R"({"later":1})");
         s.contacts.set("c1", record);
       },
       {}},
      {"one changed occurrence under an unchanged tracker",
       base,
       [&](GlobalState& s) {
         base(s);
         putOccurrence(s, "o1", "t1", true);
       },
       things(0, 0, 1)},
      {"several occurrences and an anchor of one tracker count once",
       [&](GlobalState& s) {
         base(s);
         putOccurrence(s, "o2", "t1");
         putAnchor(s, "t1", "birth", 100);
       },
       [&](GlobalState& s) {
         base(s);
         putOccurrence(s, "o1", "t1", true);
         putOccurrence(s, "o3", "t1", true);
         putAnchor(s, "t1", "birth", 101);
       },
       things(0, 0, 1)},
      {"occurrences of a tracker that is back add nothing",
       [&](GlobalState& s) {
         base(s);
         putTracker(s, "t3");
         putOccurrence(s, "o3", "t3");
       },
       base, things(1, 0, 0)},
      {"occurrences of a tracker that is gone add nothing", base,
       [&](GlobalState& s) {
         base(s);
         putTracker(s, "t3");
         putOccurrence(s, "o3", "t3");
       },
       things(0, 1, 0)},
      {"occurrences of a changed tracker add nothing",
       [&](GlobalState& s) {
         base(s);
         putTracker(s, "t1", "Dentist, yearly");
       },
       [&](GlobalState& s) {
         base(s);
         putOccurrence(s, "o1", "t1", true);
       },
       things(0, 0, 1)},
      {"a changed tracker id marks the to record's tracker only", base,
       [&](GlobalState& s) {
         base(s);
         putOccurrence(s, "o1", "t2");
       },
       things(0, 0, 1)},
      {"an anchor of a tracker in neither state, or in one, adds nothing",
       [&](GlobalState& s) {
         base(s);
         putTracker(s, "t3");
         putAnchor(s, "t3", "k", 1);
         putAnchor(s, "t9", "k", 1);
       },
       base, things(1, 0, 0)},
      {"contacts, events and the other tables",
       [&](GlobalState& s) {
         base(s);
         putContact(s, "c1", "Ada");
         putContact(s, "c2", "Bea");
         s.events.set("e1", Stamped<Event>(event("e1", "Party"), T(1), "mac-a"));
         s.groups.set("g1", Stamped<ContactGroup>(group("g1"), T(1), "mac-a"));
         s.categories.set("k1", Stamped<Category>(Category{"k1", "Home", "paletteTeal", 0}, T(1), "mac-a"));
       },
       [&](GlobalState& s) {
         base(s);
         putContact(s, "c1", "Ada L.");
         putContact(s, "c3", "Cy");
         s.groupMembers.set("g1.c1", Stamped<GroupMember>(GroupMember{"g1", "c1"}, T(1), "mac-a"));
         s.categories.set("k1", Stamped<Category>(Category{"k1", std::nullopt, "paletteTeal", 0}, T(1), "mac-a"));
       },
       Restore::Summary{{}, count(1, 1, 1), count(1, 0, 0), 3}},
      {"settings, tombstones and carried tables are not counted",
       [&](GlobalState& s) {
         base(s);
         s.settings.set("k", setting("v1", T(1), "mac-a"));
         s.tombstones.set("contacts/c9", Tombstone{T(1), "mac-a"});
         putOpaque(s, "gadgets", "x", opaqueRecord(JSONValue(1), T(1), "mac-a"));
       },
       [&](GlobalState& s) {
         base(s);
         s.settings.set("k", setting("v2", T(1), "mac-a"));
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Restore::Summary summary = Restore::summary(state(c.from), state(c.to));
    EXPECT_EQ(summary, c.expected);
    EXPECT_EQ(summary.isEmpty(), c.expected == Restore::Summary{});
  }
}

TEST(RestoreSummary, JSONForm) {
  const Restore::Summary summary{count(1, 2, 3), count(4, 5, 6), count(7, 8, 9), 10};
  const std::string text = R"({"contacts":{"back":4,"changed":6,"gone":5},"events":{"back":7,"changed":9,"gone":8},)"
                           R"("others":10,"things":{"back":1,"changed":3,"gone":2}})";
  EXPECT_EQ(toJSON(summary).canonical(), text);
  EXPECT_EQ(decodeAs<Restore::Summary>(JSONValue::parse(text)), summary);
  EXPECT_EQ(decodeAs<Restore::Count>(JSONValue::parse(R"({"back":1,"gone":2,"changed":3,"more":[]})")),
            count(1, 2, 3));
  for (const char* refused : {
           R"({"contacts":{"back":0,"changed":0,"gone":0},"events":{"back":0,"changed":0,"gone":0},)"
           R"("things":{"back":0,"changed":0,"gone":0}})",
           R"({"contacts":{"back":0,"changed":0,"gone":0},"events":{"back":0,"changed":0,"gone":0},)"
           R"("others":"0","things":{"back":0,"changed":0,"gone":0}})",
           R"({"contacts":{"back":0,"changed":0},"events":{"back":0,"changed":0,"gone":0},)"
           R"("others":0,"things":{"back":0,"changed":0,"gone":0}})",
       }) {
    SCOPED_TRACE(refused);
    EXPECT_THROW(decodeAs<Restore::Summary>(JSONValue::parse(refused)), DecodingError);
  }
}

TEST(RestoreDayState, FromStatesAndFromASnapshotWithBatches) {
  const GlobalState ada = state([](GlobalState& s) { putContact(s, "c1", "Ada", 1); });
  const GlobalState renamed = state([](GlobalState& s) { putContact(s, "c1", "Ada L.", 2); });
  const GlobalState bea = state([](GlobalState& s) { putContact(s, "c2", "Bea", 1); });

  EXPECT_EQ(Restore::dayState(std::vector<GlobalState>{}), std::nullopt);
  EXPECT_EQ(Restore::dayState(std::vector<GlobalState>{renamed, bea, ada}),
            state([](GlobalState& s) {
              putContact(s, "c1", "Ada L.", 2);
              putContact(s, "c2", "Bea", 1);
            }));

  EXPECT_EQ(Restore::dayState(std::nullopt, {}), std::nullopt);
  // A snapshot alone comes back unchanged, though it would not survive a merge.
  GlobalState twoOpen = ada;
  putOccurrence(twoOpen, "o1", "t1");
  putOccurrence(twoOpen, "o2", "t1");
  EXPECT_EQ(Restore::dayState(twoOpen, {}), twoOpen);
  // Batches alone are applied over the empty state; a later stamp wins.
  EXPECT_EQ(Restore::dayState(std::nullopt, {renamed, ada}), renamed);
  EXPECT_EQ(Restore::dayState(ada, {bea}), Restore::dayState(std::vector<GlobalState>{ada, bea}));
}

TEST(RestoreDayState, AJournalDayIsReadWholeOrNotAtAll) {
  const GlobalState ada = state([](GlobalState& s) { putContact(s, "c1", "Ada", 1); });
  const GlobalState bea = state([](GlobalState& s) { putContact(s, "c2", "Bea", 1); });
  const auto batch = [](const GlobalState& s, std::int64_t version) {
    return JournalBatch::pack(s, "mac-a", T(0), version);
  };
  const auto otherFormat = [&](std::int64_t version) {
    DeviceFile file("mac-a", T(0), bea);
    file.format = "sorrelby.other";
    file.version = version;
    return file.compressed();
  };
  const auto day = [](std::optional<std::string> snapshot, std::vector<std::string> batches) {
    JournalDay d;
    if (snapshot) d.snapshot = JournalSnapshot{1, 1, *snapshot};
    for (std::string& data : batches) d.batches.push_back(JournalEntry{2, "mac-a", std::move(data)});
    return d;
  };
  using Failure = Restore::DayFailure;
  const GlobalState both = *Restore::dayState(ada, {bea});

  const struct {
    const char* name;
    JournalDay day;
    std::optional<GlobalState> expected;
    std::optional<Failure> failure;
  } cases[] = {
      {"nothing", day(std::nullopt, {}), std::nullopt, std::nullopt},
      {"a batch at the version read", day(batch(ada, 1), {batch(bea, 2)}), both, std::nullopt},
      {"a batch above it", day(batch(ada, 1), {batch(bea, 3)}), std::nullopt, Failure::newerFormat()},
      {"a newer batch after readable ones", day(std::nullopt, {batch(ada, 1), batch(bea, 3), batch(bea, 1)}),
       std::nullopt, Failure::newerFormat()},
      {"a snapshot above it", day(batch(ada, 3), {}), std::nullopt, Failure::newerFormat()},
      {"another format, too new", day(std::nullopt, {otherFormat(9)}), std::nullopt, Failure::unreadable()},
      {"not deflate", day(std::nullopt, {batch(ada, 1), "junk"}), std::nullopt, Failure::unreadable()},
      {"no state", day(DeviceFileCodec::compress(R"({"format":"sorrelby.device","version":1})"), {}),
       std::nullopt, Failure::unreadable()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.failure) {
      try {
        Restore::dayState(c.day, 2);
        ADD_FAILURE() << "read";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure, *c.failure);
      }
    } else {
      EXPECT_EQ(Restore::dayState(c.day, 2), c.expected);
    }
  }
}

TEST(RestoreApply, PutsBackEveryTableButTheSettingsIntoACopy) {
  const GlobalState saved = state([](GlobalState& s) {
    putContact(s, "c1", "Ada", 1);
    putTracker(s, "t1");
    s.settings.set("k", setting("then", T(1), "mac-a"));
  });
  const GlobalState now = state([](GlobalState& s) {
    putContact(s, "c2", "Bea", 2);
    s.settings.set("k", setting("now", T(2), "mac-a"));
  });
  const GlobalState savedBefore = saved;
  const GlobalState nowBefore = now;

  const GlobalState restored = Restore::apply(saved, now, T(9), "mac-me");
  EXPECT_EQ(restored, state([](GlobalState& s) {
              s.contacts.set("c1", Stamped<Contact>(contact("c1", "Ada"), T(9), "mac-me"));
              s.trackers.set("t1", Stamped<Tracker>(tracker("t1", "Dentist"), T(9), "mac-me"));
              s.tombstones.set("contacts/c2", Tombstone{T(9), "mac-me"});
              s.settings.set("k", setting("now", T(2), "mac-a"));
            }));
  EXPECT_EQ(saved, savedBefore);
  EXPECT_EQ(now, nowBefore);
}

}  // namespace restore_test
}  // namespace sorrelby
