import QtQuick
import Sorrelby

// The agenda screen: the header, the bar that asks for calendar access while it was
// never asked, and the body of the mode (the week grid for a day or a week, the month
// grid, the year frieze) with the pile panel beside it when the width leaves the agenda
// its least width beside the panel, else below it. The Delete keys act on the
// agenda's selection while the screen shows.
//
// Each body is made the first time its mode shows and is then kept, hidden while
// another mode shows: a switch back shows it at once, its model brought up to date with
// what changed meanwhile. Once the window has shown the book (Main.qml's bodiesAhead),
// the month's body is made ahead, hidden and a slice at a time while the program is
// idle, so that the first switch to it costs what a later one does; a switch before
// that makes it at once. (The year's would cost twice the month's memory from the
// start on a long book: it is made when first shown.) A body that hides gives up the
// keyboard, as a new one has not got it.
Item {
    id: agendaView
    objectName: "agendaView"

    readonly property bool isCompact: Shell !== null && Shell.isCompact
    readonly property int mode: AppModel.agendaMode
    readonly property bool pileBeside: !isCompact && screenModel.pileBeside(width)
    readonly property alias screenState: screenModel
    readonly property Item body: mode === UiState.Month ? monthLoader.item
                                 : mode === UiState.Year ? yearLoader.item : weekLoader.item
    // The window has shown the book: the other modes' bodies may be made ahead.
    readonly property bool bodiesAhead: Window.window !== null && Window.window.bodiesAhead === true

    AgendaScreenModel { id: screenModel }

    DeleteKeys { objectName: "deleteKeys" }

    // The confirmations of drops on the agenda, over the model's pending values.
    PlaceConfirmation {}
    MoveConfirmation {}
    CompletionConfirmation {}
    ReplanConfirmation {}

    // The header, the connect bar and the note stacked at the top, each on whole
    // pixels, and the area below them, placed by bindings rather than by a layout's
    // polish: the area takes its new height in the same turn as the note shows or
    // hides with the mode, so that the body shown never lays itself out first at the
    // other mode's height.
    readonly property bool hasNote: screenModel.agendaNote !== ""
    readonly property real headerBottom: Math.round(header.implicitHeight)
    readonly property real barBottom: Math.round(header.implicitHeight
                                                 + (screenModel.needsAccess ? accessBar.implicitHeight : 0))
    readonly property real noteBottom: Math.round(header.implicitHeight
                                                  + (screenModel.needsAccess ? accessBar.implicitHeight : 0)
                                                  + (hasNote ? note.implicitHeight : 0))

    Item {
        anchors.fill: parent

        AgendaHeader {
            id: header
            width: parent.width
            height: agendaView.headerBottom
            screenState: screenModel
            isCompact: agendaView.isCompact
        }

        AccessBar {
            id: accessBar
            y: agendaView.headerBottom
            width: parent.width
            height: agendaView.barBottom - agendaView.headerBottom
            visible: screenModel.needsAccess
        }
        // The example week, or calendars allowed but none found.
        Rectangle {
            id: note
            objectName: "agendaNote"
            y: agendaView.barBottom
            width: parent.width
            height: agendaView.noteBottom - agendaView.barBottom
            visible: agendaView.hasNote
            implicitHeight: noteText.implicitHeight + 12
            color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.05)
            StyledText {
                id: noteText
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: Theme.spacingWide
                anchors.rightMargin: Theme.spacingWide
                text: screenModel.agendaNote
                textStyle: "footnote"
                color: Theme.secondaryLabel
                wrapMode: Text.WordWrap
            }
        }

        Item {
            id: area
            y: agendaView.noteBottom
            width: parent.width
            height: Math.max(0, parent.height - agendaView.noteBottom)

            Item {
                id: bodyArea
                objectName: "agendaBody"
                x: 0
                y: 0
                width: agendaView.pileBeside ? area.width - pile.width : area.width
                height: agendaView.pileBeside ? area.height : area.height - pile.height

                BodyLoader {
                    id: weekLoader
                    current: agendaView.mode !== UiState.Month && agendaView.mode !== UiState.Year
                    sourceComponent: weekBody
                }
                BodyLoader {
                    id: monthLoader
                    current: agendaView.mode === UiState.Month
                    ahead: agendaView.bodiesAhead
                    sourceComponent: monthBody
                }
                BodyLoader {
                    id: yearLoader
                    current: agendaView.mode === UiState.Year
                    sourceComponent: yearBody
                }
            }

            PilePanel {
                id: pile
                edge: agendaView.pileBeside ? PilePanel.Leading : PilePanel.Top
                x: agendaView.pileBeside ? area.width - width : 0
                y: agendaView.pileBeside ? 0 : area.height - height
                width: agendaView.pileBeside ? screenModel.pileWidth : area.width
                height: agendaView.pileBeside ? area.height : Math.round(area.height * screenModel.pileHeightShare)
            }
        }
    }

    // A body's place: made once its mode shows (or ahead, asynchronously, at the size it
    // would show at), then kept; shown only for its mode. A body that hides drops the
    // focus inside it: the keyboard goes back to the window. Hidden, it keeps the size
    // it was last shown at, and shown again it keeps it for the rest of that turn: the area is shorter while the week's note shows, and the
    // note follows the mode in the same turn, before or after the body; a body that
    // took each height on the way would lay itself out again twice for nothing.
    component BodyLoader: Loader {
        id: bodyLoader
        property bool current: false
        // Made ahead, while idle, before its mode shows.
        property bool ahead: false
        property bool made: false
        property bool settled: false
        Binding on width {
            when: !bodyLoader.made || (bodyLoader.current && bodyLoader.settled)
            value: bodyLoader.parent ? bodyLoader.parent.width : 0
            restoreMode: Binding.RestoreNone
        }
        Binding on height {
            when: !bodyLoader.made || (bodyLoader.current && bodyLoader.settled)
            value: bodyLoader.parent ? bodyLoader.parent.height : 0
            restoreMode: Binding.RestoreNone
        }
        // Made once asked for, then kept (set here, not bound: the body is made while
        // the binding would still be writing it).
        active: false
        // Made ahead a slice at a time; shown before it is made, at once.
        asynchronous: !current
        visible: current
        Component.onCompleted: if (current || ahead) active = true
        onAheadChanged: if (ahead) active = true
        onLoaded: {
            made = true
            settle()
        }
        onCurrentChanged: {
            if (current) {
                active = true
                Qt.callLater(bodyLoader.settle)
                return
            }
            settled = false
            if (item)
                AgendaLayout.dropFocus(item)
        }
        function settle() { settled = current }
    }

    Component {
        id: weekBody
        WeekGrid {}
    }
    Component {
        id: monthBody
        MonthGrid {}
    }
    Component {
        id: yearBody
        YearFrieze {
            start: screenModel.yearStart
        }
    }
}
