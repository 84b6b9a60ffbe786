import QtQuick
import QtQuick.Layouts
import Sorrelby

// A labelled row of a settings form whose value is a text or any item put in it,
// anchored as SettingsPicker.
Item {
    id: row

    property string label
    property string value: ""
    default property alias trailing: holder.data

    Layout.fillWidth: true
    implicitWidth: label.implicitWidth + 12 + trail.implicitWidth
    implicitHeight: Math.max(label.implicitHeight, trail.implicitHeight)

    SettingsRowLabel {
        id: label
        anchors.left: parent.left
        anchors.right: trail.left
        anchors.rightMargin: Theme.spacingLarge
        text: row.label
    }

    Row {
        id: trail
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingLarge

        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.value !== ""
            text: row.value
            color: Theme.secondaryLabel
        }

        Row {
            id: holder
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
