import QtQuick
import QtQuick.Controls
import Sorrelby

// A small round symbol button tinted petrol (a card's share and edit buttons); its
// label is its tooltip and its accessible name.
Button {
    id: button

    property string symbol
    property string label

    implicitWidth: Math.round(Theme.scaled(30))
    implicitHeight: implicitWidth
    padding: 0
    hoverEnabled: true

    Accessible.name: label
    ToolTip.visible: hovered
    ToolTip.text: label
    ToolTip.delay: 600

    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            name: button.symbol
            color: Theme.petrol
            textStyle: "body"
        }
    }
    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b,
                       button.down ? 0.22 : button.hovered ? 0.16 : 0.1)
        border.width: Theme.strokeHairline
        border.color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.35)
        Behavior on color { ColorAnimation { duration: Theme.hover.duration } }
    }
}
