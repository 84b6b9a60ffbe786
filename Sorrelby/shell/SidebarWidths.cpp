#include "Sorrelby/shell/SidebarWidths.h"

#include <algorithm>
#include <cmath>

namespace sorrelby {

SidebarWidths sidebarWidths(double scale) {
  constexpr double preferred = 210, largestIdeal = 320, minimum = 190, usualMaximum = 260;
  // A scale that is no number or not positive is the standard size.
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  const double ideal = std::min(preferred * scale, largestIdeal);
  return {minimum, ideal, std::max(ideal, usualMaximum)};
}

}  // namespace sorrelby
