#include "platform/appearance/AppearanceSource.h"

#include <cmath>

namespace sorrelby {

AppearanceSource::AppearanceSource(QObject* parent) : QObject(parent) {}

std::optional<bool> AppearanceSource::reducesMotion() const noexcept {
  if (reducedMotionSetting_ == 0u || reducedMotionSetting_ == 1u) return *reducedMotionSetting_ == 1u;
  if (animationsEnabled_) return !*animationsEnabled_;
  return std::nullopt;
}

void AppearanceSource::setColorScheme(std::optional<ColorScheme> scheme) {
  if (scheme == colorScheme_) return;
  colorScheme_ = scheme;
  Q_EMIT colorSchemeChanged();
}

void AppearanceSource::setReducedMotionSetting(std::optional<std::uint32_t> setting) {
  const auto before = reducesMotion();
  reducedMotionSetting_ = setting;
  if (reducesMotion() != before) Q_EMIT reducesMotionChanged();
}

void AppearanceSource::setAnimationsEnabled(std::optional<bool> enabled) {
  const auto before = reducesMotion();
  animationsEnabled_ = enabled;
  if (reducesMotion() != before) Q_EMIT reducesMotionChanged();
}

void AppearanceSource::setTextScalingFactor(std::optional<double> factor) {
  if (factor && !(std::isfinite(*factor) && *factor > 0)) factor.reset();
  if (factor == textScalingFactor_) return;
  textScalingFactor_ = factor;
  Q_EMIT textScalingFactorChanged();
}

}  // namespace sorrelby
