import QtQuick
import QtQuick.Layouts
import Sorrelby

// The agenda screen: the header, the bar that asks for calendar access while it was
// never asked, and the body of the mode (the week grid for a day or a week, the month
// grid, the year frieze) with the pile panel beside it when the width leaves the agenda
// its least width beside the panel, else below it. The Delete keys act on the
// agenda's selection while the screen shows.
//
// Each body is made the first time its mode shows and is then kept, hidden while
// another mode shows: a switch back shows it at once, its model brought up to date with
// what changed meanwhile. A body that hides gives up the keyboard, as a new one has not
// got it.
Item {
    id: agendaView
    objectName: "agendaView"

    readonly property bool isCompact: Shell !== null && Shell.isCompact
    readonly property int mode: AppModel.agendaMode
    readonly property bool pileBeside: !isCompact && screenModel.pileBeside(width)
    readonly property alias screenState: screenModel
    readonly property Item body: mode === UiState.Month ? monthLoader.item
                                 : mode === UiState.Year ? yearLoader.item : weekLoader.item

    AgendaScreenModel { id: screenModel }

    DeleteKeys { objectName: "deleteKeys" }

    // The confirmations of drops on the agenda, over the model's pending values.
    PlaceConfirmation {}
    MoveConfirmation {}
    CompletionConfirmation {}
    ReplanConfirmation {}

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        AgendaHeader {
            Layout.fillWidth: true
            screenState: screenModel
            isCompact: agendaView.isCompact
        }

        AccessBar {
            Layout.fillWidth: true
            visible: screenModel.needsAccess
        }
        // The example week, or calendars allowed but none found.
        Rectangle {
            objectName: "agendaNote"
            Layout.fillWidth: true
            visible: screenModel.agendaNote !== ""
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
            Layout.fillWidth: true
            Layout.fillHeight: true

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
                edge: agendaView.pileBeside ? "leading" : "top"
                x: agendaView.pileBeside ? area.width - width : 0
                y: agendaView.pileBeside ? 0 : area.height - height
                width: agendaView.pileBeside ? screenModel.pileWidth : area.width
                height: agendaView.pileBeside ? area.height : Math.round(area.height * screenModel.pileHeightShare)
            }
        }
    }

    // A body's place: made once its mode shows, then kept; shown only for its mode. A
    // body that hides drops the focus inside it: the keyboard goes back to the window.
    component BodyLoader: Loader {
        id: bodyLoader
        property bool current: false
        property bool made: false
        anchors.fill: parent
        active: current || made
        visible: current
        onLoaded: made = true
        onCurrentChanged: if (!current && item) AgendaLayout.dropFocus(item)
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
