import QtQuick
import QtQuick.Controls
import Sorrelby

// One day of the month grid: its number in a circle (a button that opens the day), room
// for the week's bands, as many item lines as fit, and the more line that counts the
// rest. A click on the empty cell clears the choice, a double click or the menu's "new
// event" starts an event on the day; a dragged text over it shows the drop ring, and a
// dropped event's drag moves the event to the day.
Item {
    id: dayCell
    objectName: "dayCell-" + (cell.day || "")

    // A day of the grid (a MonthDayRow).
    property var cell: ({})
    // Height kept under the header for the week's bands.
    property real reserved: 0
    property var gridModel: null
    readonly property bool isDropTarget: dropArea.containsDrag
    readonly property var items: cell.items || []
    // The more line is reckoned at its own height, smaller than an item line's.
    readonly property var fit: gridModel ? gridModel.cellFit(height, reserved, items.length, moreLine.implicitHeight)
                                         : ({ shown: 0, more: -1 })

    clip: true

    Rectangle {
        anchors.fill: parent
        color: dayCell.cell.isToday ? Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.05)
               : dayCell.cell.isWeekend ? Qt.rgba(Theme.cream.r, Theme.cream.g, Theme.cream.b, 0.4)
               : "transparent"
    }
    Rectangle {
        anchors.right: parent.right
        width: Theme.strokeHairline
        height: parent.height
        color: Qt.rgba(Theme.secondaryLabel.r, Theme.secondaryLabel.g, Theme.secondaryLabel.b, 0.12)
    }

    // Clicks on the cell itself; the items and the number take theirs first.
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: dayCell.gridModel.clickCell(dayCell.cell.day, tapCount)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => menu.popup(dayCell, eventPoint.position.x, eventPoint.position.y)
    }
    MenuOnDemand {
        id: menu
        sourceComponent: Menu {
            MenuItem {
                objectName: "newEventItem"
                text: Texts.plain("menu.newEvent")
                onTriggered: dayCell.gridModel.newEvent(dayCell.cell.day)
            }
        }
    }

    Column {
        x: Theme.spacingTight
        y: Theme.spacingTight
        width: parent.width - 2 * Theme.spacingTight
        spacing: 3

        Item {
            width: parent.width
            height: 26
            Rectangle {
                id: number
                objectName: "dayNumber"
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                radius: height / 2
                color: dayCell.cell.isToday ? Theme.petrol : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: dayCell.cell.name || ""
                Accessible.onPressAction: dayCell.gridModel.openDay(dayCell.cell.day)
                Text {
                    anchors.centerIn: parent
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: dayCell.cell.number !== undefined ? String(dayCell.cell.number) : ""
                    font: Theme.font("callout", dayCell.cell.isToday ? Font.Bold : Font.Medium)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.round(font.pixelSize * 0.7)
                    color: dayCell.cell.isToday ? Theme.onColor
                           : dayCell.cell.inMonth ? Theme.label : Theme.secondaryLabel
                    textFormat: Text.PlainText
                }
                TapHandler { onTapped: dayCell.gridModel.openDay(dayCell.cell.day) }
            }
        }

        Item {
            width: parent.width
            height: dayCell.reserved
        }

        Repeater {
            model: dayCell.items.slice(0, Math.max(dayCell.fit.shown, 0))
            delegate: MonthItemLine {
                required property var modelData
                width: parent ? parent.width : 0
                item: modelData
                day: dayCell.cell.day || ""
                gridModel: dayCell.gridModel
            }
        }

        StyledText {
            id: moreLine
            objectName: "moreLine"
            visible: dayCell.fit.more > 0
            width: Math.min(implicitWidth, parent.width)
            text: Texts.message("agenda.more", [String(dayCell.fit.more)])
            textStyle: "caption2"
            weight: Font.DemiBold
            color: moreHover.hovered ? Theme.petrol : Theme.secondaryLabel
            elide: Text.ElideRight
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: dayCell.gridModel.openDay(dayCell.cell.day)
            HoverHandler { id: moreHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: dayCell.gridModel.openDay(dayCell.cell.day) }
        }
    }

    DropArea {
        id: dropArea
        anchors.fill: parent
        onEntered: drag => drag.accept(Qt.MoveAction)
        onDropped: drop => {
            if (!drop.hasText) {
                drop.accepted = false
                return
            }
            drop.accept(Qt.MoveAction)
            const text = drop.text
            const day = dayCell.cell.day
            // On the main loop, after the drop returned.
            Qt.callLater(() => dayCell.gridModel.drop(text, day))
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: dayCell.isDropTarget
        color: "transparent"
        radius: Theme.radiusSmall
        border.width: Theme.strokeBold
        border.color: Theme.petrol
    }
}
