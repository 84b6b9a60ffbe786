// What a tap on a delivered notification opens, and the opening's raw texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/notifications/Opening.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace opening_test {

using NotificationPlanner::Kind;

TEST(Opening, ForNotification) {
  struct Row {
    const char* name;
    std::vector<std::string> trackerIds;
    Kind kind;
    bool isPresumedDone;
    bool thingFound;
    Opening expected;
  };
  const std::vector<Row> rows = {
      {"a waiting-for-answer notification of a found thing", {"t"}, Kind::needsInput, false, true, Opening::questions},
      {"the same whose thing was deleted", {"t"}, Kind::needsInput, false, false, Opening::list},
      {"a presumed-done notification of a thing still presumed done", {"t"}, Kind::presumedDone, true, true,
       Opening::presumedDone},
      {"a presumed-done notification of a thing no longer presumed done", {"t"}, Kind::presumedDone, false, true,
       Opening::card},
      {"a reminder about one thing", {"t"}, Kind::reminder, true, true, Opening::card},
      {"a digest about one thing", {"t"}, Kind::digest, false, true, Opening::card},
      {"an appointment reminder", {"t"}, Kind::appointment, false, true, Opening::card},
      {"a group or overall reminder", {"a", "b"}, Kind::reminder, false, true, Opening::list},
      {"a digest about several things", {"a", "b", "c"}, Kind::digest, false, true, Opening::list},
      {"a waiting-for-answer notification about several things", {"a", "b"}, Kind::needsInput, false, true,
       Opening::list},
      {"the sentinel", {}, Kind::sentinel, false, false, Opening::list},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(openingForNotification(row.trackerIds, row.kind, row.isPresumedDone, row.thingFound), row.expected)
        << row.name;
  }
}

TEST(Opening, RawTexts) {
  const std::pair<Opening, const char*> openings[] = {{Opening::list, "list"},
                                                      {Opening::presumedDone, "presumedDone"},
                                                      {Opening::questions, "questions"},
                                                      {Opening::card, "card"}};
  for (const auto& [opening, text] : openings) {
    EXPECT_EQ(toJSON(opening), JSONValue(text));
    EXPECT_EQ(decodeAs<Opening>(JSONValue(text)), opening);
  }
  EXPECT_THROW(decodeAs<Opening>(JSONValue("presumed_done")), DecodingError);
}

}  // namespace opening_test
}  // namespace sorrelby
