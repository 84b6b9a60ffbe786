import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Sorrelby

// A timed block of the week grid, from a row of the grid's blocks:
// - a booked thing: a block of radius 8 in its category's colour, its text in onColor;
// - a planned moment: the planned cloud in that colour, the content kept clear of it;
// - a done thing: the colour faint, with stripes and a check mark, named by its done phrase;
// - a calendar event: a soft fill of its calendar's colour with a bar of it (agendaGrey
//   for the demonstration week), its title as the model gives it.
// The words follow the room: the title, then the time range under it; or the start
// run in before the title, dimmer; or the title alone on an hour mark.
Item {
    id: blockView

    // The block's row (WeekGridState.blocks' roles).
    property var block: ({})
    // The grid's state, which chooses and opens by key.
    property var gridState: null
    // The key the keyboard walk scrolls to.
    readonly property string walkId: block.key || ""
    readonly property bool hovered: hover.hovered
    // The block's context menu: the thing's rows, then the agenda item's entries.
    readonly property alias menu: agendaItem.menu

    readonly property bool isThing: block.kind === WeekGridModel.Appointment
    readonly property bool isDone: block.kind === WeekGridModel.Done
    readonly property bool isEvent: block.kind === WeekGridModel.Event
    readonly property bool isPlanned: block.planned === true
    readonly property color tint: isEvent
                                  ? (block.eventColor ? block.eventColor : Theme.agendaGrey)
                                  : Theme.categoryColor(block.colorKey || "")
    readonly property var done: AgendaLayout.doneDrawing()
    readonly property var insets: isPlanned ? Clouds.insets(height, 7, 7) : ({ top: 3, leading: 6, bottom: 3, trailing: 6 })
    readonly property color textColor: isThing && !isPlanned ? Theme.onColor : Theme.label
    // The time run in before the title: the text's colour drawn toward the block's.
    readonly property color dimColor: Qt.tint(textColor, Qt.rgba(tint.r, tint.g, tint.b, 0.4))
    readonly property var words: AgendaLayout.blockWords(block.title || "", content.width, content.height,
                                                         block.start || 0, block.once === true)

    Accessible.role: Accessible.Button
    Accessible.name: block.accessibleName || ""
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: block.accessibleName || ""

    HoverHandler { id: hover }

    // Booked thing.
    Rectangle {
        visible: blockView.isThing && !blockView.isPlanned
        anchors.fill: parent
        radius: Theme.radiusRegular
        color: blockView.tint
    }
    // Planned moment.
    PlannedCloud {
        visible: blockView.isPlanned
        anchors.fill: parent
        color: blockView.tint
        covers: true
    }
    // Done thing.
    Rectangle {
        visible: blockView.isDone
        anchors.fill: parent
        radius: Theme.radiusRegular
        color: Qt.rgba(blockView.tint.r, blockView.tint.g, blockView.tint.b, blockView.done.fillOpacity)
        clip: true
        Shape {
            anchors.fill: parent
            visible: blockView.isDone
            ShapePath {
                strokeColor: Qt.rgba(blockView.tint.r, blockView.tint.g, blockView.tint.b,
                                     blockView.done.stripeOpacity)
                strokeWidth: Theme.strokeBold
                fillColor: "transparent"
                PathSvg { path: blockView.isDone ? AgendaLayout.stripesPath(blockView.width, blockView.height, 8) : "" }
            }
        }
    }
    // Calendar event.
    Rectangle {
        visible: blockView.isEvent
        anchors.fill: parent
        radius: Theme.radiusRegular
        color: Qt.rgba(blockView.tint.r, blockView.tint.g, blockView.tint.b, 0.22)
        clip: true
        Rectangle {
            width: 3
            height: parent.height
            color: blockView.tint
        }
    }

    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.topMargin: blockView.insets.top
        anchors.bottomMargin: blockView.insets.bottom
        anchors.leftMargin: blockView.insets.leading + (blockView.isEvent ? 2 : 0)
        anchors.rightMargin: blockView.insets.trailing
        clip: true

        Column {
            width: parent.width
            spacing: Theme.spacingHairline

            Row {
                width: parent.width
                spacing: 3
                Symbol {
                    visible: blockView.isDone
                    name: "checkmark"
                    textStyle: "caption2"
                    color: blockView.tint
                }
                Text {
                    id: title
                    width: parent.width - (onceLabel.visible ? onceLabel.width + 3 : 0)
                           - (blockView.isDone ? Theme.scaled(14) : 0)
                    font: Theme.font("caption", Font.DemiBold)
                    color: blockView.textColor
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    maximumLineCount: Math.max(1, blockView.words.lines)
                    textFormat: blockView.words.words === AgendaLayout.TimeThenTitle ? Text.StyledText : Text.PlainText
                    text: blockView.words.words === AgendaLayout.TimeThenTitle
                          ? "<font color=\"" + blockView.dimColor + "\">"
                            + blockView.escaped(blockView.block.timeText || "") + "</font>&nbsp; "
                            + blockView.escaped(Texts.fittingWords(blockView.block.title || "", font, width))
                          : Texts.fittingWords(blockView.block.title || "", font, width)
                }
                OnceLabel {
                    id: onceLabel
                    visible: blockView.block.once === true && blockView.isThing
                    category: blockView.block.category || ""
                    onBand: !blockView.isPlanned
                }
            }
            StyledText {
                visible: blockView.words.words === AgendaLayout.TitleThenTime
                width: parent.width
                text: blockView.block.timeRange || ""
                textStyle: "caption2"
                color: blockView.textColor
                opacity: 0.75
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    // Drag sources: a thing's block (not from the pile) and a done block.
    Loader {
        anchors.fill: parent
        active: blockView.isThing && blockView.visible
        sourceComponent: WeekDrag {
            trackerId: blockView.block.trackerId || ""
            fromPanel: false
        }
    }
    Loader {
        anchors.fill: parent
        active: blockView.isDone && blockView.visible
        sourceComponent: DoneDrag {
            trackerId: blockView.block.trackerId || ""
            occurrenceId: blockView.block.occurrenceId || ""
            category: blockView.block.category || ""
        }
    }

    AgendaItem {
        id: agendaItem
        selection: blockView.block.selectionKind ? { kind: blockView.block.selectionKind, id: blockView.block.selectionId }
                                                  : null
        title: blockView.isThing ? (blockView.block.title || null) : null
        eventId: blockView.block.eventId || ""
        cornerRadius: 8
    }
    ThingMenuItems {
        menu: blockView.isThing ? agendaItem.menu : null
        trackerId: blockView.block.trackerId || ""
    }
    ItemClicks {
        choose: () => { if (blockView.gridState) blockView.gridState.choose(blockView.block.key) }
        open: () => { if (blockView.gridState) blockView.gridState.open(blockView.block.key) }
    }
}
