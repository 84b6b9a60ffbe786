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
        property: "shown"
        value: card.visible
        when: card.frieze !== null
    }
    // Shown again, the rows stand at their top, as when the frieze is made.
    onVisibleChanged: if (visible) canvas.positionViewAtBeginning()

    Binding {
        target: card.frieze
        property: "start"
        value: card.start
        when: card.frieze !== null
    }

    // The width the rows get: the list's less its scroll bar, which lies over it.
    readonly property real rowsWidth: canvas.width - canvas.ScrollBar.vertical.width
    // The column of next lines at the right: 130 px, grown to its widest text (its
    // padding included), so that a long French "En retard depuis le 19 févr." reads
    // whole. The months give it the room, down to the track's least width (100 px).
    readonly property real nextWidth: {
        const texts = card.frieze ? card.frieze.nextTexts : []
        // Nothing is measured before the font is known; a new text size measures again.
        if (nextMetrics.height <= 0)
            return 130
        let widest = 0
        for (let i = 0; i < texts.length; ++i)
            widest = Math.max(widest, nextMetrics.advanceWidth(texts[i]))
        return Math.round(Math.max(130, Math.min(Math.ceil(widest) + 14, rowsWidth - 230 - 100)))
    }
    FontMetrics {
        id: nextMetrics
        font: Theme.font("caption", Font.Medium)
    }

    Binding {
        target: card.frieze
        property: "cardWidth"
        // The months take what the thing column and the next lines leave.
        value: card.rowsWidth - (card.nextWidth - 130)
        when: card.frieze !== null
    }

    implicitWidth: 1000
    implicitHeight: 640
    color: Theme.paper
    radius: Theme.radiusPanel
    clip: true

    Column {
        anchors.fill: parent

        Item {
            width: parent.width
            height: legend.implicitHeight + 2 * Theme.spacingLarge

            YearLegend {
                id: legend
                x: Theme.spacingGroup
                y: Theme.spacingLarge
                width: parent.width - 2 * Theme.spacingGroup
                frieze: card.frieze
            }
        }

        Rectangle {
            width: parent.width
            height: Theme.strokeHairline
            color: Theme.separator
        }

        YearCanvas {
            id: canvas
            width: parent.width
            height: parent.height - legend.implicitHeight - 24 - 1
            frieze: card.frieze
            nextWidth: card.nextWidth
        }
    }

    // The card's border, over its content.
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.width: Theme.strokeHairline
        border.color: Theme.separator
    }
}
