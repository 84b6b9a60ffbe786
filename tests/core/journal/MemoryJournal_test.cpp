// The test storage the journal pass is tested against: the fake journal's
// rules, a log of the calls, scripted failures and edited listings.

#include "tests/support/MemoryJournal.h"

#include <gtest/gtest.h>

namespace sorrelby {
namespace memory_journal_test {

using testing::FakeJournal;
using testing::MemoryJournal;
using Kind = MemoryJournal::Kind;

TEST(MemoryJournal, LogsCallsAndFailsTheScriptedOneWithoutReachingTheJournal) {
  FakeJournal journal(100, 1000);
  MemoryJournal desk(journal, "mac-a");
  const MemoryJournal laptop(journal, "mac-b");
  EXPECT_EQ(desk.append("one", {}), 1);
  desk.failCall(Kind::append, 2, CloudError("unavailable", 503));
  EXPECT_EQ(desk.append("two", {}), 2);
  EXPECT_THROW(desk.append("three", {}), CloudError);
  EXPECT_EQ(desk.append("four", {}), 3);
  EXPECT_THROW(desk.append(std::string(101, 'x'), {}), CloudError);  // the journal's own size rule

  const JournalListing listing = laptop.read(1, {});
  ASSERT_EQ(listing.entries.size(), 2u);
  EXPECT_EQ(listing.entries[1], (JournalEntry{3, "mac-a", "four"}));
  EXPECT_EQ(desk.calls(),
            (std::vector<MemoryJournal::Call>{
                {Kind::append, 3}, {Kind::append, 3}, {Kind::append, 5}, {Kind::append, 4}, {Kind::append, 101}}));
  EXPECT_EQ(laptop.kinds(), std::vector<Kind>{Kind::read});

  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_THROW(desk.snapshot(stopped.get_token()), CloudError);
}

TEST(MemoryJournal, EditsEachListingAfterTheJournalsRules) {
  FakeJournal journal(100, 1000);
  MemoryJournal device(journal, "mac-a");
  device.append("one", {});
  journal.voidNumbers({1});
  device.editListings(
      [](std::int64_t after, JournalListing& listing) { listing.serverDate = Instant::fromSeconds(double(after)); });
  const JournalListing listing = device.read(0, {});
  EXPECT_EQ(device.read(4, {}).serverDate, Instant::fromSeconds(4));
  EXPECT_TRUE(listing.entries.empty());
  EXPECT_EQ(listing.voided, std::set<std::int64_t>{1});
  EXPECT_EQ(listing.serverDate, Instant::fromSeconds(0));
}

}  // namespace memory_journal_test
}  // namespace sorrelby
