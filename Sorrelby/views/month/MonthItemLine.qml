import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// One line of a day cell, by kind:
// - slot: a dot (the booked event's calendar colour, else the category's), the time, the
//   category symbol and the thing's title, on the category's planned cloud;
// - done: a check mark, the time when there is one and the title, faint in the
//   category's colour, read as its done phrase;
// - allDay: the title (masked as the model gives it) on agendaGrey;
// - timed: a dot of the event's colour, the time and the title; it may be dragged to
//   another day when the event can move.
// Each line is an agenda item (radius 4): a click chooses it, a double click opens it.
Item {
    id: line

    // A MonthItemRow.
    property var item: ({})
    property string day: ""
    property var gridModel: null
    readonly property int kind: item.kind === undefined ? -1 : item.kind
    readonly property color tint: Theme.categoryColor(item.colorKey || "")
    readonly property color dot: item.dotColor ? item.dotColor
                                 : kind === MonthGridModel.Timed ? Theme.secondaryLabel : tint
    readonly property var slotInsets: Clouds.insets(17, 3, 3)
    readonly property var done: AgendaLayout.doneDrawing()
    // The room a line keeps from its background's edge: a slot's the cloud's (given),
    // a done line 3, a whole-day line 5, a timed line none.
    function inset(slotInset) {
        switch (kind) {
        case MonthGridModel.Slot: return slotInset
        case MonthGridModel.Done: return 3
        case MonthGridModel.AllDay: return 5
        default: return 0
        }
    }
    readonly property bool draggable: kind === MonthGridModel.Timed && (item.dragEventId || "") !== ""
    // A narrow cell gives its line to the title: the time and the symbol show only when
    // the title keeps room for a few words besides them.
    readonly property bool roomy: width >= Math.round(Theme.scaled(140))

    implicitHeight: row.implicitHeight + 2
    height: implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: kind === MonthGridModel.Done ? (item.doneLabel || "")
                     : [item.timeText || "", item.title || ""].filter(part => part !== "").join(" ")

    PlannedCloud {
        visible: line.kind === MonthGridModel.Slot
        anchors.fill: parent
        color: line.tint
        covers: false
    }
    Rectangle {
        visible: line.kind === MonthGridModel.Done || line.kind === MonthGridModel.AllDay
        anchors.fill: parent
        radius: Theme.radiusSmall
        color: line.kind === MonthGridModel.Done ? Qt.rgba(line.tint.r, line.tint.g, line.tint.b, line.done.fillOpacity)
                                    : Theme.agendaGrey
    }

    RowLayout {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: line.inset(line.slotInsets.leading)
        width: parent.width - x - line.inset(line.slotInsets.trailing)
        spacing: Theme.spacingTight

        Rectangle {
            visible: line.kind === MonthGridModel.Slot || line.kind === MonthGridModel.Timed
            implicitWidth: 6
            implicitHeight: 6
            radius: 3
            color: line.dot
        }
        Symbol {
            visible: line.kind === MonthGridModel.Done
            name: "checkmark"
            textStyle: "caption2"
            color: line.tint
        }
        StyledText {
            visible: line.roomy && (line.item.timeText || "") !== ""
            text: line.item.timeText || ""
            textStyle: "caption2"
            color: Theme.secondaryLabel
        }
        Symbol {
            visible: line.roomy && line.kind === MonthGridModel.Slot && (line.item.symbol || "") !== ""
            name: line.item.symbol || "sparkles"
            textStyle: "caption2"
            color: line.tint
            accessibleName: line.item.symbolName || ""
        }
        StyledText {
            Layout.fillWidth: true
            text: line.item.title || ""
            textStyle: "caption2"
            weight: line.kind === MonthGridModel.Slot || line.kind === MonthGridModel.Done ? Font.Medium : Font.Normal
            color: line.kind === MonthGridModel.AllDay ? Theme.onColor : Theme.label
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    AgendaItem {
        selection: line.item.selectionKind ? { kind: line.item.selectionKind, id: line.item.selectionId } : null
        title: line.kind === MonthGridModel.Slot || line.kind === MonthGridModel.Done ? (line.item.title || null) : null
        eventId: line.item.eventId || ""
        cornerRadius: 4
    }
    ItemClicks {
        choose: () => { line.gridModel.choose(line.item.id) }
        open: () => { line.gridModel.open(line.item.id) }
    }

    // A timed event's drag: plain text "event:" + its id, no preview.
    DragHandler {
        id: dragger
        enabled: line.draggable
        target: null
    }
    Drag.active: dragger.active
    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.MoveAction
    Drag.mimeData: line.draggable ? { "text/plain": "event:" + line.item.dragEventId } : ({})
}
