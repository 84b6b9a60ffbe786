import QtQuick
import QtQuick.Layouts
import Sorrelby

// least form until the app shell's SuggestionNote: the explanatory note of a
// catalogue thing with its optional picture, on "cream".
Rectangle {
    id: note

    property string text
    property string image

    objectName: "suggestionNote"
    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 2 * pad
    radius: Math.round(Theme.scaled(10))
    color: Theme.cream

    readonly property real pad: Math.round(Theme.scaled(12))

    RowLayout {
        id: row
        x: note.pad
        y: note.pad
        width: note.width - 2 * note.pad
        spacing: Math.round(Theme.scaled(10))
        Illustration {
            visible: note.image !== ""
            name: note.image
            Layout.preferredWidth: Math.round(Theme.scaled(40))
            Layout.preferredHeight: Math.round(Theme.scaled(40))
            Layout.alignment: Qt.AlignTop
        }
        StyledText {
            Layout.fillWidth: true
            text: note.text
            textStyle: "callout"
            wrapMode: Text.Wrap
        }
    }
}
