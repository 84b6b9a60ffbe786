import QtQuick
import QtQuick.Controls
import Sorrelby

// One of a card's action buttons, at the large control size: prominent (filled with
// accentFill) or bordered, with an optional symbol before its title.
Button {
    id: button

    property string symbol
    property bool prominent: false

    font: Theme.font("body", prominent ? Font.DemiBold : Font.Medium)
    topPadding: Math.round(Theme.scaled(7))
    bottomPadding: Math.round(Theme.scaled(7))
    leftPadding: Math.round(Theme.scaled(Theme.spacingInset))
    rightPadding: Math.round(Theme.scaled(Theme.spacingInset))
    hoverEnabled: true
    Accessible.name: text

    contentItem: Row {
        spacing: Math.round(Theme.scaled(Theme.spacingSmall))
        Symbol {
            visible: button.symbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            color: button.prominent ? Theme.onAccentFill : Theme.petrol
            textStyle: "body"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            textFormat: Text.PlainText
            color: button.prominent ? Theme.onAccentFill : Theme.label
        }
    }
    background: Rectangle {
        radius: Math.round(Theme.scaled(Theme.controlRadius))
        color: button.prominent ? Theme.accentFill : Theme.controlBackground
        border.width: button.prominent ? 0 : 1
        border.color: Theme.separator
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.prominent ? "#ffffff" : Theme.label
            opacity: button.down ? 0.16 : button.hovered ? 0.07 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.hover.duration } }
        }
    }
}
