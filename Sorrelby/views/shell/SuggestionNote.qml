import QtQuick
import QtQuick.Layouts
import Sorrelby

// A boxed hint: a picture of the program's (36 by 36) or the open envelope beside a
// text that may name the sister product, on a light coral wash with a coral border.
Item {
    id: note

    property string text
    // An illustration's name; empty for the envelope.
    property string image: ""

    readonly property real pad: 12

    objectName: "suggestionNote"
    Layout.fillWidth: true
    implicitWidth: row.implicitWidth + 2 * pad
    implicitHeight: row.implicitHeight + 2 * pad

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusBox
        color: Qt.rgba(Theme.coral.r, Theme.coral.g, Theme.coral.b, 0.08)
        border.width: Theme.strokeHairline
        border.color: Qt.rgba(Theme.coral.r, Theme.coral.g, Theme.coral.b, 0.5)
    }

    RowLayout {
        id: row
        x: note.pad
        y: note.pad
        width: note.width - 2 * note.pad
        spacing: Theme.spacingRelaxed

        Illustration {
            objectName: "noteIllustration"
            visible: note.image !== ""
            name: note.image
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            Layout.alignment: Qt.AlignTop
        }
        Symbol {
            objectName: "noteEnvelope"
            visible: note.image === ""
            name: "envelope.open"
            textStyle: "title3"
            color: Theme.coralText
            Layout.alignment: Qt.AlignTop
        }
        BrandText {
            objectName: "noteText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            plainText: note.text
            textStyle: "callout"
        }
    }
}
