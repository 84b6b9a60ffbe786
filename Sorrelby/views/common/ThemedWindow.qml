import QtQuick
import QtQuick.Controls
import Sorrelby

// A window coloured by the theme: its background, its default font and the palette
// every control inside it (popups too) draws with.
ApplicationWindow {
    color: Theme.canvas
    font: Theme.font("body")

    palette.window: Theme.canvas
    palette.windowText: Theme.label
    palette.base: Theme.textBackground
    palette.alternateBase: Theme.controlBackground
    palette.text: Theme.label
    palette.button: Theme.controlBackground
    palette.buttonText: Theme.label
    palette.brightText: Theme.onAccentFill
    palette.highlight: Theme.accentFill
    palette.highlightedText: Theme.onAccentFill
    palette.placeholderText: Theme.tertiaryLabel
    palette.link: Theme.petrol
    palette.linkVisited: Theme.petrolDeep
    palette.toolTipBase: Theme.toast
    palette.toolTipText: Theme.onToast
    palette.light: Theme.isDark ? "#3d5a5f" : "#ffffff"
    palette.midlight: Theme.isDark ? "#2c474b" : "#f3f1ec"
    palette.mid: Theme.isDark ? "#233c40" : "#cfcac0"
    palette.dark: Theme.isDark ? "#0b2124" : "#a8a296"
    palette.shadow: Theme.isDark ? "#000000" : "#6b675f"
}
