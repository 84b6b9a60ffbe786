#include "Sorrelby/theme/TextStyles.h"

#include <cmath>

namespace sorrelby::TextStyles {

std::optional<TextSize> sizeNamed(std::string_view name) noexcept {
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].name == name) return static_cast<TextSize>(i);
  }
  return std::nullopt;
}

TextSize nearestSize(double factor) noexcept {
  if (!std::isfinite(factor) || factor <= 0) return defaultSize;
  std::size_t best = 0;
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    if (std::abs(sizes[i].scale - factor) < std::abs(sizes[best].scale - factor)) best = i;
  }
  return static_cast<TextSize>(best);
}

}  // namespace sorrelby::TextStyles
