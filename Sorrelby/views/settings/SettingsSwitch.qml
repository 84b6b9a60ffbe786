import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A labelled switch of a settings form: the label on the leading side, the switch on
// the trailing one. `toggled` tells the user's change; `checked` follows the owner.
RowLayout {
    id: row

    property string label
    property bool checked
    signal toggled(bool checked)

    Layout.fillWidth: true
    spacing: 12

    StyledText {
        Layout.fillWidth: true
        text: row.label
        wrapMode: Text.WordWrap
        opacity: row.enabled ? 1 : 0.5
    }

    StyledSwitch {
        objectName: "switch"
        checked: row.checked
        Accessible.name: row.label
        onToggled: {
            const wanted = checked
            checked = Qt.binding(function() { return row.checked })
            row.toggled(wanted)
        }
    }
}
