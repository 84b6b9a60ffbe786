// A book read in consecutive runs of its lines, each by its own reader (as the
// database reads a large book on several threads), gives the state that one
// reader of all the lines gives: rows of every kind, carried tables split
// between runs, and a damaged line that only loses itself. Tables built side
// by side (on threads, or in any order) give the same tables and indexes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/journal/BookLines.h"
#include "core/journal/RecordKeys.h"
#include "tests/core/journal/StateFixtures.h"

namespace sorrelby {
namespace book_line_runs_test {

using namespace fixtures;

TEST(BookLineRuns, ReadersOfConsecutiveRunsJoinIntoTheStateOfOneReader) {
  GlobalState state = sample();
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(100 + i);
    state.contacts.set("c" + n, contact("c" + n, "Name " + n));
    state.occurrences.set("o" + n, occurrence("o" + n, "tr" + n));
    state.tombstones.set("events/gone" + n, Tombstone{t2, "mac-a"});
    carry(state, "gadgets", "x" + n, R"({"updatedAt":")" + t1 + R"(","updatedBy":"mac-z","value":)" + n + "}");
  }
  std::map<std::string, std::string> lines;
  for (auto& [key, line] : bookLines(state)) lines.emplace(key, std::move(line.text));
  lines.emplace("contacts/broken", "{\"updatedAt\":");

  const BookRead whole = readBookLines(lines);
  ASSERT_EQ(whole.state, state);
  ASSERT_EQ(whole.unreadable.size(), 1u);

