// The theme as QML reads it: colours by appearance, the palette, motion, text sizes.

#include "Sorrelby/views/theme/Theme.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QSignalSpy>

#include "Sorrelby/theme/ThemeSettings.h"
#include "Sorrelby/views/shell/Views.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeAppearanceSource.h"
#include "tests/support/MemoryUserDefaults.h"

namespace sorrelby {
namespace theme_test {

using Scheme = AppearanceSource::ColorScheme;
using ThemeTest = ViewsTest;

QColor rgb(double red, double green, double blue) {
  return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue));
}

TEST_F(ThemeTest, FollowsTheDesktopsSchemeWithOneSignal) {
  ViewsFixture views;
  Theme& theme = views.views().theme();
  QSignalSpy changes(&theme, &Theme::appearanceChanged);
  EXPECT_EQ(theme.petrol(), rgb(0.1059, 0.4, 0.4392));

  views.desktop().setColorScheme(Scheme::preferDark);
  EXPECT_TRUE(theme.isDark());
  EXPECT_EQ(theme.petrol(), rgb(0.3412, 0.6706, 0.7098));
  EXPECT_EQ(changes.count(), 1);
  // What QML binds to reads the new value.
  QObject* swatch = views.loadText("import QtQuick\nimport Sorrelby\nRectangle { color: Theme.petrol }");
  ASSERT_NE(swatch, nullptr);
  EXPECT_EQ(swatch->property("color").value<QColor>(), rgb(0.3412, 0.6706, 0.7098));
  views.desktop().setColorScheme(Scheme::preferLight);
  EXPECT_EQ(swatch->property("color").value<QColor>(), rgb(0.1059, 0.4, 0.4392));
  EXPECT_EQ(changes.count(), 2);
}

TEST_F(ThemeTest, TheLaunchArgumentWinsAndAPaletteDecidesWithoutAPortal) {
  ViewsFixture chosen({"-appearance", "dark"});
  chosen.desktop().setColorScheme(Scheme::preferLight);
  EXPECT_TRUE(chosen.views().theme().isDark());
  EXPECT_FALSE(chosen.defaults().stored().contains("appearance"));  // never written

  ViewsFixture quiet;
  ThemeSettings& settings = quiet.views().settings();
  settings.setPaletteIsDark(true);  // as the window system's palette tells it
  EXPECT_TRUE(quiet.views().theme().isDark());
  EXPECT_EQ(quiet.views().theme().canvas(), rgb(0.0314, 0.1647, 0.1843));
  quiet.desktop().setColorScheme(Scheme::preferLight);
  EXPECT_FALSE(quiet.views().theme().isDark());
}

TEST_F(ThemeTest, PaletteKeysAndTheSlateFallback) {
  ViewsFixture views;
  const Theme& theme = views.views().theme();
  EXPECT_EQ(theme.paletteColor("paletteTeal").value<QColor>(), rgb(0.1647, 0.502, 0.4588));
  for (const char* key : {"paletteslate", " paletteSlate", "", "Slate", "petrol"}) {
    EXPECT_FALSE(theme.paletteColor(key).isValid()) << key;
    EXPECT_EQ(theme.categoryColor(key), theme.paletteSlate()) << key;
  }
  EXPECT_EQ(theme.categoryColor("palettePlum"), rgb(0.5412, 0.2902, 0.5176));
  // Translucent system colours keep their opacity.
  EXPECT_LT(theme.secondaryLabel().alphaF(), 1.0);
}

TEST_F(ThemeTest, MotionFollowsEachDesktopKeyAndAnimatesWithoutAnswer) {
  struct Case {
    const char* name;
    std::optional<std::uint32_t> reducedMotion;
    std::optional<bool> animations;
    bool reduces;
  };
  const Case cases[] = {
      {"no portal", std::nullopt, std::nullopt, false},
      {"reduced-motion 1", 1u, std::nullopt, true},
      {"reduced-motion 0 over animations off", 0u, false, false},
      {"animations off", std::nullopt, false, true},
      {"animations on", std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    ViewsFixture views;
    views.desktop().setReducedMotionSetting(c.reducedMotion);
    views.desktop().setAnimationsEnabled(c.animations);
    const Theme& theme = views.views().theme();
    EXPECT_EQ(theme.reducesMotion(), c.reduces) << c.name;
    EXPECT_EQ(theme.spring().duration, c.reduces ? 0 : Theme::springDuration) << c.name;
    EXPECT_EQ(theme.hover().duration, c.reduces ? 0 : Theme::hoverDuration) << c.name;
  }
}

TEST_F(ThemeTest, FontsAndLengthsFollowTheTextSize) {
  struct Case {
    const char* size;
    qreal points;
    const char* cap;
    qreal expected;
  };
  const Case cases[] = {
      {"large", 30, "", 30},
      {"accessibility5", 20, "accessibility2", 20 * 1.94},
      {"accessibility5", 20, "", 20 * 3.12},
      {"xSmall", 20, "accessibility2", 20 * 0.82},
  };
  for (const Case& c : cases) {
    ViewsFixture views({"-textSize", c.size});
    const Theme& theme = views.views().theme();
    EXPECT_DOUBLE_EQ(theme.scaled(c.points, c.cap), c.expected) << c.size;
    EXPECT_EQ(theme.titleFont(c.points, "largeTitle", c.cap).pixelSize(), qRound(c.expected)) << c.size;
  }
  ViewsFixture large({"-textSize", "accessibility1"});
  EXPECT_TRUE(large.views().theme().isAccessibilitySize());
  ViewsFixture usual({"-textSize", "xxxLarge"});
  EXPECT_FALSE(usual.views().theme().isAccessibilitySize());
  const QFont title = usual.views().theme().titleFont(20, "title2");
  EXPECT_EQ(title.family(), "Bricolage Grotesque");
  EXPECT_EQ(title.weight(), QFont::ExtraBold);
  EXPECT_EQ(usual.views().theme().handFont(20, "body").weight(), QFont::Bold);
  EXPECT_EQ(usual.views().theme().font("headline").weight(), QFont::DemiBold);
}

}  // namespace
}  // namespace sorrelby
