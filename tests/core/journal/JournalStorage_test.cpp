#include <gtest/gtest.h>

#include "core/journal/JournalStorage.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace journal_storage_test {

TEST(JournalLimits, BothSizesAreRequiredWholeNumbers) {
  EXPECT_EQ(decodeAs<JournalLimits>(JSONValue::parse(R"({"maxBatchBytes":1048576,"maxSnapshotBytes":8388608,"x":1})")),
            (JournalLimits{1048576, 8388608}));
  for (const char* text : {R"({"maxBatchBytes":1})", R"({"maxSnapshotBytes":1})", R"({"maxBatchBytes":1,"maxSnapshotBytes":null})",
                           R"({"maxBatchBytes":1.5,"maxSnapshotBytes":2})", R"({"maxBatchBytes":"1","maxSnapshotBytes":2})"}) {
    EXPECT_THROW(decodeAs<JournalLimits>(JSONValue::parse(text)), DecodingError) << text;
  }
}

TEST(JournalDay, EqualityComparesTheSnapshotAndTheBatchesInOrder) {
  const CalendarDate day = CalendarDate::fromYearMonthDay(2025, 3, 7);
  const JournalDay a{day, 5, JournalSnapshot{3, 1, "s"}, {{4, "d", "x"}, {5, "d", "y"}}};
  JournalDay b = a;
  EXPECT_EQ(a, b);
  b.snapshot = std::nullopt;
  EXPECT_NE(a, b);
  b = a;
  std::swap(b.batches[0], b.batches[1]);
  EXPECT_NE(a, b);
  b = a;
  b.snapshot->data = "t";
  EXPECT_NE(a, b);
}

}  // namespace journal_storage_test
}  // namespace sorrelby
