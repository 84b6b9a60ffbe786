import QtQuick
import QtQuick.Controls
import Sorrelby

// The week grid of the day and week modes: the day headers, the floating lane, the
// whole-day lane, then the hours with the timed blocks of each day, which fill the
// height and scroll once an hour would fall below its least height. The hour labels
// stand in the margin at the leading edge, ruled by the notebook margin.
//
// Drags, drops and moves plug in here: `dropLayer` is loaded over the hours' day
// columns (with `grid` and `hoursArea` set), and `hourPressed` tells a press on an
// empty place of the hours with its day index and minute.
Item {
    id: grid
    objectName: "weekGrid"

    readonly property alias gridState: gridModel
    // The layer of drag targets and ghosts over the hours, loaded with this grid.
    property Component dropLayer: null
    signal hourPressed(int dayIndex, real minute)

    readonly property real gutter: Math.round(Theme.scaled(56))
    readonly property int dayCount: Math.max(gridModel.dayCount, 1)
    readonly property real dayWidth: Math.max(0, (width - gutter) / dayCount)
    readonly property int hourCount: Math.max(gridModel.hourEnd - gridModel.hourStart, 1)
    readonly property real leastHourHeight: Math.round(Theme.scaled(40))
    readonly property real hourHeight: Math.max(leastHourHeight, hours.height / hourCount)
    readonly property real minuteHeight: hourHeight / 60

    WeekGridModel {
        id: gridModel
        laneWidth: grid.dayWidth * grid.dayCount
        gridHeight: grid.height
    }

    KeyboardWalk {
        id: walk
        anchors.fill: parent
        order: gridModel.walkOrder
        chosen: gridModel.chosenKey === "" ? null : gridModel.chosenKey
        choose: function(key) { gridModel.choose(key) }
        open: function(key) { gridModel.open(key) }
        flickable: hours

        Column {
            id: heading
            width: parent.width

            // Day headers.
            Item {
                width: parent.width
                height: Math.round(Theme.scaled(40))
                Repeater {
                    model: gridModel.days
                    delegate: Item {
                        required property var modelData
                        required property int index
                        x: grid.gutter + index * grid.dayWidth
                        width: grid.dayWidth
                        height: parent.height
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.name
                        Row {
                            anchors.centerIn: parent
                            spacing: 5
                            StyledText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.weekday
                                textStyle: "subheadline"
                                color: modelData.isToday ? Theme.petrol : Theme.secondaryLabel
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.max(number.implicitWidth + 10, height)
                                height: Math.round(Theme.scaled(24))
                                radius: height / 2
                                color: modelData.isToday ? Theme.petrol : "transparent"
                                StyledText {
                                    id: number
                                    anchors.centerIn: parent
                                    text: modelData.number
                                    textStyle: "headline"
                                    color: modelData.isToday ? Theme.onColor : Theme.label
                                }
                            }
                        }
                    }
                }
            }

            FloatingLane {
                width: parent.width
                height: implicitHeight
                gridState: gridModel
                gutter: grid.gutter
                dayWidth: grid.dayWidth
            }

            WholeDayLane {
                width: parent.width
                height: implicitHeight
                gridState: gridModel
                gutter: grid.gutter
                dayWidth: grid.dayWidth
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.separator
            }
        }

        Flickable {
            id: hours
            objectName: "hours"
            anchors.top: heading.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            contentWidth: width
            contentHeight: grid.hourHeight * grid.hourCount
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Item {
                id: hoursArea
                width: hours.width
                height: hours.contentHeight

                // Hour rules and labels.
                Repeater {
                    model: gridModel.hourLabels
                    delegate: Item {
                        required property string modelData
                        required property int index
                        y: index * grid.hourHeight
                        width: hoursArea.width
                        height: grid.hourHeight
                        Rectangle {
                            x: grid.gutter
                            width: parent.width - grid.gutter
                            height: 1
                            color: Theme.separator
                            opacity: 0.6
                        }
                        StyledText {
                            x: 4
                            y: index === 0 ? 2 : -height / 2
                            width: grid.gutter - 14
                            horizontalAlignment: Text.AlignRight
                            text: modelData
                            textStyle: "caption2"
                            color: Theme.secondaryLabel
                        }
                    }
                }

                // Day columns: weekends and today shaded, rules between days.
                Repeater {
                    model: gridModel.days
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        x: grid.gutter + index * grid.dayWidth
                        width: grid.dayWidth
                        height: hoursArea.height
                        color: modelData.isToday ? Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.05)
                               : modelData.isWeekend ? Qt.rgba(Theme.cream.r, Theme.cream.g, Theme.cream.b, 0.4)
                               : "transparent"
                        Rectangle {
                            anchors.right: parent.right
                            width: 1
                            height: parent.height
                            color: Theme.separator
                            opacity: 0.5
                        }
                        TapHandler {
                            acceptedButtons: Qt.LeftButton
                            onTapped: eventPoint => grid.hourPressed(index,
                                gridModel.hourStart * 60 + eventPoint.position.y / grid.minuteHeight)
                        }
                    }
                }

                NotebookMargin {
                    x: grid.gutter - width - 2
                    height: hoursArea.height
                }

                // Timed blocks.
                Repeater {
                    model: gridModel.blocks
                    delegate: BlockView {
                        required property int index
                        required property int dayIndex
                        required property int start
                        required property int end
                        required property int column
                        required property int columns
                        readonly property int shownStart: Math.max(start, gridModel.hourStart * 60)
                        readonly property int shownEnd: Math.min(Math.max(end, start + 15), gridModel.hourEnd * 60)
                        readonly property real columnWidth: (grid.dayWidth - 6) / Math.max(columns, 1)
                        visible: shownEnd > shownStart
                        block: gridModel.blocks.get(index)
                        gridState: gridModel
                        x: grid.gutter + dayIndex * grid.dayWidth + 2 + column * columnWidth
                        y: (shownStart - gridModel.hourStart * 60) * grid.minuteHeight + 1
                        width: columnWidth - 2
                        height: Math.max((shownEnd - shownStart) * grid.minuteHeight - 2, 4)
                    }
                }

                Loader {
                    anchors.fill: parent
                    active: grid.dropLayer !== null
                    sourceComponent: grid.dropLayer
                }
            }
        }
    }
}
