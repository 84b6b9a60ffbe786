#pragma once
// The program's colours: 27 named colours, each with one value for a light and one for
// a dark appearance, and the ten palette colours that categories name by their key.
//
// Every colour is opaque; a view that needs a translucent shade applies its own
// opacity. The values are constants of the program, shared by every view.

#include <array>
#include <optional>
#include <string_view>

namespace sorrelby {

// An opaque sRGB colour, each component between 0 and 1.
struct SRGB {
  double red = 0;
  double green = 0;
  double blue = 0;

  friend constexpr bool operator==(const SRGB&, const SRGB&) = default;
};

// The appearance a colour is drawn in. The numbers are those of the desktop portal's
// "color-scheme" setting.
enum class Appearance { noPreference = 0, dark = 1, light = 2 };

struct ThemeColor {
  // The colour's name, which is also its palette key for a palette colour ("paletteTeal").
  std::string_view name;
  SRGB light;
  SRGB dark;

  // The dark value in a dark appearance, the light value in any other.
  constexpr SRGB resolved(Appearance appearance) const noexcept {
    return appearance == Appearance::dark ? dark : light;
  }

  friend constexpr bool operator==(const ThemeColor&, const ThemeColor&) = default;
};

namespace Color {

inline constexpr ThemeColor petrol{"petrol", {0.1059, 0.4, 0.4392}, {0.3412, 0.6706, 0.7098}};
inline constexpr ThemeColor accentFill{"accentFill", {0.1059, 0.4, 0.4392}, {0.1647, 0.4784, 0.5176}};
inline constexpr ThemeColor onAccentFill{"onAccentFill", {1, 1, 1}, {1, 1, 1}};
inline constexpr ThemeColor petrolDeep{"petrolDeep", {0.0549, 0.2314, 0.2549}, {0.6235, 0.8157, 0.8392}};
inline constexpr ThemeColor coral{"coral", {1, 0.4196, 0.2902}, {1, 0.5412, 0.4314}};
inline constexpr ThemeColor coralText{"coralText", {0.7216, 0.2275, 0.1412}, {1, 0.5412, 0.4314}};
inline constexpr ThemeColor canvas{"canvas", {1, 1, 1}, {0.0314, 0.1647, 0.1843}};
inline constexpr ThemeColor cream{"cream", {0.9569, 0.9255, 0.8627}, {0.0431, 0.1843, 0.2039}};
inline constexpr ThemeColor creamDeep{"creamDeep", {0.9176, 0.8745, 0.7882}, {0.0902, 0.2588, 0.2863}};
inline constexpr ThemeColor paper{"paper", {1, 0.9922, 0.9725}, {0.0627, 0.2157, 0.2392}};
inline constexpr ThemeColor agendaGrey{"agendaGrey", {0.9137, 0.9059, 0.8902}, {0.2039, 0.2784, 0.2902}};
inline constexpr ThemeColor onColor{"onColor", {1, 1, 1}, {0.0314, 0.1647, 0.1843}};
inline constexpr ThemeColor onCoral{"onCoral", {0.0627, 0.1608, 0.1765}, {0.0627, 0.1608, 0.1765}};
inline constexpr ThemeColor notebookMargin{"notebookMargin", {0.9647, 0.7647, 0.7098}, {0.3608, 0.2275, 0.2078}};
inline constexpr ThemeColor toast{"toast", {0.0549, 0.2314, 0.2549}, {0.0863, 0.2471, 0.2706}};
inline constexpr ThemeColor onToast{"onToast", {1, 1, 1}, {0.9569, 0.9255, 0.8627}};
inline constexpr ThemeColor toastAccent{"toastAccent", {1, 0.5412, 0.4314}, {1, 0.5412, 0.4314}};
inline constexpr ThemeColor paletteTeal{"paletteTeal", {0.1647, 0.502, 0.4588}, {0.3608, 0.7608, 0.7098}};
inline constexpr ThemeColor paletteOchre{"paletteOchre", {0.6039, 0.4157, 0.1216}, {0.9098, 0.6902, 0.3529}};
inline constexpr ThemeColor paletteBlue{"paletteBlue", {0.2902, 0.4353, 0.6471}, {0.498, 0.6275, 0.8314}};
inline constexpr ThemeColor paletteViolet{"paletteViolet", {0.4784, 0.3529, 0.651}, {0.702, 0.5961, 0.8627}};
inline constexpr ThemeColor paletteRose{"paletteRose", {0.7294, 0.3137, 0.451}, {0.9098, 0.5412, 0.6627}};
// Also what callers show for a colour key that is not a palette key.
inline constexpr ThemeColor paletteSlate{"paletteSlate", {0.3922, 0.4588, 0.4784}, {0.6039, 0.6706, 0.6863}};
inline constexpr ThemeColor paletteGreen{"paletteGreen", {0.2314, 0.4784, 0.2353}, {0.5176, 0.7686, 0.4941}};
inline constexpr ThemeColor paletteIndigo{"paletteIndigo", {0.3098, 0.3529, 0.6588}, {0.6353, 0.6706, 0.9333}};
inline constexpr ThemeColor palettePlum{"palettePlum", {0.5412, 0.2902, 0.5176}, {0.8353, 0.5922, 0.8118}};
inline constexpr ThemeColor paletteOlive{"paletteOlive", {0.4, 0.3961, 0.1176}, {0.7765, 0.7608, 0.4235}};

// Every theme colour, in the order above.
inline constexpr std::array<ThemeColor, 27> all = {
    petrol,        accentFill,   onAccentFill,  petrolDeep,    coral,        coralText,   canvas,
    cream,         creamDeep,    paper,         agendaGrey,    onColor,      onCoral,     notebookMargin,
    toast,         onToast,      toastAccent,   paletteTeal,   paletteOchre, paletteBlue, paletteViolet,
    paletteRose,   paletteSlate, paletteGreen,  paletteIndigo, palettePlum,  paletteOlive};

// The palette, in the order the categories sheet offers it; each colour's name is its key.
inline constexpr std::array<ThemeColor, 10> palette = {paletteTeal,  paletteOchre,  paletteBlue, paletteViolet,
                                                       paletteRose,  paletteSlate,  paletteGreen, paletteIndigo,
                                                       palettePlum,  paletteOlive};

// The palette colour whose key is exactly `key` (case-sensitive, nothing trimmed);
// none for any other text. Callers show paletteSlate instead.
constexpr std::optional<ThemeColor> paletteColor(std::string_view key) noexcept {
  for (const ThemeColor& color : palette) {
    if (color.name == key) return color;
  }
  return std::nullopt;
}

}  // namespace Color
}  // namespace sorrelby
