#include <gtest/gtest.h>

#include "core/journal/JournalReport.h"
#include "tests/core/journal/StateFixtures.h"

namespace sorrelby {
namespace journal_report_test {

TEST(JournalReport, StartsFromItsArgumentsWithNothingCountedOrFlagged) {
  JournalMemory memory;
  memory.epoch = 2;
  memory.cursor = 9;
  memory.skipped = {4};
  memory.account.settings.set("digest", fixtures::setting("on"));
  const JournalReport report(fixtures::sample(), memory);
  EXPECT_EQ(report.state, fixtures::sample());
  EXPECT_EQ(report.memory, memory);
  EXPECT_EQ(report.read + report.sent + report.sentBatches, 0);
  EXPECT_FALSE(report.loadedSnapshot || report.wroteSnapshot || report.caughtUp || report.rebuilt ||
               report.needsUpdate);
  EXPECT_FALSE(report.massDeletion);
  EXPECT_FALSE(report.serverDate);
}

}  // namespace journal_report_test
}  // namespace sorrelby