  for (const std::size_t runs : {1u, 2u, 3u, 7u}) {
    std::vector<BookLineReader> readers(runs);
    std::size_t line = 0;
    for (const auto& [key, text] : lines) readers[line++ * runs / lines.size()].add(key, text);
    const BookRead joined = BookLineReader::finish(std::move(readers));
    EXPECT_EQ(joined.state, state) << runs << " runs";
    EXPECT_EQ(joined.unreadable, whole.unreadable) << runs << " runs";
  }
}

// Readers of the runs of one book that share their texts hold a tracker id once,
// however many runs its occurrences fall in, also when the runs are read on threads
// of their own; readers that share nothing read the same state.
TEST(BookLineRuns, ReadersSharingTheirTextsHoldEachTrackerIdOnceAcrossRuns) {
  GlobalState state;
  for (int i = 0; i < 400; ++i) {
    const std::string n = std::to_string(1000 + i);
    state.occurrences.set("o" + n, occurrence("o" + n, "tracker-" + std::to_string(i % 3), i % 2 ? t1 : t2));
  }
  std::vector<std::pair<std::string, std::string>> lines;
  for (auto& [key, line] : bookLines(state)) lines.emplace_back(key, std::move(line.text));
  const std::size_t runs = 4;
  const auto texts = std::make_shared<BookLineTexts>();
  std::vector<BookLineReader> readers;
  for (std::size_t run = 0; run < runs; ++run) readers.emplace_back(texts);
  std::vector<std::thread> threads;
  for (std::size_t run = 0; run < runs; ++run) {
    threads.emplace_back([&, run] {
      for (std::size_t line = run * lines.size() / runs; line < (run + 1) * lines.size() / runs; ++line) {
        readers[run].add(lines[line].first, lines[line].second);
      }
      readers[run].endOfLines();
    });
  }
  for (std::thread& thread : threads) thread.join();
  const BookRead read = BookLineReader::finish(std::move(readers));
  ASSERT_EQ(read.state, state);
  std::map<std::string, const SharedText*> first;
  for (const auto& [id, row] : read.state.occurrences) {
    const auto [held, added] = first.emplace(row.value.trackerId, &row.value.trackerId);
    if (!added) {
      EXPECT_TRUE(row.value.trackerId.sharesWith(*held->second)) << id;
    }
  }
  EXPECT_EQ(first.size(), 3u);
}

// Runners that a build must not tell apart: each task on a thread of its own,
// and the tasks in reverse order on the calling thread.
void runOnThreads(std::vector<Task>& tasks) {
  std::vector<std::thread> threads;
  for (Task& task : tasks) threads.emplace_back(task);
  for (std::thread& thread : threads) thread.join();
}
void runBackwards(std::vector<Task>& tasks) {
  for (auto task = tasks.rbegin(); task != tasks.rend(); ++task) (*task)();
}

// The occurrence index as a text: each tracker's records (row ids, in the index's
// order) and its tally; records that are not the table's own rows are named.
std::string describeIndex(const GlobalState& state) {
  std::map<std::string, std::string> lists;
  state.occurrences.index().forEachTracker([&](std::string_view trackerId, const OccurrenceIndex::Range& range) {
    std::ostringstream out;
    for (const auto& entry : range.entries()) {
      out << entry.rowId() << (&entry.record() == state.occurrences.lookup(entry.rowId()) ? " " : "(not the row) ");
    }
    if (const BriefTally* tally = range.tally()) {
      out << "| open " << (tally->open != nullptr ? tally->open->id : "-") << " x" << tally->openCount << " done "
          << tally->anyDone << " closes " << tally->closesAnother << " last "
          << (tally->lastDoneOn ? tally->lastDoneOn->description() : "-");
    }
    lists[std::string(trackerId)] += out.str();
  });
  std::string text;
  for (const auto& [trackerId, list] : lists) text += trackerId + ": " + list + "\n";
  return text;
}

class BookLineRunsBuiltSideBySide : public ::testing::TestWithParam<unsigned> {};

// Lines of large tables (so that their trees and the index are cut into pieces),
// with keys given twice (the later line stands), keys spelled composed and
// decomposed (one key: the later stands), tracker ids alike, and damaged lines.
TEST_P(BookLineRunsBuiltSideBySide, GivesTheTablesIndexAndReportsOfOneThread) {
  std::mt19937 random(GetParam());
  const std::vector<std::string> trackers = {"tr1", "tr2", "caf\u00e9", "cafe\u0301", "\u00e9", "e\u0302"};
  const std::vector<std::string> spellings = {"", "\u00e9", "e\u0301"};
  std::vector<std::pair<std::string, std::string>> lines;
  GlobalState rows;
  for (int i = 0; i < 20'000; ++i) {
    const std::string id = "o" + std::to_string(random() % 15'000) + spellings[random() % spellings.size()];
    const std::string tracker = random() % 4 == 0 ? trackers[random() % trackers.size()]
                                                  : "tr" + std::to_string(random() % 3'000);
    GlobalState one;
    one.occurrences.set(id, occurrence(random() % 5 == 0 ? "x" : id, tracker, random() % 2 ? t1 : t2));
    for (auto& [key, line] : bookLines(one)) lines.emplace_back(key, std::move(line.text));
  }
  for (int i = 0; i < 9'000; ++i) {
    const std::string n = std::to_string(random() % 8'000);
    lines.emplace_back("contacts/c" + n, bookLines([&] {
                                           GlobalState one;
                                           one.contacts.set("c" + n, contact("c" + n, "N" + n));
                                           return one;
                                         }())
                                             .begin()
                                             ->second.text);
    if (i % 1000 == 0) lines.emplace_back("occurrences/broken" + n, "[");
  }
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  const auto read = [&](std::size_t runs, const TaskRunner& runner) {
    std::vector<BookLineReader> readers(runs);
    for (std::size_t line = 0; line < lines.size(); ++line) {
      readers[line * runs / lines.size()].add(lines[line].first, lines[line].second);
    }
    for (BookLineReader& reader : readers) reader.endOfLines();
    return BookLineReader::finish(std::move(readers), runner);
  };
  const BookRead alone = read(1, {});
  ASSERT_GT(alone.state.occurrences.size(), 8'192u);
  ASSERT_FALSE(alone.unreadable.empty());
  // The index built at once is the one that edits keep, line after line.
  StampedTable<OccurrenceRecord> edited;
  for (const auto& [key, text] : lines) {
    if (!key.starts_with("occurrences/")) continue;
    for (const auto& [rowId, row] : readBookLines({{key, text}}).state.occurrences) edited.set(rowId, row);
  }
  ASSERT_EQ(alone.state.occurrences, edited);
  GlobalState editedState;
  editedState.occurrences = edited;
  const std::string index = describeIndex(alone.state);
  EXPECT_EQ(index, describeIndex(editedState));
  for (const std::size_t runs : {1u, 3u, 8u}) {
    for (const auto& [name, runner] : {std::pair<const char*, TaskRunner>{"threads", runOnThreads},
                                       std::pair<const char*, TaskRunner>{"backwards", runBackwards}}) {
      const BookRead built = read(runs, runner);
      EXPECT_EQ(built.state, alone.state) << runs << " runs, " << name;
      EXPECT_EQ(built.unreadable, alone.unreadable) << runs << " runs, " << name;
      EXPECT_EQ(describeIndex(built.state), index) << runs << " runs, " << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BookLineRunsBuiltSideBySide, ::testing::Values(1u, 7u, 2024u));

}  // namespace book_line_runs_test
}  // namespace sorrelby
