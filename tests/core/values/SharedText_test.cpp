// The shared text: it must compare, order and hash as the std::string it holds,
// whichever side of a comparison it stands on, and a sharing hands out one block
// for equal texts.

#include <gtest/gtest.h>

#include <compare>
#include <functional>
#include <string>
#include <vector>

#include "core/values/SharedText.h"

namespace sorrelby {
namespace shared_text_test {

const std::vector<std::string>& samples() {
  static const std::vector<std::string> list = {"", "a", "b", "ab", std::string("a\0b", 3),
                                                "tracker-0b5e6c1e-9a7f-4d7e-8c3b-2f0a9d6e4b11"};
  return list;
}

TEST(SharedText, AgreesWithStdStringOnEveryPair) {
  for (const std::string& a : samples()) {
    const SharedText text(a);
    SCOPED_TRACE(a);
    EXPECT_EQ(text.str(), a);
    EXPECT_EQ(text.empty(), a.empty());
    EXPECT_EQ(text.size(), a.size());
    EXPECT_EQ(std::hash<SharedText>{}(text), std::hash<std::string>{}(a));
    for (const std::string& b : samples()) {
      SCOPED_TRACE(b);
      EXPECT_EQ(text == SharedText(b), a == b);
      EXPECT_EQ(text <=> SharedText(b), a <=> b);
      EXPECT_EQ(text == b, a == b);
      EXPECT_EQ(b == text, a == b);
      EXPECT_EQ(text < b, a < b);
      EXPECT_EQ(b < text, b < a);
    }
  }
}

TEST(SharedText, SharingHandsOutOneBlockPerTextThatOutlivesTheSharing) {
  SharedText first("2026-01-02T10:00:00.000Z");
  SharedText second(std::string("2026-01-02T10:00:00.000Z"));
  SharedText other("2026-01-02T10:00:00.001Z");
  SharedText empty;
  {
    TextSharing sharing;
    sharing.share(first);
    sharing.share(second);
    sharing.share(other);
    sharing.share(empty);
  }
  EXPECT_TRUE(second.sharesWith(first));
  EXPECT_FALSE(other.sharesWith(first));
  EXPECT_EQ(second, "2026-01-02T10:00:00.000Z");
  EXPECT_EQ(other, "2026-01-02T10:00:00.001Z");
  EXPECT_TRUE(empty.empty());

  first = "changed";  // a copy's change is its own
  EXPECT_EQ(second, "2026-01-02T10:00:00.000Z");
}

}  // namespace shared_text_test
}  // namespace sorrelby
