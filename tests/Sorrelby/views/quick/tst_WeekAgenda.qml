import QtQuick
import QtTest
import Sorrelby

// A block of the week grid: a click chooses it through the grid's state (one choice per
// click), a right click opens the thing's rows over the agenda item's entries, which
// close when the week hides.
Item {
    id: host
    width: 400
    height: 300

    QtObject {
        id: fakeGrid
        property var chosen: []
        property var opened: []
        function choose(key) { chosen = chosen.concat([key]) }
        function open(key) { opened = opened.concat([key]) }
    }

    BlockView {
        id: block
        x: 20
        y: 20
        width: 160
        height: 90
        gridState: fakeGrid
        block: ({
            key: "2025-03-05/appointment-x", id: "appointment-x", kind: WeekGridModel.Appointment,
            title: "Contrôle technique", start: 600, end: 690, colorKey: "paletteTeal",
            category: "car", planned: false, once: false, timeText: "10:00", timeRange: "10:00 – 11:30",
            accessibleName: "Contrôle technique, 10:00 – 11:30", trackerId: Items.trackerIds()[0],
            selectionKind: "booking", selectionId: Items.trackerIds()[0], eventId: ""
        })
    }

    TestCase {
        name: "WeekAgenda"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function init() {
            failOnWarning(/.*/)
            fakeGrid.chosen = []
            fakeGrid.opened = []
            AppModel.agendaMode = UiState.Week
        }

        function test_clickChooses() {
            mouseClick(block, 40, 40)
            compare(fakeGrid.chosen, ["2025-03-05/appointment-x"])
            compare(fakeGrid.opened, [])
        }

        function test_rightClickOpensTheThingsMenu() {
            mouseClick(block, 40, 40, Qt.RightButton)
            tryCompare(block.menu, "opened", true, patience)
            verify(block.menu.count > 1)
            block.menu.close()
            tryCompare(block.menu, "opened", false, patience)
        }

        // The week is kept while another mode shows: its open menu goes with it.
        function test_theMenuClosesWhenTheWeekHides() {
            mouseClick(block, 40, 40, Qt.RightButton)
            tryCompare(block.menu, "opened", true, patience)
            block.visible = false
            tryCompare(block.menu, "opened", false, patience)
            block.visible = true
        }
    }
}
