import QtQuick
import QtQuick.Controls
import Sorrelby

// A spin box in the program's look: the number in a rounded frame between its two
// round buttons; as a `stepper` (no number of its own, beside a field), the two buttons
// one above the other in the rounded frame, drawn as a picker's chevrons.
SpinBox {
    id: spin

    property bool stepper: false
    readonly property real button: Math.round(Theme.scaled(stepper ? 22 : 24))

    font: Theme.font("body")
    leftPadding: stepper ? 0 : button + 4
    rightPadding: stepper ? 0 : button + 4

    contentItem: TextInput {
        text: spin.displayText
        font: spin.font
        color: Theme.label
        selectionColor: Theme.accentFill
        selectedTextColor: Theme.onAccentFill
        horizontalAlignment: Qt.AlignHCenter
        verticalAlignment: Qt.AlignVCenter
        readOnly: !spin.editable
        validator: spin.validator
        inputMethodHints: spin.inputMethodHints
    }
    up.indicator: Rectangle {
        x: spin.stepper ? (spin.width - width) / 2 : spin.width - width - 3
        y: spin.stepper ? 1 : (spin.height - height) / 2
        implicitWidth: spin.button
        implicitHeight: spin.stepper ? Math.round(spin.button * 0.6) : spin.button
        radius: spin.stepper ? Theme.controlRadius / 2 : width / 2
        color: spin.up.pressed ? Theme.separator : "transparent"
        opacity: spin.value < spin.to ? 1 : 0.4
        Text {
            anchors.centerIn: parent
            visible: !spin.stepper
            text: "+"
            font: Theme.font("body", Font.DemiBold)
            color: Theme.label
        }
        // The stepper's chevrons, as a picker draws its own.
        Symbol {
            anchors.centerIn: parent
            visible: spin.stepper
            name: "chevron.down"
            rotation: 180
            textStyle: "caption2"
            color: Theme.secondaryLabel
        }
    }
    down.indicator: Rectangle {
        x: spin.stepper ? (spin.width - width) / 2 : 3
        y: spin.stepper ? spin.height - height - 1 : (spin.height - height) / 2
        implicitWidth: spin.button
        implicitHeight: spin.stepper ? Math.round(spin.button * 0.6) : spin.button
        radius: spin.stepper ? Theme.controlRadius / 2 : width / 2
        color: spin.down.pressed ? Theme.separator : "transparent"
        opacity: spin.value > spin.from ? 1 : 0.4
        Text {
            anchors.centerIn: parent
            visible: !spin.stepper
            text: "\u2212"
            font: Theme.font("body", Font.DemiBold)
            color: Theme.label
        }
        Symbol {
            anchors.centerIn: parent
            visible: spin.stepper
            name: "chevron.down"
            textStyle: "caption2"
            color: Theme.secondaryLabel
        }
    }
    background: ControlFrame {
        control: spin
        implicitWidth: spin.stepper ? spin.button : Math.round(Theme.scaled(110))
        implicitHeight: spin.stepper ? Math.round(spin.button * 1.3) : Math.round(Theme.scaled(Theme.controlHeight))
    }
}
