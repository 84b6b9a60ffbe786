#pragma once
// The program's text styles and text sizes: one table of point sizes (a point is one
// logical pixel), one per style, and twelve text sizes, each one factor that scales
// every style and every length given "relative to" a style alike. The user's text
// size comes from the user default "textSize", else from the desktop's text scaling
// factor (ThemeSettings).

#include <array>
#include <optional>
#include <string_view>

namespace sorrelby {

enum class TextStyle { largeTitle, title1, title2, title3, headline, body, callout, subheadline, footnote, caption, caption2 };

// In order, smallest first; the last five are the accessibility sizes.
enum class TextSize {
  xSmall,
  small,
  medium,
  large,
  xLarge,
  xxLarge,
  xxxLarge,
  accessibility1,
  accessibility2,
  accessibility3,
  accessibility4,
  accessibility5
};

namespace TextStyles {

// Font weights, as CSS and Qt number them.
inline constexpr int regular = 400;
inline constexpr int semibold = 600;
inline constexpr int bold = 700;
inline constexpr int heavy = 800;

struct Style {
  std::string_view name;
  // At the default size.
  double points;
  int weight;
};

struct Size {
  // The value of the user default "textSize".
  std::string_view name;
  double scale;
};

inline constexpr TextSize defaultSize = TextSize::large;

inline constexpr std::array<Style, 11> styles = {{
    {"largeTitle", 26, regular},
    {"title1", 22, regular},
    {"title2", 17, regular},
    {"title3", 15, regular},
    {"headline", 14, semibold},
    {"body", 14, regular},
    {"callout", 13, regular},
    {"subheadline", 12, regular},
    {"footnote", 11, regular},
    {"caption", 11, regular},
    {"caption2", 10, regular},
}};

inline constexpr std::array<Size, 12> sizes = {{
    {"xSmall", 0.82},
    {"small", 0.88},
    {"medium", 0.94},
    {"large", 1.0},
    {"xLarge", 1.12},
    {"xxLarge", 1.24},
    {"xxxLarge", 1.35},
    {"accessibility1", 1.65},
    {"accessibility2", 1.94},
    {"accessibility3", 2.35},
    {"accessibility4", 2.76},
    {"accessibility5", 3.12},
}};

constexpr const Style& style(TextStyle style) noexcept { return styles[static_cast<std::size_t>(style)]; }
constexpr const Size& size(TextSize size) noexcept { return sizes[static_cast<std::size_t>(size)]; }

constexpr bool isAccessibilitySize(TextSize size) noexcept { return size >= TextSize::accessibility1; }

// The size named exactly `name` ("xxLarge"); none for any other text.
std::optional<TextSize> sizeNamed(std::string_view name) noexcept;

// The size whose scale is nearest to a desktop's text scaling factor; the default
// size for a factor that is not a finite number above 0.
TextSize nearestSize(double factor) noexcept;

// `size`, or `cap` when `size` is larger: for what stops growing at a size.
constexpr TextSize capped(TextSize size, std::optional<TextSize> cap) noexcept {
  return cap && size > *cap ? *cap : size;
}

// A length of `points` at the default size, at `size` (capped).
constexpr double scaled(double points, TextSize size, std::optional<TextSize> cap = std::nullopt) noexcept {
  return points * TextStyles::size(capped(size, cap)).scale;
}

}  // namespace TextStyles
}  // namespace sorrelby
