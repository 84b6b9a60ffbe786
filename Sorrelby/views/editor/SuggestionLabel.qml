import QtQuick
import QtQuick.Layouts
import Sorrelby

// A suggestion's tile: its picture at the scaled 28, or its kind's symbol in a frame
// of the scaled 20; its title on two lines; the kind's colour at 9 % behind, radius 8,
// at least 44 high.
Rectangle {
    id: label

    property string symbol
    property string title
    // A palette key.
    property string colorName
    property string image
    // The tile has the keyboard: the accent ring shows round it.
    property bool keyboardFocus: false

    readonly property color tint: Theme.categoryColor(colorName)

    implicitWidth: row.implicitWidth + 2 * Theme.spacingRelaxed
    implicitHeight: Math.max(Theme.hitTarget, row.implicitHeight + 2 * Theme.spacingRelaxed)
    radius: Theme.radiusRegular
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.09)
    border.width: keyboardFocus ? 2 : 0
    border.color: Theme.petrol
    Accessible.role: Accessible.StaticText
    Accessible.name: title

    RowLayout {
        id: row
        x: Theme.spacingRelaxed
        width: label.width - 2 * Theme.spacingRelaxed
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingNormal

        Illustration {
            visible: label.image !== ""
            name: label.image
            Layout.preferredWidth: Math.round(Theme.scaled(28))
            Layout.preferredHeight: Math.round(Theme.scaled(28))
            Layout.leftMargin: -4
            Layout.rightMargin: -4
        }
        Item {
            visible: label.image === ""
            Layout.preferredWidth: Math.round(Theme.scaled(20))
            implicitHeight: icon.height
            Symbol {
                id: icon
                anchors.centerIn: parent
                name: label.symbol
                color: label.tint
            }
        }
        StyledText {
            Layout.fillWidth: true
            text: label.title
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
}
