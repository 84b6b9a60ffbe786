// A book read in consecutive runs of its lines, each by its own reader (as the
// database reads a large book on several threads), gives the state that one
// reader of all the lines gives: rows of every kind, carried tables split
// between runs, and a damaged line that only loses itself.

#include <gtest/gtest.h>

#include <map>
#include <string>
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

}  // namespace book_line_runs_test
}  // namespace sorrelby
