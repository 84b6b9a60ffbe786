#pragma once
// The program's own values for the desktop colours that views name by their role:
// text in three strengths, separators and backgrounds, for a light and a dark
// appearance. Unlike the theme colours, the label and separator colours are
// translucent: they darken or lighten whatever lies under them.

#include <array>
#include <string_view>

#include "Sorrelby/theme/ThemeColor.h"

namespace sorrelby {

// A colour with its opacity, between 0 and 1.
struct Shade {
  SRGB color;
  double alpha = 1;

  friend constexpr bool operator==(const Shade&, const Shade&) = default;
};

struct SystemColor {
  std::string_view name;
  Shade light;
  Shade dark;

  // The dark value in a dark appearance, the light value in any other.
  constexpr Shade resolved(Appearance appearance) const noexcept {
    return appearance == Appearance::dark ? dark : light;
  }
};

namespace SystemColors {

inline constexpr SRGB black{0, 0, 0};
inline constexpr SRGB white{1, 1, 1};

// Text: primary, secondary (details, hints), tertiary (disclosure marks), quaternary.
inline constexpr SystemColor label{"label", {black, 0.85}, {white, 0.87}};
inline constexpr SystemColor secondaryLabel{"secondaryLabel", {black, 0.55}, {white, 0.6}};
inline constexpr SystemColor tertiaryLabel{"tertiaryLabel", {black, 0.3}, {white, 0.32}};
inline constexpr SystemColor quaternaryLabel{"quaternaryLabel", {black, 0.12}, {white, 0.14}};
// Lines between rows and around panes.
inline constexpr SystemColor separator{"separator", {black, 0.12}, {white, 0.14}};
// Behind a window's content, behind controls and lists, behind editable text.
inline constexpr SystemColor windowBackground{"windowBackground", {{0.949, 0.945, 0.937}}, {{0.0706, 0.1765, 0.1922}}};
inline constexpr SystemColor controlBackground{"controlBackground", {white}, {{0.0471, 0.1529, 0.1686}}};
inline constexpr SystemColor textBackground{"textBackground", {white}, {{0.0392, 0.1373, 0.1529}}};

inline constexpr std::array<SystemColor, 8> all = {label,     secondaryLabel,   tertiaryLabel,     quaternaryLabel,
                                                   separator, windowBackground, controlBackground, textBackground};

}  // namespace SystemColors
}  // namespace sorrelby
