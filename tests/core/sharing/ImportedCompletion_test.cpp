// Completions of shared things as records of the sharer's state: done occurrences,
// whole-day events and the tombstones of cancellations.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/sharing/ImportedCompletion.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace imported_completion_test {

using testing::D;

const std::map<std::string, std::string> titles{{"t1", "Dentist"}};

ShareCompletion completion(const std::string& id, const std::string& thingId, const char* day,
                           const std::string& recordedAt = "2025-06-12T10:00:00Z") {
  return ShareCompletion{id, thingId, D(day), "Anna", "o-open", recordedAt, std::nullopt};
}

ShareCompletion cancelled(ShareCompletion c, const std::string& at) {
  c.cancelledAt = at;
  return c;
}

Stamped<OccurrenceRecord> doneRecord(const std::string& id, const std::string& thingId, const char* day,
                                     const std::string& stamp) {
  Occurrence o;
  o.id = id;
  o.outcome = Outcome::done;
  o.completedOn = D(day);
  o.eventId = id;
  o.doneBy = "Anna";
  o.closes = "o-open";
  return Stamped<OccurrenceRecord>(OccurrenceRecord{thingId, o}, stamp, "share");
}

Stamped<Event> dayEvent(const std::string& id, const char* day, const std::string& stamp) {
  Event e;
  e.id = id;
  e.title = "Dentist";
  e.allDay = true;
  e.startDate = D(day);
  e.endDate = D(day);
  return Stamped<Event>(e, stamp, "share");
}

struct Expected {
  std::map<std::string, Stamped<OccurrenceRecord>> occurrences;
  std::map<std::string, Stamped<Event>> events;
  std::map<std::string, Tombstone> tombstones;
};

template <class V>
std::map<std::string, V> rows(const CowTable<V>& table) {
  return {table.begin(), table.end()};
}

TEST(ImportCompletions, RecordsAndTombstones) {
  const std::string stamp = "2025-06-12T10:00:00.000Z";
  const Tombstone gone{"2025-06-13T07:30:00.000Z", "share"};
  struct Case {
    const char* name;
    std::vector<ShareCompletion> completions;
    Expected expected;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"a completion of a known thing",
       {completion("c1", "t1", "2025-06-12")},
       {{{"c1", doneRecord("c1", "t1", "2025-06-12", stamp)}}, {{"c1", dayEvent("c1", "2025-06-12", stamp)}}, {}}},
      {"a thing the sharer does not hold: no event",
       {completion("c1", "t9", "2025-06-12")},
       {{{"c1", doneRecord("c1", "t9", "2025-06-12", stamp)}}, {}, {}}},
      {"a cancellation leaves only tombstones",
       {cancelled(completion("c1", "t1", "2025-06-12"), "2025-06-13T09:30:00+02:00")},
       {{}, {}, {{"occurrences/c1", gone}, {"events/c1", gone}}}},
      {"a completion then its cancellation keeps both for the merge",
       {completion("c1", "t1", "2025-06-12"),
        cancelled(completion("c1", "t1", "2025-06-12"), "2025-06-13T07:30:00.000Z")},
       {{{"c1", doneRecord("c1", "t1", "2025-06-12", stamp)}},
        {{"c1", dayEvent("c1", "2025-06-12", stamp)}},
        {{"occurrences/c1", gone}, {"events/c1", gone}}}},
      {"the later of one id wins in both tables",
       {completion("c1", "t1", "2025-06-12"), completion("c1", "t1", "2025-06-11", "2025-06-12T11:00:00.5Z")},
       {{{"c1", doneRecord("c1", "t1", "2025-06-11", "2025-06-12T11:00:00.500Z")}},
        {{"c1", dayEvent("c1", "2025-06-11", "2025-06-12T11:00:00.500Z")}},
        {}}},
      {"an unreadable stamp is kept as it came",
       {completion("c1", "t1", "2025-06-12", "noon")},
       {{{"c1", doneRecord("c1", "t1", "2025-06-12", "noon")}}, {{"c1", dayEvent("c1", "2025-06-12", "noon")}}, {}}},
  };
  for (const auto& c : cases) {
    const GlobalState state = Sharing::importCompletions(c.completions, titles);
    EXPECT_EQ(rows(state.occurrences), c.expected.occurrences) << c.name;
    EXPECT_EQ(rows(state.events), c.expected.events) << c.name;
    EXPECT_EQ(rows(state.tombstones), c.expected.tombstones) << c.name;
    EXPECT_TRUE(state.trackers.empty() && state.anchors.empty() && state.contacts.empty() &&
                state.groups.empty() && state.groupMembers.empty() && state.categories.empty() &&
                state.settings.empty() && state.opaque.empty())
        << c.name;
    // Importing the same completions again gives the same records.
    EXPECT_EQ(Sharing::importCompletions(c.completions, titles), state) << c.name;
  }
  EXPECT_TRUE(Sharing::importCompletions({}, titles).isEmpty());
}

TEST(ImportCompletions, OneCompletionAndItsJSONForm) {
  const ImportedCompletion alive = ImportedCompletion::of(completion("c1", "t1", "2025-06-12"));
  EXPECT_EQ(alive, (ImportedCompletion{"c1", doneRecord("c1", "t1", "2025-06-12", "2025-06-12T10:00:00.000Z"),
                                       std::nullopt}));
  EXPECT_FALSE(alive.record->value.occurrence.bookedAtExit);
  EXPECT_EQ(decodeAs<ImportedCompletion>(JSONValue::parse(toJSON(alive).canonical())), alive);

  const ImportedCompletion gone =
      ImportedCompletion::of(cancelled(completion("c1", "t1", "2025-06-12"), "2025-06-13T07:30:00Z"));
  EXPECT_EQ(toJSON(gone).canonical(),
            R"({"key":"c1","tombstone":{"deletedAt":"2025-06-13T07:30:00.000Z","deletedBy":"share"}})");
  EXPECT_EQ(decodeAs<ImportedCompletion>(toJSON(gone)), gone);
}

TEST(ImportCompletions, TitlesOfEveryThing) {
  GlobalState state;
  Tracker paused{.id = "t2", .title = "Vet", .startDate = D("2025-01-01"), .state = TrackerState::paused};
  Tracker dismissed{.id = "t3", .title = "Boiler", .startDate = D("2025-01-01"), .state = TrackerState::dismissed};
  stamp(state.trackers, "t1", Tracker{.id = "t1", .title = "Dentist", .startDate = D("2025-01-01")}, "s", "d");
  stamp(state.trackers, "t2", paused, "s", "d");
  stamp(state.trackers, "t3", dismissed, "s", "d");
  EXPECT_EQ(Sharing::titlesById(state),
            (std::map<std::string, std::string>{{"t1", "Dentist"}, {"t2", "Vet"}, {"t3", "Boiler"}}));
  EXPECT_TRUE(Sharing::titlesById(GlobalState{}).empty());
}

}  // namespace imported_completion_test
}  // namespace sorrelby
