// Each mistake a journal client can make, against the same scenario without it:
// what each safeguard of the pass is for.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "tests/core/journal/PassFixtures.h"

namespace sorrelby {
namespace journal_pass_mistakes_test {

using namespace fixtures;
using testing::FakeJournal;
using Mistake = JournalPass::Mistake;

constexpr std::int64_t roomy = std::int64_t{1} << 20;
const CalendarDate day = CalendarDate::fromYearMonthDay(2026, 3, 2);

std::string idsText(const GlobalState& state) {
  std::string text;
  for (const std::string& id : contactIds(state)) text += (text.empty() ? "" : ",") + id;
  return text;
}

void appendContacts(FakeJournal& journal, const std::set<std::string>& ids, std::int64_t version = 1) {
  journal.appendRaw("mac-b", JournalBatch::pack(contacts(ids), "mac-b", t1, version), day);
}

// A device whose pass runs with the given mistakes.
Device device(FakeJournal& journal, const std::set<Mistake>& mistakes,
              JournalSettings settings = quietSettings()) {
  Device made(journal, "mac-a", settings);
  made.pass.mistakes = mistakes;
  return made;
}

// A device reads c1 and c2 of another device; then the journal moves under it
// and it syncs again.
JournalReport afterTheJournalMoved(const std::set<Mistake>& mistakes, const std::function<void(FakeJournal&)>& move) {
  FakeJournal journal(roomy, roomy);
  appendContacts(journal, {"c1"});
  appendContacts(journal, {"c2"});
  Device desk = device(journal, mistakes);
  desk.sync();
  move(journal);
  return desk.sync();
}

TEST(JournalPassMistakes, EachAltersItsOwnStep) {
  const struct {
    Mistake mistake;
    // Runs the scenario with the given mistakes and tells what came out.
    std::function<std::string(const std::set<Mistake>&)> scenario;
    const char* without;
    const char* with;
  } cases[] = {
      {Mistake::onlyOwnLines,
       [](const std::set<Mistake>& mistakes) {
         FakeJournal journal(roomy, roomy);
         Device desk = device(journal, mistakes);
         desk.setContact("c1", "Ada", t1);
         desk.state.contacts.set("c2", contact("c2", "Bea", t1, "mac-b"));  // came from elsewhere
         const JournalReport report = desk.sync();
         return "sent=" + std::to_string(report.sent) + " account=" + idsText(report.memory.account);
       },
       "sent=2 account=c1,c2", "sent=1 account=c1"},
      {Mistake::ownBatchOutOfOrder,
       [](const std::set<Mistake>& mistakes) {
         FakeJournal journal(roomy, roomy);
         Device desk = device(journal, mistakes);
         desk.setContact("c1", "Ada", t1);
         const JournalReport report = desk.sync();
         return "cursor=" + std::to_string(report.memory.cursor) + " read=" + std::to_string(report.read) +
                " account=" + idsText(report.memory.account);
       },
       "cursor=1 read=1 account=c1", "cursor=0 read=0 account=c1"},
      {Mistake::noRebuild,
       [](const std::set<Mistake>& mistakes) {
         const JournalReport report = afterTheJournalMoved(mistakes, [](FakeJournal& journal) {
           journal.voidNumbers({2});
         });
         return "rebuilt=" + std::to_string(report.rebuilt) + " sent=" + std::to_string(report.sent);
       },
       // Rebuilt, the device finds that the account lacks c2 and sends it again.
       "rebuilt=1 sent=1", "rebuilt=0 sent=0"},
      {Mistake::behindNeverCaughtUp,
       [](const std::set<Mistake>& mistakes) {
         FakeJournal journal(roomy, roomy);
         appendContacts(journal, {"c1", "c2"});
         Device desk = device(journal, mistakes);
         desk.sync();
         desk.state.contacts.erase("c1");  // lost without a tombstone
         const JournalReport report = desk.sync();
         return "caughtUp=" + std::to_string(report.caughtUp) + " state=" + idsText(report.state);
       },
       "caughtUp=1 state=c1,c2", "caughtUp=0 state=c2"},
      {Mistake::nothingHeld,
       [](const std::set<Mistake>& mistakes) {
         FakeJournal journal(roomy, roomy);
         Device desk = device(journal, mistakes, JournalSettings{2, 0.5, std::int64_t{1} << 40, 1e9});
         for (const char* id : {"c1", "c2", "c3"}) desk.setContact(id, "Name", t1);
         desk.sync();
         for (const char* id : {"c1", "c2"}) desk.removeContact(id, t2);
         const JournalReport report = desk.sync();
         return "held=" + std::to_string(report.massDeletion.has_value()) + " sent=" + std::to_string(report.sent);
       },
       "held=1 sent=0", "held=0 sent=2"},
      {Mistake::newerFormatSkipped,
       [](const std::set<Mistake>& mistakes) {
         FakeJournal journal(roomy, roomy);
         appendContacts(journal, {"c1"});
         appendContacts(journal, {"c2"}, 2);
         appendContacts(journal, {"c3"});
         Device desk = device(journal, mistakes);
         const JournalReport report = desk.sync();
         return "needsUpdate=" + std::to_string(report.needsUpdate) + " cursor=" +
                std::to_string(report.memory.cursor) + " read=" + std::to_string(report.read);
       },
       "needsUpdate=1 cursor=1 read=1", "needsUpdate=0 cursor=3 read=2"},
      {Mistake::epochIgnored,
       [](const std::set<Mistake>& mistakes) {
         const JournalReport report = afterTheJournalMoved(mistakes, [](FakeJournal& journal) {
           journal.bumpEpoch();
           appendContacts(journal, {"c9"});
         });
         return "rebuilt=" + std::to_string(report.rebuilt) + " epoch=" + std::to_string(report.memory.epoch) +
                " account=" + idsText(report.memory.account);
       },
       // Taken over blindly, the new journal's entry 1 lies below the old cursor and is never read.
       "rebuilt=1 epoch=2 account=c1,c2,c9", "rebuilt=0 epoch=2 account=c1,c2"},
  };
  ASSERT_EQ(std::size(cases), JournalPass::allMistakes.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(c.mistake, JournalPass::allMistakes[i]);
    EXPECT_EQ(c.scenario({}), c.without) << static_cast<int>(c.mistake);
    EXPECT_EQ(c.scenario({c.mistake}), c.with) << static_cast<int>(c.mistake);
  }
}

}  // namespace journal_pass_mistakes_test
}  // namespace sorrelby
