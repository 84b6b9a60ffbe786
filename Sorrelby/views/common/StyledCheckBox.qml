import QtQuick
import QtQuick.Controls
import Sorrelby

// A check box in the program's look: a rounded square that stands out from the window
// in both appearances; checked, filled with the accent under its check mark.
CheckBox {
    id: control

    font: Theme.font("body")
    indicator: Rectangle {
        x: control.leftPadding
        y: (control.height - height) / 2
        implicitWidth: Math.round(Theme.scaled(18))
        implicitHeight: implicitWidth
        radius: Theme.radiusSmall
        color: control.checked ? Theme.accentFill : Theme.textBackground
        border.width: control.checked ? 0 : 1.5
        border.color: Theme.isDark ? Qt.rgba(Theme.label.r, Theme.label.g, Theme.label.b, 0.55)
                                   : Qt.rgba(Theme.label.r, Theme.label.g, Theme.label.b, 0.4)
        opacity: control.enabled ? 1 : 0.5

        Symbol {
            anchors.centerIn: parent
            visible: control.checked
            name: "checkmark"
            textStyle: "caption"
            color: Theme.onAccentFill
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -Theme.focusRingOffset
            visible: control.visualFocus
            radius: Theme.radiusMedium
            color: "transparent"
            border.width: Theme.strokeBold
            border.color: Theme.petrol
        }
    }
    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: Theme.label
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        opacity: control.enabled ? 1 : 0.5
    }
}
