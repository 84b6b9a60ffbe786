import QtQuick
import QtQuick.Controls
import Sorrelby

// A tool button in the program's look: flat, with a rounded shade while hovered, a
// deeper one while pressed or checked, and the accent ring while it has the keyboard;
// never the platform style's bevelled frame.
ToolButton {
    id: button

    background: Item {
        implicitWidth: Math.round(Theme.scaled(28))
        implicitHeight: Math.round(Theme.scaled(28))

        Rectangle {
            anchors.fill: parent
            radius: Theme.controlRadius
            color: Theme.label
            opacity: !button.enabled ? 0 : button.down || button.checked ? 0.14 : button.hovered ? 0.07 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.hover.duration; easing.type: Theme.hover.easing } }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            radius: Theme.controlRadius + 2
            color: "transparent"
            border.width: Theme.strokeBold
            border.color: Theme.petrol
            visible: button.visualFocus
        }
    }
}
