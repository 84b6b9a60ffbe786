#pragma once
// The desktop's appearance settings set by the test, told as the portal's reader
// tells them: a signal for each change.

#include "platform/appearance/AppearanceSource.h"

namespace sorrelby {

class FakeAppearanceSource final : public AppearanceSource {
 public:
  explicit FakeAppearanceSource(QObject* parent = nullptr) : AppearanceSource(parent) {}
  using AppearanceSource::setAnimationsEnabled;
  using AppearanceSource::setColorScheme;
  using AppearanceSource::setReducedMotionSetting;
  using AppearanceSource::setTextScalingFactor;
};

}  // namespace sorrelby
