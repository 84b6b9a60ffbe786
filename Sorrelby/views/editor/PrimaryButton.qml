import QtQuick
import QtQuick.Controls
import Sorrelby

// The wizard's full-width button, filled with "accentFill", large. It answers no key
// of the sheet: Return does not press it.
Button {
    id: button

    font: Theme.font("body", Font.DemiBold)
    padding: Math.round(Theme.scaled(Theme.spacingRelaxed))
    Accessible.name: text

    contentItem: Text {
        text: button.text
        font: button.font
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: Theme.onAccentFill
        opacity: button.enabled ? 1 : 0.55
    }

    background: Rectangle {
        radius: Math.round(Theme.scaled(Theme.controlRadius))
        color: Theme.accentFill
        opacity: button.enabled ? 1 : 0.45
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#ffffff"
            opacity: button.down ? 0.16 : button.hovered ? 0.07 : 0
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -Theme.focusRingOffset
            radius: parent.radius + Theme.focusRingOffset
            color: "transparent"
            border.width: Theme.strokeBold
            border.color: Theme.petrol
            visible: button.visualFocus
        }
    }
}
