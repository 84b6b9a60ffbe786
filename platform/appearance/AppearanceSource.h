#pragma once
// What the desktop says about how the program should look: its colour scheme, whether
// the user asked for less motion, and the text scaling factor. Each is "no answer"
// until the desktop has given one, and where it has no such setting; the views decide
// what no answer means. The desktop settings portal is the real source
// (PortalAppearanceSource); tests set the values by hand. Main thread only.

#include <QObject>

#include <cstdint>
#include <optional>

namespace sorrelby {

class AppearanceSource : public QObject {
  Q_OBJECT

 public:
  // The desktop's colour-scheme setting, by the portal's numbers.
  enum class ColorScheme { noPreference = 0, preferDark = 1, preferLight = 2 };

  std::optional<ColorScheme> colorScheme() const noexcept { return colorScheme_; }
  // Whether the user asked for less motion: the desktop's reduced-motion setting where
  // it gives one (1: reduce), else its enable-animations switch (false: reduce).
  std::optional<bool> reducesMotion() const noexcept;
  // The factor the desktop scales its text by (1 for the usual size); only a finite
  // factor above 0 counts as an answer.
  std::optional<double> textScalingFactor() const noexcept { return textScalingFactor_; }

 Q_SIGNALS:
  // Each is told when the value changed, not when the same value was told again.
  void colorSchemeChanged();
  void reducesMotionChanged();
  void textScalingFactorChanged();

 protected:
  explicit AppearanceSource(QObject* parent = nullptr);

  void setColorScheme(std::optional<ColorScheme> scheme);
  // The desktop's reduced-motion setting (0 no preference, 1 reduce; another number
  // counts as no answer).
  void setReducedMotionSetting(std::optional<std::uint32_t> setting);
  void setAnimationsEnabled(std::optional<bool> enabled);
  void setTextScalingFactor(std::optional<double> factor);

 private:
  std::optional<ColorScheme> colorScheme_;
  std::optional<std::uint32_t> reducedMotionSetting_;
  std::optional<bool> animationsEnabled_;
  std::optional<double> textScalingFactor_;
};

}  // namespace sorrelby
