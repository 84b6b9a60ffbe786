#include "Sorrelby/theme/ThemeSettings.h"

#include "platform/appearance/AppearanceSource.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {

ThemeSettings::ThemeSettings(const UserDefaults& defaults, AppearanceSource& desktop, QObject* parent)
    : QObject(parent), desktop_(desktop) {
  if (const auto chosen = defaults.string(appearanceKey)) {
    if (*chosen == "light") chosenAppearance_ = Appearance::light;
    if (*chosen == "dark") chosenAppearance_ = Appearance::dark;
  }
  if (const auto chosen = defaults.string(textSizeKey)) chosenSize_ = TextStyles::sizeNamed(*chosen);
  connect(&desktop_, &AppearanceSource::colorSchemeChanged, this, &ThemeSettings::update);
  connect(&desktop_, &AppearanceSource::reducesMotionChanged, this, &ThemeSettings::update);
  connect(&desktop_, &AppearanceSource::textScalingFactorChanged, this, &ThemeSettings::update);
  // The first values are told to no one.
  const QSignalBlocker quiet(this);
  update();
}

void ThemeSettings::setPaletteIsDark(bool dark) {
  paletteIsDark_ = dark;
  update();
}

void ThemeSettings::update() {
  using Scheme = AppearanceSource::ColorScheme;
  Appearance appearance = paletteIsDark_ ? Appearance::dark : Appearance::light;
  if (chosenAppearance_) {
    appearance = *chosenAppearance_;
  } else if (const auto scheme = desktop_.colorScheme(); scheme && *scheme != Scheme::noPreference) {
    appearance = *scheme == Scheme::preferDark ? Appearance::dark : Appearance::light;
  }
  TextSize size = TextStyles::defaultSize;
  if (chosenSize_) {
    size = *chosenSize_;
  } else if (const auto factor = desktop_.textScalingFactor()) {
    size = TextStyles::nearestSize(*factor);
  }
  const bool reduces = desktop_.reducesMotion().value_or(false);

  if (appearance != appearance_) {
    appearance_ = appearance;
    emit appearanceChanged();
  }
  if (size != textSize_) {
    textSize_ = size;
    emit textSizeChanged();
  }
  if (reduces != reducesMotion_) {
    reducesMotion_ = reduces;
    emit reducesMotionChanged();
  }
}

}  // namespace sorrelby
