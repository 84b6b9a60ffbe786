#include <gtest/gtest.h>

#include "core/journal/JournalMemory.h"
#include "core/values/JSONCoding.h"
#include "tests/core/journal/StateFixtures.h"

namespace sorrelby {
namespace journal_memory_test {

const char* const emptyAccount =
    R"({"anchors":{},"categories":{},"contacts":{},"events":{},"groupMembers":{},"groups":{},)"
    R"("occurrences":{},"settings":{},"tombstones":{},"trackers":{}})";

std::string memoryText(const std::string& members) {
  return "{" + members + R"(,"account":)" + emptyAccount + "}";
}

TEST(JournalMemory, StartValueIsTheDecodedStartingObject) {
  const JournalMemory start;
  EXPECT_EQ(start.version, 1);
  const auto decoded =
      decodeAs<JournalMemory>(JSONValue::parse(memoryText(R"("epoch":0,"cursor":0,"base":0,"version":1,"skipped":[])")));
  EXPECT_EQ(decoded, start);
}

TEST(JournalMemory, RoundTripsThroughJSON) {
  JournalMemory memory;
  memory.epoch = 3;
  memory.cursor = 120;
  memory.base = 100;
  memory.version = 2;
  memory.skipped = {7, 3};
  memory.account = fixtures::sample();
  const JSONValue json = toJSON(memory);
  EXPECT_EQ(json.asObject().find("skipped")->canonical(), "[3,7]");
  EXPECT_EQ(decodeAs<JournalMemory>(JSONValue::parse(json.canonical())), memory);
}

TEST(JournalMemory, EqualityComparesSkippedAsASetAndTheAccountRecordByRecord) {
  JournalMemory a;
  JournalMemory b;
  a.skipped = {1, 5, 9};
  for (std::int64_t n : {9, 1, 5}) b.skipped.insert(n);
  EXPECT_EQ(a, b);
  b.account.settings.set("k", fixtures::setting("v"));
  EXPECT_NE(a, b);
}

TEST(JournalMemory, ReadingRequiresEverySixKeysAndIgnoresOthers) {
  const std::string members[] = {R"("epoch":1)", R"("cursor":2)", R"("base":3)", R"("version":4)",
                                 R"("skipped":[5,5])"};
  for (std::size_t left = 0; left <= std::size(members); ++left) {
    std::string text;
    for (std::size_t i = 0; i < std::size(members); ++i) {
      if (i == left) continue;
      text += (text.empty() ? "" : ",") + members[i];
    }
    if (left == std::size(members)) {
      // All present, with an extra key and a repeated skipped number.
      const auto memory = decodeAs<JournalMemory>(JSONValue::parse(memoryText(text + R"(,"extra":true)")));
      EXPECT_EQ(memory.skipped, std::set<std::int64_t>{5});
      EXPECT_EQ(memory.version, 4);
    } else {
      EXPECT_THROW(decodeAs<JournalMemory>(JSONValue::parse(memoryText(text))), DecodingError) << members[left];
    }
  }
  EXPECT_THROW(decodeAs<JournalMemory>(JSONValue::parse(R"({"epoch":0,"cursor":0,"base":0,"version":1,"skipped":[]})")),
               DecodingError);
  EXPECT_THROW(decodeAs<JournalMemory>(
                   JSONValue::parse(memoryText(R"("epoch":0.5,"cursor":0,"base":0,"version":1,"skipped":[])"))),
               DecodingError);
}

}  // namespace journal_memory_test
}  // namespace sorrelby
