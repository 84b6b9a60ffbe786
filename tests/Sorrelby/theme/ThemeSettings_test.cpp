#include "Sorrelby/theme/ThemeSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/FakeAppearanceSource.h"
#include "tests/support/MemoryUserDefaults.h"

namespace sorrelby {
namespace theme_settings_test {

using Scheme = AppearanceSource::ColorScheme;

TEST(ThemeSettings, AppearanceFromTheUsersChoiceElseTheDesktopElseThePalette) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<DefaultsValue> stored;
    std::optional<Scheme> desktop;
    bool paletteIsDark;
    Appearance expected;
  };
  const Case cases[] = {
      {"nothing said", {}, std::nullopt, std::nullopt, false, Appearance::light},
      {"no portal, dark palette", {}, std::nullopt, std::nullopt, true, Appearance::dark},
      {"portal without preference", {}, std::nullopt, Scheme::noPreference, true, Appearance::dark},
      {"portal dark", {}, std::nullopt, Scheme::preferDark, false, Appearance::dark},
      {"portal light over a dark palette", {}, std::nullopt, Scheme::preferLight, true, Appearance::light},
      {"stored dark", {}, DefaultsValue("dark"), Scheme::preferLight, false, Appearance::dark},
      {"launch argument over the stored value", {"-appearance", "light"}, DefaultsValue("dark"), Scheme::preferDark,
       true, Appearance::light},
      {"launch argument dark", {"-appearance", "dark"}, std::nullopt, Scheme::preferLight, false, Appearance::dark},
      {"another word", {}, DefaultsValue("Dark"), Scheme::preferLight, true, Appearance::light},
      {"another kind", {}, DefaultsValue(1), std::nullopt, true, Appearance::dark},
  };
  for (const Case& c : cases) {
    MemoryUserDefaults defaults(c.arguments);
    if (c.stored) defaults.set(ThemeSettings::appearanceKey, *c.stored);
    FakeAppearanceSource desktop;
    desktop.setColorScheme(c.desktop);
    ThemeSettings settings(defaults, desktop);
    settings.setPaletteIsDark(c.paletteIsDark);
    EXPECT_EQ(settings.appearance(), c.expected) << c.name;
    EXPECT_EQ(settings.isDark(), c.expected == Appearance::dark) << c.name;
    EXPECT_TRUE(defaults.writes() == (c.stored ? 1u : 0u)) << c.name << ": the choice is never written";
  }
}

TEST(ThemeSettings, FollowsTheDesktopWithOneSignalPerChange) {
  MemoryUserDefaults defaults;
  FakeAppearanceSource desktop;
  ThemeSettings settings(defaults, desktop);
  int appearanceSignals = 0;
  int sizeSignals = 0;
  int motionSignals = 0;
  QObject::connect(&settings, &ThemeSettings::appearanceChanged, [&] { ++appearanceSignals; });
  QObject::connect(&settings, &ThemeSettings::textSizeChanged, [&] { ++sizeSignals; });
  QObject::connect(&settings, &ThemeSettings::reducesMotionChanged, [&] { ++motionSignals; });

  desktop.setColorScheme(Scheme::preferDark);
  EXPECT_TRUE(settings.isDark());
  settings.setPaletteIsDark(true);  // the desktop's scheme still decides
  desktop.setColorScheme(Scheme::noPreference);  // now the palette does: still dark
  desktop.setColorScheme(Scheme::preferLight);
  EXPECT_FALSE(settings.isDark());
  EXPECT_EQ(appearanceSignals, 2);

  EXPECT_EQ(settings.textSize(), TextSize::large);
  desktop.setTextScalingFactor(1.25);
  desktop.setTextScalingFactor(1.26);  // the same size
  EXPECT_EQ(settings.textSize(), TextSize::xxLarge);
  EXPECT_EQ(sizeSignals, 1);

  EXPECT_FALSE(settings.reducesMotion());
  desktop.setAnimationsEnabled(false);
  EXPECT_TRUE(settings.reducesMotion());
  desktop.setReducedMotionSetting(0);  // the portal's own setting wins
  EXPECT_FALSE(settings.reducesMotion());
  desktop.setReducedMotionSetting(1);
  EXPECT_TRUE(settings.reducesMotion());
  desktop.setReducedMotionSetting(std::nullopt);
  desktop.setAnimationsEnabled(std::nullopt);  // no answer: animate
  EXPECT_FALSE(settings.reducesMotion());
  EXPECT_EQ(motionSignals, 4);
}

TEST(ThemeSettings, TextSizeFromTheUsersChoiceElseTheDesktopsFactor) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<double> factor;
    TextSize expected;
  };
  const Case cases[] = {
      {"nothing said", {}, std::nullopt, TextSize::large},
      {"desktop factor", {}, 1.25, TextSize::xxLarge},
      {"chosen size", {"-textSize", "accessibility1"}, 1.25, TextSize::accessibility1},
      {"unknown name", {"-textSize", "huge"}, 0.93, TextSize::medium},
      {"chosen default", {"-textSize", "large"}, 2.0, TextSize::large},
  };
  for (const Case& c : cases) {
    MemoryUserDefaults defaults(c.arguments);
    FakeAppearanceSource desktop;
    desktop.setTextScalingFactor(c.factor);
    ThemeSettings settings(defaults, desktop);
    EXPECT_EQ(settings.textSize(), c.expected) << c.name;
  }
}

}  // namespace theme_settings_test
}  // namespace sorrelby
