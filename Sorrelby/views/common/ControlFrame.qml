import QtQuick
import Sorrelby

// The rounded frame every text field, picker and spin box of the program stands on:
// the text background, a separator-coloured border that turns to the accent while the
// control has the keyboard, dimmed while the control is disabled.
Rectangle {
    property Item control: parent

    implicitWidth: Math.round(Theme.scaled(120))
    implicitHeight: Math.round(Theme.scaled(Theme.controlHeight))
    radius: Theme.controlRadius
    color: Theme.textBackground
    border.width: control && control.activeFocus ? 2 : 1
    border.color: control && control.activeFocus ? Theme.accentFill
                  : Theme.isDark ? Qt.rgba(Theme.label.r, Theme.label.g, Theme.label.b, 0.28) : Theme.separator
    opacity: control && !control.enabled ? 0.5 : 1
}
