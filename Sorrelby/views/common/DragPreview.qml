import QtQuick
import Sorrelby

// The image under the pointer while a thing or a done item is dragged: the category's
// badge at 28 points with 3 points around it, on a "paper" circle.
Rectangle {
    id: preview

    property string category

    readonly property real badgeSide: Theme.scaled(28)

    width: badgeSide + Theme.scaled(6)
    height: width
    radius: width / 2
    color: Theme.paper

    // The category badge: the category's symbol on a disc of its colour.
    Rectangle {
        anchors.centerIn: parent
        width: preview.badgeSide
        height: width
        radius: width / 2
        color: Items.categoryColor(preview.category, Theme.isDark)

        Symbol {
            anchors.centerIn: parent
            name: Interactions.categorySymbol(preview.category)
            color: Theme.onColor
            points: 15
        }
    }
}
