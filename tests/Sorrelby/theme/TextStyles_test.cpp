#include "Sorrelby/theme/TextStyles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace sorrelby {
namespace text_styles_test {

TEST(TextStyles, ScalesLengthsBySizeUpToACap) {
  using S = TextSize;
  struct Case {
    double points;
    S size;
    std::optional<S> cap;
    double expected;
  };
  const Case cases[] = {
      {30, TextStyles::defaultSize, std::nullopt, 30},
      {30, S::xSmall, std::nullopt, 30 * 0.82},
      {20, S::accessibility5, std::nullopt, 20 * 3.12},
      {20, S::accessibility5, S::accessibility2, 20 * 1.94},  // stops growing at the cap
      {20, S::accessibility2, S::accessibility2, 20 * 1.94},
      {20, S::small, S::accessibility2, 20 * 0.88},  // a cap never enlarges
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(TextStyles::scaled(c.points, c.size, c.cap), c.expected)
        << TextStyles::size(c.size).name << " capped " << (c.cap ? TextStyles::size(*c.cap).name : "no");
  }
  EXPECT_TRUE(TextStyles::isAccessibilitySize(S::accessibility1));
  EXPECT_FALSE(TextStyles::isAccessibilitySize(S::xxxLarge));
  EXPECT_EQ(TextStyles::style(TextStyle::headline).weight, TextStyles::semibold);
  for (std::size_t i = 1; i < TextStyles::sizes.size(); ++i) {
    EXPECT_LT(TextStyles::sizes[i - 1].scale, TextStyles::sizes[i].scale) << TextStyles::sizes[i].name;
  }
}

TEST(TextStyles, ReadsASizeByNameOrFromTheDesktopsFactor) {
  for (std::size_t i = 0; i < TextStyles::sizes.size(); ++i) {
    EXPECT_EQ(TextStyles::sizeNamed(TextStyles::sizes[i].name), static_cast<TextSize>(i));
  }
  EXPECT_EQ(TextStyles::sizeNamed("XLarge"), std::nullopt);
  EXPECT_EQ(TextStyles::sizeNamed(" large"), std::nullopt);
  EXPECT_EQ(TextStyles::sizeNamed(""), std::nullopt);

  struct Case {
    double factor;
    TextSize expected;
  };
  const Case cases[] = {
      {1.0, TextSize::large},
      {1.25, TextSize::xxLarge},
      {1.3, TextSize::xxxLarge},
      {2.0, TextSize::accessibility2},
      {0.5, TextSize::xSmall},
      {10, TextSize::accessibility5},
      {0, TextStyles::defaultSize},
      {-1.5, TextStyles::defaultSize},
      {std::numeric_limits<double>::quiet_NaN(), TextStyles::defaultSize},
      {std::numeric_limits<double>::infinity(), TextStyles::defaultSize},
  };
  for (const Case& c : cases) EXPECT_EQ(TextStyles::nearestSize(c.factor), c.expected) << c.factor;
}

}  // namespace text_styles_test
}  // namespace sorrelby
