import QtQuick
import QtQuick.Layouts
import Sorrelby

// One section of the backup tab's grouped form: its rows in a rounded box, then its
// footer notes in small secondary text under the box.
ColumnLayout {
    id: section

    default property alias rows: box.data
    property var notes: []

    spacing: Theme.spacingSmall

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: box.implicitHeight + 2 * Theme.spacingLarge
        radius: Theme.radiusRegular
        color: Theme.controlBackground
        border.width: Theme.strokeHairline
        border.color: Theme.separator

        ColumnLayout {
            id: box
            x: Theme.spacingInset
            y: Theme.spacingLarge
            width: parent.width - 2 * Theme.spacingInset
            spacing: Theme.spacingRelaxed
        }
    }
    Repeater {
        model: section.notes
        StyledText {
            required property string modelData
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingInset
            Layout.rightMargin: Theme.spacingInset
            text: modelData
            textStyle: "caption1"
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
    }
}
