// The listing as a pure build and as the model's cache, and its lookups. Today is
// Monday 2026-01-05, the clock at 09:00 UTC.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/ListingBuild.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace listing_test {

using namespace listing;
using Listing = AppModelTypes::Listing;

std::vector<std::string> idsOf(const std::vector<AppModel::Entry>& entries) {
  std::vector<std::string> ids;
  for (const auto& entry : entries) ids.push_back(entry.tracker.id);
  return ids;
}

// "a" and "c" compute; "b" has two open occurrences, which no cycle allows.
GlobalState withBrokenThing() {
  GlobalState state;
  add(state, thing("a"));
  add(state, thing("b"));
  add(state, thing("c"));
  add(state, "a", appointment("a1", monday.adding(3), "10:00"));
  add(state, "b", appointment("b1", monday.adding(2), "10:00"));
  add(state, "b", appointment("b2", monday.adding(4), "11:00"));
  add(state, "c", appointment("c1", monday.adding(-30), "10:00", true));
  return state;
}

TEST(ListingBuild, AThingWhoseCycleFailsIsLeftOutOfEverythingAndNamed) {
  const Listing listing = buildListing(withBrokenThing(), monday, LocalDateTime(monday, 540));
  const std::vector<std::string> listed = idsOf(listing.entries);
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), (std::set<std::string>{"a", "c"}));
  EXPECT_FALSE(listing.holds("b"));
  EXPECT_FALSE(listing.nextTimes.contains("b"));
  EXPECT_TRUE(listing.nextTimes.contains("a"));
  EXPECT_EQ(std::ranges::count(listing.lists.year, "b"), 0);
  EXPECT_EQ(std::ranges::count(listing.lists.year, "a"), 1);
  EXPECT_TRUE(std::ranges::none_of(listing.display.masked, [](const std::string& id) { return id[0] == 'b'; }));
  EXPECT_TRUE(std::ranges::none_of(listing.display.done, [](const auto& done) { return done.trackerId == "b"; }));
  EXPECT_EQ(listing.display.masked, (std::vector<std::string>{"a1", "c1"}));
  ASSERT_EQ(listing.failures.size(), 1u);
  EXPECT_EQ(listing.failures[0], (std::pair<std::string, std::string>{"b", "open_occurrence_exists"}));
}

TEST(ListingBuild, ABookedThingWithoutANextCycleIsListedWithoutANextTime) {
  GlobalState state;
  // Its next cycle would fall after the year 9999; a single thing has none at all.
  add(state, thing("far", Schedule::interval(DateDuration(7990, 0, 0, 0))));
  add(state, thing("once", Schedule::once()));
  add(state, "far", appointment("f1", monday.adding(3), "10:00"));
  add(state, "once", appointment("o1", monday.adding(3), "10:00"));
  const Listing listing = buildListing(state, monday, LocalDateTime(monday, 540));
  EXPECT_TRUE(listing.holds("far"));
  EXPECT_TRUE(listing.holds("once"));
  EXPECT_TRUE(listing.nextTimes.empty());
  EXPECT_TRUE(listing.failures.empty());
}

TEST(ListingBuild, NoThingsGiveTheEmptyListing) {
  const Listing listing = buildListing(GlobalState{}, monday, LocalDateTime(monday, 540));
  EXPECT_TRUE(listing.entries.empty());
  EXPECT_EQ(listing.lists, Lists{});
  EXPECT_EQ(listing.display, BookingEvents::Display{});
}

// A book large enough to be worked out in several runs side by side lists each
// thing as a book of that thing alone does, its failures in id order.
TEST(ListingBuild, ALargeBookListsEachThingAsItsOwnBookDoes) {
  GlobalState state;
  std::vector<GlobalState> alone;
  for (int i = 0; i < 3000; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "t%04d", i);
    GlobalState own;
    for (GlobalState* book : {&state, &own}) {
      add(*book, thing(id));
      add(*book, id, appointment(std::string(id) + "-1", monday.adding(i % 40 - 20), "10:00", i % 3 == 0));
      // Every seventh thing has a second open occurrence, which no cycle allows.
      if (i % 7 == 0) add(*book, id, appointment(std::string(id) + "-2", monday.adding(i % 40), "11:00"));
    }
    alone.push_back(std::move(own));
  }
  const LocalDateTime now(monday, 540);
  const Listing listing = buildListing(state, monday, now);
  std::vector<std::pair<std::string, std::string>> failures;
  for (const GlobalState& own : alone) {
    const Listing single = buildListing(own, monday, now);
    failures.insert(failures.end(), single.failures.begin(), single.failures.end());
    for (const std::size_t at : single.byId) {
      const std::string& id = single.entries[at].tracker.id;
      ASSERT_TRUE(listing.holds(id)) << id;
      EXPECT_EQ(listing.entryOf(id)->cycle, single.entries[at].cycle) << id;
      EXPECT_EQ(listing.nextTimes.contains(id), single.nextTimes.contains(id)) << id;
    }
  }
  EXPECT_EQ(listing.failures, failures);
  EXPECT_FALSE(failures.empty());
  EXPECT_EQ(listing.entries.size() + listing.failures.size(), 3000u);
}

