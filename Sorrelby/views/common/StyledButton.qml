import QtQuick
import QtQuick.Controls
import Sorrelby

// A push button in the program's look: rounded, on the control background with a
// hairline border; `highlighted` fills it with the accent (not while disabled: a faded
// accent reads as enabled on a dark window), `flat` draws no frame until hovered or pressed.
Button {
    id: button

    readonly property bool drawsAccent: highlighted && enabled

    font: Theme.font("body", highlighted ? Font.DemiBold : -1)
    padding: Math.round(Theme.scaled(Theme.spacingSmall))
    leftPadding: Math.round(Theme.scaled(Theme.spacingInset))
    rightPadding: Math.round(Theme.scaled(Theme.spacingInset))
    palette.buttonText: drawsAccent ? Theme.onAccentFill : Theme.label
    palette.brightText: Theme.onAccentFill

    background: Rectangle {
        implicitWidth: Math.round(Theme.scaled(64))
        implicitHeight: Math.round(Theme.scaled(Theme.controlHeight))
        radius: Theme.controlRadius
        color: button.drawsAccent ? Theme.accentFill : button.flat ? "transparent" : Theme.controlBackground
        border.width: button.drawsAccent || button.flat ? 0 : 1
        border.color: Theme.isDark ? Qt.rgba(Theme.label.r, Theme.label.g, Theme.label.b, 0.22) : Theme.separator
        opacity: button.enabled ? 1 : 0.5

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
