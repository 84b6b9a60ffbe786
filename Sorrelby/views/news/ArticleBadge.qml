import QtQuick
import Sorrelby

// The square picture of an article: the illustration of the catalogue thing it
// suggests, else its category's badge. A picture name the program has no picture for
// leaves the square empty.
Item {
    id: badge

    // The suggested entry's picture; empty for the category's badge.
    property string image
    // The category's palette key.
    property string accentKey
    property real size: 24

    implicitWidth: size
    implicitHeight: implicitWidth
    width: implicitWidth
    height: implicitHeight

    Illustration {
        anchors.fill: parent
        visible: badge.image !== ""
        name: badge.image
    }

    // The category's badge: its colour in a circle with a tag on it.
    Rectangle {
        anchors.fill: parent
        visible: badge.image === ""
        radius: width / 2
        color: Theme.categoryColor(badge.accentKey)

        Symbol {
            anchors.centerIn: parent
            name: "tag.fill"
            points: badge.size * 0.5
            color: Theme.onColor
        }
    }
}