class ListingModel : public ::testing::Test {
 protected:
  // How many times the model made its listing, as of a read now.
  std::int64_t built() {
    model.listing();
    return model.listingCache()->builds;
  }

  ModelWorld world;
  AppModel& model = world.start();
};

TEST_F(ListingModel, IsRebuiltOnlyWhenAKeyChanged) {
  model.setState(withBrokenThing());
  const std::int64_t first = built();
  EXPECT_EQ(built(), first);

  model.setState(GlobalState(model.state()));  // equal, yet another installation
  const std::int64_t second = built();
  EXPECT_NE(second, first);

  const CalendarDate tuesday = monday.adding(1);
  model.setTodayOverride(tuesday);
  const std::int64_t third = built();
  EXPECT_NE(third, second);
  EXPECT_EQ(model.listingCache()->today, tuesday);
  EXPECT_EQ(model.now(), LocalDateTime(tuesday, 540));  // the override's day at the clock's minute

  model.setPassingRevision(model.passingRevision() + 1);
  EXPECT_NE(built(), third);
}

TEST_F(ListingModel, AFailedThingIsNamedOnceARun) {
  ::testing::internal::CaptureStdout();
  model.setState(withBrokenThing());
  model.listing();
  model.setState(GlobalState(model.state()));
  model.listing();
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string line = "AppModel: thing b left out of the listing, its cycle failed (open_occurrence_exists)\n";
  EXPECT_NE(out.find(line), std::string::npos) << out;
  EXPECT_EQ(out.find(line), out.rfind(line)) << out;
}

TEST_F(ListingModel, LooksEntriesUpById) {
  model.setState(withBrokenThing());
  const bool builtBefore = model.listingCache().has_value();
  EXPECT_FALSE(model.entry(std::nullopt).has_value());
  EXPECT_EQ(model.listingCache().has_value(), builtBefore);  // no id: nothing built
  EXPECT_EQ(idsOf(model.entriesForIds({"c", "x", "a", "b"})), (std::vector<std::string>{"c", "a"}));
  EXPECT_EQ(idsOf(model.entriesForIds({"a", "a"})), (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(model.entry("a")->tracker.id, "a");
  EXPECT_FALSE(model.entry("b").has_value());
  EXPECT_TRUE(model.nextTime("a").has_value());
  EXPECT_FALSE(model.nextTime("c").has_value());
  AppModel::OpenBooking booking{.trackerId = "c", .occurrence = {}, .updatedAt = {}};
  EXPECT_EQ(model.tracker(booking)->id, "c");
  booking.trackerId = "x";
  EXPECT_FALSE(model.tracker(booking).has_value());
}

TEST_F(ListingModel, ARebuildHandsTodaysBookedAppointmentToThePassingWatch) {
  GlobalState state;
  add(state, thing("a"));
  add(state, "a", appointment("a1", monday, "15:00"));
  model.setState(state);
  model.listing();
  ASSERT_TRUE(model.passingWatch().has_value());
  EXPECT_EQ(model.passingWatch()->at, LocalDateTime(monday, 900));
}

TEST_F(ListingModel, LinkedEventKeysGatherTheCopyTheLinkAndTheUids) {
  Occurrence bare;
  bare.id = "o1";
  EXPECT_EQ(model.linkedEventKeys(bare), AppModel::LinkedEventKeys{});

  GlobalState state;
  Event own;
  own.id = "e1";
  own.copyUid = "copy-uid";
  state.events.set("e1", Stamped<Event>(own, "2026-01-02T10:00:00.000Z", "device-a"));
  model.setState(state);
  model.editCopyLinks([](CopyPass::Links& links) { links["e1"].localId = "local-1"; });
  model.editBookingLinks([](auto& links) { links["o1"].eventId = "system-1"; });
  Occurrence linked = bare;
  linked.eventId = "e1";
  linked.calendarEventUid = "own-uid";
  const AppModel::LinkedEventKeys keys = model.linkedEventKeys(linked);
  EXPECT_EQ(keys.ids, (std::set<std::string>{"local-1", "system-1"}));
  EXPECT_EQ(keys.uids, (std::set<std::string>{"copy-uid", "own-uid"}));
}

}  // namespace listing_test
}  // namespace sorrelby
