import QtQuick
import QtQuick.Controls
import Sorrelby

// One item of the whole-day lane: a calendar event on a soft fill of its colour, a
// booked thing in its category's colour, a planned thing in its cloud, a done thing
// faint with a check mark. Its ends stay square where it goes on beyond the week.
Item {
    id: wholeDayItem

    // A row of the grid's whole-day items.
    property var item: ({})
    property var gridState: null
    readonly property string walkId: item.key || ""
    readonly property bool isEvent: item.kind === WeekGridModel.Event
    readonly property bool isDone: item.kind === WeekGridModel.Done
    readonly property bool isPlanned: item.planned === true
    readonly property color tint: isEvent ? (item.eventColor ? item.eventColor : Theme.agendaGrey)
                                          : Theme.categoryColor(item.colorKey || "")
    readonly property var insets: isPlanned ? Clouds.insets(height, 5, 5) : ({ leading: 6, trailing: 6 })
    readonly property var done: AgendaLayout.doneDrawing()

    Accessible.role: Accessible.Button
    Accessible.name: item.accessibleName || ""
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: item.accessibleName || ""
    HoverHandler { id: hover }

    Rectangle {
        visible: !wholeDayItem.isPlanned
        anchors.fill: parent
        radius: 5
        color: wholeDayItem.isEvent ? Qt.rgba(wholeDayItem.tint.r, wholeDayItem.tint.g, wholeDayItem.tint.b, 0.25)
               : wholeDayItem.isDone ? Qt.rgba(wholeDayItem.tint.r, wholeDayItem.tint.g, wholeDayItem.tint.b,
                                               wholeDayItem.done.fillOpacity)
               : wholeDayItem.tint
        // Square where it goes on.
        Rectangle {
            visible: wholeDayItem.item.continuesBefore === true
            width: parent.radius
            height: parent.height
            color: parent.color
        }
        Rectangle {
            visible: wholeDayItem.item.continuesAfter === true
            anchors.right: parent.right
            width: parent.radius
            height: parent.height
            color: parent.color
        }
    }
    PlannedCloud {
        visible: wholeDayItem.isPlanned
        anchors.fill: parent
        color: wholeDayItem.tint
        covers: true
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: wholeDayItem.insets.leading
        width: parent.width - wholeDayItem.insets.leading - wholeDayItem.insets.trailing
        spacing: 3
        clip: true
        Symbol {
            visible: wholeDayItem.isDone
            anchors.verticalCenter: parent.verticalCenter
            name: "checkmark"
            textStyle: "caption2"
            color: wholeDayItem.tint
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (wholeDayItem.isDone ? Theme.scaled(14) : 0)
            text: wholeDayItem.item.title || ""
            textStyle: "caption"
            weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
            color: wholeDayItem.isEvent || wholeDayItem.isDone || wholeDayItem.isPlanned ? Theme.label : Theme.onColor
        }
    }

    AgendaItem {
        id: agendaItem
        selection: wholeDayItem.item.selectionKind
                   ? { kind: wholeDayItem.item.selectionKind, id: wholeDayItem.item.selectionId } : null
        title: wholeDayItem.item.kind === WeekGridModel.Appointment ? (wholeDayItem.item.title || null) : null
        eventId: wholeDayItem.item.eventId || ""
        cornerRadius: 5
    }
    ThingMenuItems {
        menu: wholeDayItem.item.kind === WeekGridModel.Appointment ? agendaItem.menu : null
        trackerId: wholeDayItem.item.trackerId || ""
    }
    ItemClicks {
        choose: () => { if (wholeDayItem.gridState) wholeDayItem.gridState.choose(wholeDayItem.item.key) }
        open: () => { if (wholeDayItem.gridState) wholeDayItem.gridState.open(wholeDayItem.item.key) }
    }
}
