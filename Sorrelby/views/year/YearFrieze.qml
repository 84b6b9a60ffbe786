import QtQuick
import QtQuick.Controls
import Sorrelby

// The agenda's year mode: twelve months side by side from `start`, the legend above,
// then, scrolling, the month names, the long calendar events and one row per thing with
// its windows, over shaded months, year lines and the today line.
Rectangle {
    id: card

    // The first day of the first month as a day text; "" follows the focus month.
    property string start: ""
    // Held as a JavaScript value: the frieze's model lives as long as the card.
    readonly property var frieze: YearFriezeStates.make()

    Binding {
        target: card.frieze
        property: "start"
        value: card.start
        when: card.frieze !== null
    }
    Binding {
        target: card.frieze
        property: "cardWidth"
        // The width the rows get: the scroll view's less its scroll bar, which lies over it.
        value: scroller.availableWidth - scroller.ScrollBar.vertical.width
        when: card.frieze !== null
    }

    implicitWidth: 1000
    implicitHeight: 640
    color: Theme.paper
    radius: 14
    clip: true

    Column {
        anchors.fill: parent

        Item {
            width: parent.width
            height: legend.implicitHeight + 24

            YearLegend {
                id: legend
                x: 16
                y: 12
                width: parent.width - 32
                frieze: card.frieze
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.separator
        }

        ScrollView {
            id: scroller
            width: parent.width
            height: parent.height - legend.implicitHeight - 24 - 1
            contentWidth: availableWidth
            contentHeight: canvas.height
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            YearCanvas {
                id: canvas
                width: scroller.availableWidth
                frieze: card.frieze
            }
        }
    }

    // The card's border, over its content.
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.width: 1
        border.color: Theme.separator
    }
}
