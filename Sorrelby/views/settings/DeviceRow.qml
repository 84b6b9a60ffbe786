import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// One device of the account: its platform's symbol, its name with when it last backed
// up, and a remove button for every device but this computer.
RowLayout {
    id: row

    required property string name
    required property string symbol
    required property string subtitle
    required property bool removable

    signal remove()

    spacing: Theme.spacingRelaxed

    Symbol {
        Layout.preferredWidth: 20
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: Theme.spacingHairline
        name: row.symbol
        color: Theme.secondaryLabel
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingHairline
        StyledText {
            Layout.fillWidth: true
            text: row.name
            elide: Text.ElideRight
        }
        StyledText {
            Layout.fillWidth: true
            text: row.subtitle
            textStyle: "callout"
            color: Theme.secondaryLabel
            elide: Text.ElideRight
        }
    }
    ActionButton {
        objectName: "remove"
        visible: row.removable
        text: Texts.plain("backup.devices.remove")
        onClicked: row.remove()
    }
}
