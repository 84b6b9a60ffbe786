import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A labelled switch of a settings form: the label on the leading side, the switch on
// the trailing one. `toggled` tells the user's change; `checked` follows the owner.
Item {
    id: row

    property string label
    property bool checked
    signal toggled(bool checked)

    Layout.fillWidth: true
    implicitWidth: label.implicitWidth + 12 + toggle.implicitWidth
    implicitHeight: Math.max(label.implicitHeight, toggle.implicitHeight)

    SettingsRowLabel {
        id: label
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: Theme.spacingLarge
        text: row.label
        opacity: row.enabled ? 1 : 0.5
    }

    StyledSwitch {
        id: toggle
        objectName: "switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checked: row.checked
        Accessible.name: row.label
        onToggled: {
            const wanted = checked
            checked = Qt.binding(function() { return row.checked })
            row.toggled(wanted)
        }
    }
}
