#include "Sorrelby/theme/ThemeColor.h"

#include <gtest/gtest.h>

#include <set>

namespace sorrelby {
namespace theme_color_test {

TEST(ThemeColor, ResolvesByAppearance) {
  EXPECT_EQ(Color::petrol.resolved(Appearance::light), (SRGB{0.1059, 0.4, 0.4392}));
  EXPECT_EQ(Color::petrol.resolved(Appearance::dark), (SRGB{0.3412, 0.6706, 0.7098}));
  for (const ThemeColor& color : Color::all) {
    EXPECT_EQ(color.resolved(Appearance::noPreference), color.light) << color.name;
    EXPECT_EQ(color.resolved(Appearance::light), color.light) << color.name;
  }
  for (const ThemeColor& color : {Color::onAccentFill, Color::onCoral, Color::toastAccent}) {
    EXPECT_EQ(color.light, color.dark) << color.name;
  }
}

// The colours that share values, each written out on its own: a slip in one shows here.
TEST(ThemeColor, SharedValuesAgree) {
  EXPECT_EQ(Color::petrol.light, Color::accentFill.light);
  EXPECT_EQ(Color::canvas.light, Color::onColor.light);
  EXPECT_EQ(Color::canvas.dark, Color::onColor.dark);
  EXPECT_EQ(Color::toast.light, Color::petrolDeep.light);
  EXPECT_EQ(Color::toastAccent.light, Color::coral.dark);
  EXPECT_EQ(Color::toastAccent.light, Color::coralText.dark);
  EXPECT_EQ(Color::onToast.dark, Color::cream.light);

  std::set<std::string_view> names;
  for (const ThemeColor& color : Color::all) {
    EXPECT_TRUE(names.insert(color.name).second) << color.name << " twice";
    for (const SRGB& value : {color.light, color.dark}) {
      for (const double component : {value.red, value.green, value.blue}) {
        EXPECT_TRUE(component >= 0 && component <= 1) << color.name;
      }
    }
  }
}

TEST(ThemeColor, PaletteKeysAreExact) {
  const std::string_view order[] = {"paletteTeal", "paletteOchre",  "paletteBlue",  "paletteViolet", "paletteRose",
                                    "paletteSlate", "paletteGreen", "paletteIndigo", "palettePlum", "paletteOlive"};
  ASSERT_EQ(std::size(order), Color::palette.size());
  for (std::size_t i = 0; i < Color::palette.size(); ++i) {
    EXPECT_EQ(Color::palette[i].name, order[i]);
    EXPECT_EQ(Color::paletteColor(order[i]), Color::palette[i]);
  }
  static_assert(Color::paletteColor("paletteSlate") == Color::paletteSlate);
  for (const std::string_view key : {"paletteslate", " paletteSlate", "paletteSlate ", "", "Slate", "slate", "petrol"}) {
    EXPECT_EQ(Color::paletteColor(key), std::nullopt) << '"' << key << '"';
  }
}

}  // namespace theme_color_test
}  // namespace sorrelby
