import QtQuick
import QtQuick.Controls
import Sorrelby

// An item of a menu that picks one answer of several: a radio ring before its text,
// filled in the accent at the chosen item.
MenuItem {
    id: item

    font: Theme.font("body")
    indicator: Rectangle {
        visible: item.checkable
        x: item.leftPadding
        y: (item.height - height) / 2
        implicitWidth: Math.round(Theme.scaled(14))
        implicitHeight: implicitWidth
        radius: width / 2
        color: item.checked ? Theme.accentFill : "transparent"
        border.width: item.checked ? 0 : 1.5
        border.color: Qt.rgba(Theme.label.r, Theme.label.g, Theme.label.b, Theme.isDark ? 0.55 : 0.4)

        Rectangle {
            anchors.centerIn: parent
            visible: item.checked
            width: Math.round(parent.width * 0.4)
            height: width
            radius: width / 2
            color: Theme.onAccentFill
        }
    }
}
