import QtQuick
import QtQuick.Controls
import Sorrelby

// The week grid of the day and week modes: the day headers, the floating lane, the
// whole-day lane, then the hours with the timed blocks of each day, which fill the
// height and scroll once an hour would fall below its least height. The hour labels
// stand in the margin at the leading edge, ruled by the notebook margin.
//
// Drags, drops and moves: each day of the hours and of the whole-day lane takes drops of
// things and done items (the ghost under the pointer shows where they would land);
// calendar events the user may change are moved by dragging and stretched by their
// bottom edge; a drag on empty hours draws a new event and a double click opens one;
// a click on empty hours clears the selection. `hourPressed` tells a press on an empty
// place of the hours with its day index and minute.
Item {
    id: grid
    objectName: "weekGrid"

    readonly property alias gridState: gridModel
    signal hourPressed(int dayIndex, real minute)

    readonly property real gutter: Math.round(Theme.scaled(56))
    readonly property int dayCount: Math.max(gridModel.dayCount, 1)
    readonly property real dayWidth: Math.max(0, (width - gutter) / dayCount)
    readonly property int hourCount: Math.max(gridModel.hourEnd - gridModel.hourStart, 1)
    readonly property real leastHourHeight: Math.round(Theme.scaled(40))
    readonly property real hourHeight: Math.max(leastHourHeight, hours.height / hourCount)
    readonly property real minuteHeight: hourHeight / 60

    readonly property alias drops: dropModel
    // The ghost of our drag under the pointer (a WeekDropGhost) and the index of its day;
    // null for none.
    property var ghost: null
    property int ghostDay: -1
    // An event moved, stretched or drawn: {dayIndex, from, to, color}; null for none.
    property var eventGhost: null

    function dayText(dayIndex) { return gridModel.days[dayIndex].day }
    function minuteAtY(y) { return dropModel.minuteAt(y, grid.hourHeight) }
    // The day column under a point of the hours, kept within the shown days.
    function dayIndexAtX(x) {
        return Math.max(0, Math.min(grid.dayCount - 1, Math.floor((x - grid.gutter) / Math.max(grid.dayWidth, 1))))
    }

    // `pointer`: the real minute in the hours, null in the whole-day lane.
    // Whether a shown block covers the point of the scene.
    function hasBlockAt(scenePoint) {
        for (let i = 0; i < timedBlocks.count; ++i) {
            const block = timedBlocks.itemAt(i)
            if (block && block.visible && block.contains(block.mapFromItem(null, scenePoint.x, scenePoint.y)))
                return true
        }
        return false
    }
    function showGhost(dayIndex, pointer) {
        const shown = dropModel.ghost(dayText(dayIndex), pointer)
        if (shown.kind === WeekDropModel.NoGhost) {
            grid.ghost = null
            return
        }
        grid.ghostDay = dayIndex
        grid.ghost = shown
    }
    function hideGhost(dayIndex, wholeDay) {
        if (grid.ghost && grid.ghostDay === dayIndex && grid.ghost.wholeDay === wholeDay)
            grid.ghost = null
    }
    // The drop handler of the hours (`pointer` a real minute) and of the whole-day lane
    // (null): the time is taken now, while the drag state still tells where it comes from.
    function dropAt(dayIndex, pointer, hasText, text) {
        grid.ghost = null
        const day = dayText(dayIndex)
        const minute = pointer === null ? null : dropModel.landingStartAt(pointer)
        return Interactions.acceptTrackerDrop(hasText, text, (trackerId, fromPanel, doneId) =>
            dropModel.land(trackerId, doneId || "", day, minute))
    }

    WeekDropModel { id: dropModel }

    Connections {
        target: AppModel
        function onDraggingTrackerIdChanged() {
            if (AppModel.draggingTrackerId === "")
                grid.ghost = null
        }
    }

    EventMoveConfirmation {}

    WeekGridModel {
        id: gridModel
        laneWidth: grid.dayWidth * grid.dayCount
        gridHeight: grid.height
        shown: grid.visible
    }

    // Shown again, the hours stand at their top, as when the grid is made.
    onVisibleChanged: if (visible) hours.contentY = 0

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
                        height: parent ? parent.height : 0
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
                id: wholeDayLane
                width: parent.width
                height: implicitHeight
                gridState: gridModel
                gutter: grid.gutter
                dayWidth: grid.dayWidth

                Repeater {
                    model: grid.dayCount
                    delegate: DropArea {
                        required property int index
                        x: grid.gutter + index * grid.dayWidth
                        width: grid.dayWidth
                        height: wholeDayLane.height
                        onEntered: grid.showGhost(index, null)
                        onExited: grid.hideGhost(index, true)
                        onDropped: (drop) => { drop.accepted = grid.dropAt(index, null, drop.hasText, drop.text) }
                    }
                }
                DropGhost {
                    wholeDay: true
                    ghost: grid.ghost && grid.ghost.wholeDay ? grid.ghost : null
                    x: grid.gutter + (ghost ? grid.ghostDay : 0) * grid.dayWidth + 2
                    y: 3
                    width: grid.dayWidth - 4
                    height: wholeDayLane.rowHeight - 3
                }
            }

            Rectangle {
                width: parent.width
                height: Theme.strokeHairline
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
                            height: Theme.strokeHairline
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
                            width: Theme.strokeHairline
                            height: parent.height
                            color: Theme.separator
                            opacity: 0.5
                        }
                        DropArea {
                            anchors.fill: parent
                            onEntered: (drag) => grid.showGhost(index, grid.minuteAtY(drag.y))
                            onPositionChanged: (drag) => grid.showGhost(index, grid.minuteAtY(drag.y))
                            onExited: grid.hideGhost(index, false)
                            onDropped: (drop) => {
                                drop.accepted = grid.dropAt(index, grid.minuteAtY(drop.y), drop.hasText, drop.text)
                            }
                        }
                        // Empty hours: a click clears the selection, a double click opens a
                        // new event at the pressed hour.
                        TapHandler {
                            acceptedButtons: Qt.LeftButton
                            onTapped: (eventPoint) => {
                                // A click on a block is the block's alone.
                                if (grid.hasBlockAt(eventPoint.scenePosition))
                                    return
                                const minute = grid.minuteAtY(eventPoint.position.y)
                                grid.hourPressed(index, minute)
                                if (tapCount === 2)
                                    dropModel.newEvent(grid.dayText(index), dropModel.pressedEventStart(minute),
                                                       dropModel.durationMinutes())
                                else
                                    dropModel.clearSelection()
                            }
                        }
                        // A drag on empty hours draws a new event.
                        DragHandler {
                            id: drawer
                            property real anchorMinute: 0
                            target: null
                            acceptedButtons: Qt.LeftButton
                            grabPermissions: PointerHandler.TakeOverForbidden
                            onActiveChanged: {
                                if (active) {
                                    anchorMinute = grid.minuteAtY(centroid.pressPosition.y)
                                    return
                                }
                                const drawn = grid.eventGhost
                                grid.eventGhost = null
                                if (drawn)
                                    dropModel.newEvent(grid.dayText(index), drawn.from, drawn.to - drawn.from)
                            }
                            onCentroidChanged: {
                                if (!active)
                                    return
                                const slot = dropModel.drawnEventSlot(anchorMinute, grid.minuteAtY(centroid.position.y))
                                grid.eventGhost = { dayIndex: index, from: slot.from, to: slot.to, color: Theme.petrol }
                            }
                        }
                    }
                }

                NotebookMargin {
                    x: grid.gutter - width - 2
                    height: hoursArea.height
                }

                // Timed blocks.
                Repeater {
                    id: timedBlocks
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

                        readonly property bool isEventBlock: block.kind === WeekGridModel.Event
                        readonly property bool movable: isEventBlock && dropModel.canDragEvent(block.eventId || "")

                        // The grab a drag of this block keeps: where it was pressed.
                        PointHandler {
                            target: null
                            onActiveChanged: {
                                if (active)
                                    dropModel.pressBlock(shownStart + point.position.y / grid.minuteHeight, start)
                            }
                        }
                        HoverHandler {
                            enabled: movable
                            cursorShape: Qt.OpenHandCursor
                        }
                        // A calendar event moved inside the grid; one that cannot be says why.
                        DragHandler {
                            id: mover
                            enabled: isEventBlock
                            target: null
                            dragThreshold: 6
                            grabPermissions: PointerHandler.TakeOverForbidden
                            onActiveChanged: {
                                if (active)
                                    return
                                const moved = grid.eventGhost
                                grid.eventGhost = null
                                if (!movable)
                                    dropModel.explainEventNotMovable(block.eventId || "")
                                else if (moved)
                                    dropModel.moveEvent(block.eventId, grid.dayText(moved.dayIndex), moved.from, moved.to)
                            }
                            onTranslationChanged: {
                                if (!active || !movable)
                                    return
                                const slot = dropModel.movedEventSlot(start, end - start, translation.y / grid.minuteHeight)
                                const point = hoursArea.mapFromItem(null, centroid.scenePosition.x, centroid.scenePosition.y)
                                grid.eventGhost = { dayIndex: grid.dayIndexAtX(point.x), from: slot.from, to: slot.to,
                                                    color: tint }
                            }
                        }
                        // The bottom edge stretches the event.
                        Item {
                            objectName: "resizeHandle"
                            visible: movable
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: Math.min(6, parent.height / 3)
                            HoverHandler { cursorShape: Qt.SizeVerCursor }
                            DragHandler {
                                target: null
                                dragThreshold: 2
                                grabPermissions: PointerHandler.TakeOverForbidden
                                onActiveChanged: {
                                    if (active)
                                        return
                                    const stretched = grid.eventGhost
                                    grid.eventGhost = null
                                    if (stretched)
                                        dropModel.moveEvent(block.eventId, grid.dayText(dayIndex), start, stretched.to)
                                }
                                onTranslationChanged: {
                                    if (active)
                                        grid.eventGhost = { dayIndex: dayIndex, from: start, color: tint,
                                                            to: dropModel.resizedEventEnd(start, end + translation.y / grid.minuteHeight) }
                                }
                            }
                        }
                    }
                }

                // Where a drag of ours would land in the hours.
                DropGhost {
                    ghost: grid.ghost && !grid.ghost.wholeDay ? grid.ghost : null
                    x: grid.gutter + (ghost ? grid.ghostDay : 0) * grid.dayWidth + 2
                    y: ghost ? (Math.max(ghost.start, gridModel.hourStart * 60) - gridModel.hourStart * 60) * grid.minuteHeight + 1 : 0
                    width: grid.dayWidth - 6
                    height: ghost ? Math.max((ghost.end - Math.max(ghost.start, gridModel.hourStart * 60)) * grid.minuteHeight - 2, 4) : 0
                }
                // An event moved, stretched or drawn.
                Rectangle {
                    objectName: "eventGhost"
                    readonly property var shown: grid.eventGhost
                    visible: shown !== null
                    x: grid.gutter + (shown ? shown.dayIndex : 0) * grid.dayWidth + 2
                    y: shown ? (shown.from - gridModel.hourStart * 60) * grid.minuteHeight + 1 : 0
                    width: grid.dayWidth - 6
                    height: shown ? Math.max((shown.to - shown.from) * grid.minuteHeight - 2, 4) : 0
                    radius: Theme.radiusRegular
                    color: shown ? Qt.rgba(shown.color.r, shown.color.g, shown.color.b, 0.3) : "transparent"
                    border.width: 1.5
                    border.color: shown ? shown.color : "transparent"
                    StyledText {
                        anchors.fill: parent
                        anchors.margins: Theme.spacingTight
                        text: parent.shown ? dropModel.timeRange(parent.shown.from, parent.shown.to) : ""
                        textStyle: "caption"
                        weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
