#pragma once
// A colour as a calendar shows it: sRGB red, green, blue and alpha in 8-bit
// channels, as a vdir calendar's `color` file holds it (#RRGGBB or #RRGGBBAA).

#include <cstddef>
#include <cstdint>
#include <functional>

namespace sorrelby {

struct DisplayColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;

  friend constexpr bool operator==(DisplayColor, DisplayColor) = default;
};

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::DisplayColor> {
  std::size_t operator()(sorrelby::DisplayColor c) const noexcept {
    const std::uint32_t packed = (std::uint32_t{c.red} << 24) | (std::uint32_t{c.green} << 16) |
                                 (std::uint32_t{c.blue} << 8) | std::uint32_t{c.alpha};
    return std::hash<std::uint32_t>{}(packed);
  }
};
