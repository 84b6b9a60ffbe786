import QtQuick
import QtQuick.Controls
import Sorrelby

// A text field in the program's look: rounded, on the text background, in the theme's colours.
TextField {
    id: field

    font: Theme.font("body")
    color: Theme.label
    placeholderTextColor: Theme.tertiaryLabel
    selectionColor: Theme.accentFill
    selectedTextColor: Theme.onAccentFill
    leftPadding: Theme.controlPadding
    rightPadding: Theme.controlPadding
    topPadding: 5
    bottomPadding: 5
    background: ControlFrame { control: field }
}
