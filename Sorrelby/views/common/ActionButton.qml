import QtQuick
import QtQuick.Controls
import Sorrelby

// A push button of a sheet or an alert. Its answer role tells the sheet which key
// presses it: "default" answers Return (and is drawn filled with the accent),
// "cancel" answers Escape, "destructive" is drawn in the warning colour. A disabled
// default button loses the accent: a faded accent reads as enabled on a dark window.
Button {
    id: button

    property string answerRole: ""

    readonly property var answerRoles: answerRole.split(" ")
    readonly property bool isDefault: answerRoles.indexOf("default") >= 0
    readonly property bool isDestructive: answerRoles.indexOf("destructive") >= 0
    readonly property bool drawsAccent: isDefault && enabled

    font: Theme.font("body", isDefault ? Font.DemiBold : -1)
    padding: Math.round(Theme.scaled(Theme.spacingSmall))
    leftPadding: Math.round(Theme.scaled(Theme.spacingInset))
    rightPadding: Math.round(Theme.scaled(Theme.spacingInset))
    implicitWidth: Math.max(Math.round(Theme.scaled(76)), implicitContentWidth + leftPadding + rightPadding)

    Accessible.name: text

    contentItem: Text {
        text: button.text
        font: button.font
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: button.drawsAccent ? Theme.onAccentFill : button.isDestructive ? Theme.coralText : Theme.label
        opacity: button.enabled ? 1 : 0.45
    }

    background: Rectangle {
        radius: Math.round(Theme.scaled(7))
        color: button.drawsAccent ? Theme.accentFill : Theme.controlBackground
        border.width: button.drawsAccent ? 0 : 1
        border.color: Theme.separator
        opacity: button.enabled ? 1 : 0.6

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.drawsAccent ? "#ffffff" : Theme.label
            opacity: button.down ? 0.16 : button.hovered ? 0.07 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.hover.duration; easing.type: Theme.hover.easing } }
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
