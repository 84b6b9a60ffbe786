import QtQuick
import QtQuick.Controls
import Sorrelby

// A radio button in the program's look: a ring that stands out from the window in both
// appearances; checked, the ring in the accent around its dot.
RadioButton {
    id: control

    font: Theme.font("body")
    indicator: Rectangle {
        x: control.leftPadding
        y: (control.height - height) / 2
        implicitWidth: Math.round(Theme.scaled(18))
        implicitHeight: implicitWidth
        radius: width / 2
        color: control.checked ? Theme.accentFill : Theme.textBackground
        border.width: control.checked ? 0 : 1.5
        border.color: Theme.isDark ? Qt.rgba(Theme.label.r, Theme.label.g, Theme.label.b, 0.55)
                                   : Qt.rgba(Theme.label.r, Theme.label.g, Theme.label.b, 0.4)
        opacity: control.enabled ? 1 : 0.5

        Rectangle {
            anchors.centerIn: parent
            visible: control.checked
            width: Math.round(parent.width * 0.4)
            height: width
            radius: width / 2
            color: Theme.onAccentFill
        }
        Rectangle {
            anchors.centerIn: parent
            visible: control.visualFocus
            width: parent.width + 6
            height: width
            radius: width / 2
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
