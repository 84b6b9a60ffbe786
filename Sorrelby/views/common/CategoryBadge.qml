import QtQuick
import Sorrelby

// A category's disc: its symbol in onColor on its colour (paletteSlate for a colour
// key that is no palette key), the colour lit from above by a soft gradient. Named
// for accessibility by the category's name.
Item {
    id: badge

    property string category
    property real size: 24

    readonly property var style: Widgets.categoryBadge(category)
    readonly property color tint: Theme.categoryColor(style.colorKey)

    implicitWidth: size
    implicitHeight: size

    Accessible.role: Accessible.Graphic
    Accessible.name: style.name

    Rectangle {
        anchors.centerIn: parent
        width: badge.size
        height: badge.size
        radius: width / 2
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.lighter(badge.tint, 1.12) }
            GradientStop { position: 1; color: Qt.darker(badge.tint, 1.08) }
        }
    }
    Symbol {
        anchors.centerIn: parent
        name: badge.style.symbol
        color: Theme.onColor
        // The badge's own size, not the text size's.
        width: Math.round(badge.size * 0.44)
        height: width
        sourceSize: Qt.size(width, width)
    }
}
