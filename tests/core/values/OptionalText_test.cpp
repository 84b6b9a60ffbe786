// The one-pointer optional text: it must agree with std::optional<std::string> in
// everything a record reads of it (presence, text, equality, hash), and its copies
// share one text that outlives the value it was copied from.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/values/OptionalText.h"

namespace sorrelby {
namespace optional_text_test {

const std::vector<std::optional<std::string>>& samples() {
  static const std::vector<std::optional<std::string>> list = {
      std::nullopt, std::string(), std::string("09:30"), std::string("Garage du Centre, 12 rue des Lilas, Lyon"),
      std::string("a\0b", 3), std::string("a")};
  return list;
}

TEST(OptionalText, AgreesWithStdOptionalOnEveryPair) {
  for (const auto& a : samples()) {
    const OptionalText text(a);
    SCOPED_TRACE(a.value_or("<absent>"));
    EXPECT_EQ(text.has_value(), a.has_value());
    EXPECT_EQ(static_cast<std::optional<std::string>>(text), a);
    EXPECT_EQ(std::hash<OptionalText>{}(text), std::hash<std::optional<std::string>>{}(a));
    EXPECT_EQ(text.value_or("fallback"), a.value_or("fallback"));
    EXPECT_EQ(text == std::nullopt, a == std::nullopt);
    for (const auto& b : samples()) {
      EXPECT_EQ(text == OptionalText(b), a == b) << b.value_or("<absent>");
      EXPECT_EQ(text == b, a == b) << b.value_or("<absent>");
      if (b) {
        EXPECT_EQ(text == *b, a == *b) << *b;
      }
    }
  }
}

TEST(OptionalText, CopiesShareTheTextAndOutliveTheOriginal) {
  OptionalText copy;
  {
    const OptionalText original(std::string(100, 'x'));
    copy = original;
    EXPECT_EQ(&*copy, &*original);
  }
  EXPECT_EQ(*copy, std::string(100, 'x'));

  OptionalText moved = std::move(copy);
  EXPECT_EQ(moved->size(), 100u);
  moved = std::nullopt;
  EXPECT_FALSE(moved.has_value());
  EXPECT_THROW((void)moved.value(), std::bad_optional_access);
  moved = "again";
  EXPECT_EQ(moved, "again");
}

}  // namespace optional_text_test
}  // namespace sorrelby
