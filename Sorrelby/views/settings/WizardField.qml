import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A text field of the backup wizard: its placeholder is its accessible name, Return
// submits it, nothing corrects what is typed.
StyledTextField {
    id: field

    property string placeholder

    signal submitted()

    Layout.fillWidth: true
    placeholderText: placeholder
    font: Theme.font("body")
    selectByMouse: true
    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
    Accessible.name: placeholder
    Keys.onReturnPressed: (event) => { field.submitted(); event.accepted = true }
    Keys.onEnterPressed: (event) => { field.submitted(); event.accepted = true }
}
