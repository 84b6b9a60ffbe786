import QtQuick
import QtQuick.Controls
import Sorrelby

// A switch in the program's look: a rounded track, the accent when on, and when off a
// track that stands out from the window in both appearances; a white knob.
Switch {
    id: control

    font: Theme.font("body")
    indicator: Rectangle {
        x: control.text ? control.leftPadding : (control.width - width) / 2
        y: (control.height - height) / 2
        implicitWidth: Math.round(Theme.scaled(38))
        implicitHeight: Math.round(Theme.scaled(22))
        radius: height / 2
        color: control.checked ? Theme.accentFill
               : Theme.isDark ? Qt.rgba(Theme.label.r, Theme.label.g, Theme.label.b, 0.3)
               : Qt.rgba(Theme.label.r, Theme.label.g, Theme.label.b, 0.16)
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.petrol
        opacity: control.enabled ? 1 : 0.5
        Behavior on color { ColorAnimation { duration: Theme.hover.duration } }

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            y: 2
            width: parent.height - 4
            height: width
            radius: width / 2
            color: "#ffffff"
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.15)
            Behavior on x { NumberAnimation { duration: Theme.hover.duration } }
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
