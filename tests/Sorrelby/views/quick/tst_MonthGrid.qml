import QtQuick
import QtTest
import Sorrelby

// The month grid's empty cell: a click clears the choice, its menu's "new event" opens
// the event sheet on its day at the default start; the span question offers its three
// answers. A grid too low for its weeks scrolls them with its bar beside Sunday, down
// to the whole last week.
Item {
    id: host
    width: 900
    height: 1000

    MonthGrid {
        id: grid
        width: parent.width
        height: 700
    }

    MonthGrid {
        id: lowGrid
        y: 700
        width: parent.width
        height: 300
    }

    EventMoveConfirmation { id: confirmation }

    TestCase {
        name: "MonthGrid"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function init() {
            failOnWarning(/.*/)
            AppModel.agendaMode = UiState.Month
        }

        function cleanupTestCase() {
            AppModel.agendaMode = UiState.Week
            AppModel.chosenTrackerId = ""
        }

        function test_emptyCellClicks() {
            // The Saturday of the grid's second week: far from the demonstration's things.
            const day = grid.gridModel.weeks[1].days[5].day
            const cell = findChild(grid, "dayCell-" + day)
            verify(cell !== null)
            AppModel.chosenTrackerId = Items.trackerIds()[0]
            mouseClick(cell, cell.width - 8, cell.height - 8)
            compare(AppModel.chosenTrackerId, "")
            mouseClick(cell, cell.width - 8, cell.height - 8, Qt.RightButton)
            const item = findChild(cell, "newEventItem")
            verify(item !== null)
            tryCompare(item, "visible", true, patience)
            item.triggered()
            tryCompare(AppModel, "hasOpenSheet", true, patience)
            const sheet = EventEditorStates.forOpenSheet()
            verify(sheet !== null)
            compare(sheet.startDay, day)
            compare(sheet.startTime, "09:00")
            sheet.cancel()
            tryCompare(AppModel, "hasOpenSheet", false, patience)
        }

        function test_lowGridScrollsWithItsBarBesideSunday() {
            const view = findChild(lowGrid, "monthWeeks")
            const bar = findChild(lowGrid, "monthWeeksBar")
            verify(view !== null && bar !== null)
            tryVerify(() => view.contentHeight > view.height + 1 && bar.visible, patience)
            const weeks = lowGrid.gridModel.weeks
            const lastWeek = weeks[weeks.length - 1].days
            const sunday = findChild(lowGrid, "dayCell-" + lastWeek[lastWeek.length - 1].day)
            verify(sunday !== null)
            const barLeft = bar.mapToItem(lowGrid, 0, 0).x
            const sundayRight = sunday.mapToItem(lowGrid, sunday.width, 0).x
            verify(sundayRight <= barLeft + 0.5, "Sunday ends at " + sundayRight + ", the bar starts at " + barLeft)
            view.contentY = view.contentHeight - view.height
            const bottom = sunday.mapToItem(view, 0, sunday.height).y
            verify(bottom <= view.height + 0.5, "the last week ends at " + bottom + " of " + view.height)
            view.contentY = 0
        }

        function test_spanQuestionButtons() {
            const buttons = confirmation.alert.buttons
            compare(buttons.length, 3)
            compare(buttons[0].text, Texts.plain("move.cancel"))
            compare(buttons[1].text, Texts.plain("event.spanThis"))
            compare(buttons[2].text, Texts.plain("event.spanFuture"))
            compare(confirmation.isAsking, false)
        }
    }
}
