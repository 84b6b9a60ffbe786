import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The month mode of the agenda: a card with the weekday header and one row per week of
// the grid, the rows sharing the card's height (scrolling below their least height), the
// event-move question over it. What it shows comes from the month grid's state, which
// follows the model: the grid's days (monthGridDays), the focus day's month, today,
// and each week's bands from the grid's first day.
Item {
    id: monthGrid
    objectName: "monthGrid"

    readonly property alias gridModel: monthModel
    // The width the weeks and the header's columns share: the card's, less the scroll
    // bar's while the weeks scroll, so that the bar stands beside Sunday, not over it.
    readonly property real columnsWidth: Math.max(0, card.width - 2 - (weeksBar.visible ? weeksBar.width : 0))

    MonthGridModel {
        id: monthModel
        shown: monthGrid.visible
    }

    // Shown again, the weeks stand at their top, as when the grid is made.
    onVisibleChanged: if (visible) weeksView.contentY = 0

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: Theme.spacingLarge
        radius: Theme.radiusPanel
        color: Theme.paper
        border.width: Theme.strokeHairline
        border.color: Theme.separator
        clip: true

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 1
            spacing: 0

            Row {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingNormal
                Layout.bottomMargin: Theme.spacingNormal
                Repeater {
                    model: monthModel.header
                    delegate: StyledText {
                        required property string modelData
                        width: monthGrid.columnsWidth / Math.max(monthModel.header.length, 1)
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        textStyle: "caption2"
                        weight: Font.DemiBold
                        color: Theme.secondaryLabel
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: Theme.strokeHairline
                color: Theme.separator
            }

            // The weeks share the height; below their least height they scroll.
            Flickable {
                id: weeksView
                objectName: "monthWeeks"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: weeksColumn.height
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    id: weeksBar
                    objectName: "monthWeeksBar"
                    readonly property bool scrolls: weeksView.contentHeight > weeksView.height + 1
                    visible: scrolls
                    policy: scrolls ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                }

                ColumnLayout {
                    id: weeksColumn
                    width: monthGrid.columnsWidth
                    height: Math.max(weeksView.height, weekRepeater.count * 53)
                    spacing: 0

                    // A change of the grid makes again the cells of the weeks it
                    // touched alone.
                    Repeater {
                        id: weekRepeater
                        model: monthModel.weekRows
                        delegate: ColumnLayout {
                            id: weekItem
                            required property var week
                            required property int index
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.minimumHeight: 53
                            spacing: 0
                            WeekRow {
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Layout.minimumHeight: 52
                                week: weekItem.week
                                weekIndex: weekItem.index
                                gridModel: monthModel
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: Theme.strokeHairline
                                color: Theme.separator
                            }
                        }
                    }
                }
            }
        }
    }

    EventMoveConfirmation {}
}
