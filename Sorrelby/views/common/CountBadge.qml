import QtQuick
import Sorrelby

// A count in a small capsule (a sidebar row's things to see, a tab's news).
Rectangle {
    id: badge

    property int count: 0
    property color fill: Theme.coral
    property color textColor: Theme.onCoral
    property string accessibleName: String(count)

    implicitHeight: Math.round(Theme.scaled(18, "accessibility2"))
    implicitWidth: Math.max(implicitHeight, label.implicitWidth + implicitHeight * 0.7)
    radius: height / 2
    color: fill

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.count
        textFormat: Text.PlainText
        color: badge.textColor
        font: Theme.font("caption", Font.Bold, "accessibility2")
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleName
}
