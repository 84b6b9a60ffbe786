#pragma once
// How the views look for this user: light or dark, the text size, and whether to
// animate. Each follows the desktop while the program runs.
//
// - Appearance: the user default "appearance" ("light" or "dark"; a launch argument
//   "-appearance dark" shadows it for one run; the program never writes it), else the
//   desktop's colour scheme when it prefers one, else the lightness of the window
//   system's palette (given by the views).
// - Text size: the user default "textSize" (a size's name, "xLarge"), else the size
//   nearest to the desktop's text scaling factor, else the default size.
// - Motion: reduced when the desktop says so; animated when it says nothing.
//
// The user defaults are read once, at construction. Main thread only.

#include <QObject>

#include <optional>

#include "Sorrelby/theme/TextStyles.h"
#include "Sorrelby/theme/ThemeColor.h"

namespace sorrelby {

class AppearanceSource;
class UserDefaults;

class ThemeSettings : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* appearanceKey = "appearance";
  static constexpr const char* textSizeKey = "textSize";

  ThemeSettings(const UserDefaults& defaults, AppearanceSource& desktop, QObject* parent = nullptr);

  // Appearance::light or Appearance::dark.
  Appearance appearance() const noexcept { return appearance_; }
  bool isDark() const noexcept { return appearance_ == Appearance::dark; }
  TextSize textSize() const noexcept { return textSize_; }
  bool reducesMotion() const noexcept { return reducesMotion_; }

  // Whether the window system's palette is dark (its window colour darker than its
  // text); the views tell it at start and at each palette change.
  void setPaletteIsDark(bool dark);

 signals:
  // Each is told once per change of its value.
  void appearanceChanged();
  void textSizeChanged();
  void reducesMotionChanged();

 private:
  void update();

  AppearanceSource& desktop_;
  std::optional<Appearance> chosenAppearance_;
  std::optional<TextSize> chosenSize_;
  bool paletteIsDark_ = false;
  Appearance appearance_ = Appearance::light;
  TextSize textSize_ = TextStyles::defaultSize;
  bool reducesMotion_ = false;
};

}  // namespace sorrelby
