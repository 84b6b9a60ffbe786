// The stamp form of a share completion's times, and the completion's JSON form.

#include <gtest/gtest.h>

#include "core/sharing/ShareCompletion.h"
#include "core/sharing/Sharing.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace sharing_test {

TEST(Sharing, NormalizesStampsToUTCWithMilliseconds) {
  struct Case {
    const char* text;
    const char* stamp;
  };
  const Case cases[] = {
      {"2025-06-14T10:00:00Z", "2025-06-14T10:00:00.000Z"},
      {"2025-06-14T10:00:00.123Z", "2025-06-14T10:00:00.123Z"},
      {"2025-06-14T12:00:00+02:00", "2025-06-14T10:00:00.000Z"},
      {"2025-06-14T09:15:30.5-00:45", "2025-06-14T10:00:30.500Z"},
      // What does not read comes back as it came.
      {"yesterday", "yesterday"},
      {"", ""},
      {"2025-02-30T10:00:00Z", "2025-02-30T10:00:00Z"},
      {"2025-06-14T10:00:00", "2025-06-14T10:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sharing::normalizedStamp(c.text), c.stamp) << c.text;
  EXPECT_EQ(Sharing::writer, "share");
  EXPECT_EQ(Sharing::nameSettingKey, "share.name");
}

TEST(ShareCompletionJSON, ReadsAndWritesTheServiceForm) {
  const ShareCompletion full{"c1", "t1", CalendarDate::parsing("2025-06-14"), "Anna", "o7",
                             "2025-06-14T10:00:00Z", "2025-06-15T08:00:00.000Z"};
  EXPECT_EQ(toJSON(full).canonical(),
            R"({"cancelledAt":"2025-06-15T08:00:00.000Z","closes":"o7","day":"2025-06-14","doneBy":"Anna",)"
            R"("id":"c1","recordedAt":"2025-06-14T10:00:00Z","thingId":"t1"})");
  EXPECT_EQ(decodeAs<ShareCompletion>(toJSON(full)), full);

  const ShareCompletion plain{"c2", "t1", CalendarDate::parsing("2025-06-14"), "Anna", std::nullopt,
                              "2025-06-14T10:00:00Z", std::nullopt};
  EXPECT_EQ(toJSON(plain).canonical(),
            R"({"day":"2025-06-14","doneBy":"Anna","id":"c2","recordedAt":"2025-06-14T10:00:00Z","thingId":"t1"})");
  EXPECT_EQ(decodeAs<ShareCompletion>(JSONValue::parse(toJSON(plain).canonical())), plain);
  EXPECT_FALSE(plain.isCancellation());
  EXPECT_TRUE(full.isCancellation());

  // A missing required key, or one of another type, fails the reading.
  const char* broken[] = {
      R"({"day":"2025-06-14","doneBy":"Anna","id":"c2","recordedAt":"x"})",
      R"({"day":"2025-06-14","doneBy":"Anna","id":"c2","thingId":"t1"})",
      R"({"day":"2025-06-14","doneBy":null,"id":"c2","recordedAt":"x","thingId":"t1"})",
      R"({"day":"2025-06-14","doneBy":"Anna","id":3,"recordedAt":"x","thingId":"t1"})",
      R"({"day":"2025-06-14","doneBy":"Anna","id":"c2","recordedAt":"x","thingId":"t1","closes":4})",
      R"({"day":"14/06/2025","doneBy":"Anna","id":"c2","recordedAt":"x","thingId":"t1"})",
  };
  for (const char* text : broken) EXPECT_ANY_THROW(decodeAs<ShareCompletion>(JSONValue::parse(text))) << text;
}

}  // namespace sharing_test
}  // namespace sorrelby
