import QtQuick
import QtQuick.Controls
import QtTest
import Sorrelby

// Five rows in a keyboard walk with clicks on each: Tab reaches the walk, a click
// chooses and focuses, the arrows walk with the chosen row kept in view, Return opens, a closed sheet gives the
// focus back. A card that cannot be dragged explains why past 6 points only.
Item {
    id: host
    width: 400
    height: 300

    property var chosenId: null
    property var opened: []

    TextField { id: elsewhere; y: 260; width: 100 }

    KeyboardWalk {
        id: walk
        width: 400
        height: 120
        order: ["r0", "r1", "r2", "r3", "r4"]
        chosen: host.chosenId
        choose: id => host.chosenId = id
        open: id => host.opened = host.opened.concat([id])

        ListView {
            id: list
            anchors.fill: parent
            clip: true
            model: walk.order
            delegate: Rectangle {
                required property string modelData
                readonly property string walkId: modelData
                width: ListView.view.width
                height: 50
                color: "transparent"
                ItemClicks {
                    choose: () => host.chosenId = modelData
                    open: () => host.opened = host.opened.concat([modelData])
                }
            }
        }
    }

    Rectangle {
        id: card
        x: 100; y: 160
        width: 120; height: 80
        property int clicks: 0
        ItemClicks { choose: () => card.clicks++ }
        WeekDrag { id: cardDrag; trackerId: Items.trackerIds()[0] }
    }

    TestCase {
        name: "Interactions"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function init() {
            failOnWarning(/.*/)
            host.chosenId = null
            host.opened = []
            list.contentY = 0
            AppModel.agendaMode = UiState.Week
            AppModel.closeToast()
        }

        function cleanupTestCase() {
            AppModel.agendaMode = UiState.Week
            AppModel.closeToast()
        }

        function test_tabReachesTheWalkAndTheArrowsStartAtTheFirstRow() {
            elsewhere.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(walk.hasKeyboard, "the walk is a stop of the tab chain")
            keyClick(Qt.Key_Down)
            compare(host.chosenId, "r0")
        }

        function test_clickChoosesAndFocuses() {
            elsewhere.forceActiveFocus()
            mouseClick(walk, 50, 75)
            compare(host.chosenId, "r1")
            tryCompare(walk, "hasKeyboard", true, patience)
        }

        function test_arrowsWalkAndKeepTheChosenRowInView() {
            // The rows past the view's bottom are made in the background; the walk
            // scrolls to rows that exist.
            tryVerify(() => list.itemAtIndex(4) !== null, patience)
            mouseClick(walk, 50, 25)
            compare(host.chosenId, "r0")
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Down)
            compare(host.chosenId, "r4")
            // The least scrolling: the last row's bottom at the view's bottom.
            tryCompare(list, "contentY", 250 - 120, patience)
            keyClick(Qt.Key_Down)
            compare(host.chosenId, "r4")
            keyClick(Qt.Key_Up)
            compare(host.chosenId, "r3")
        }

        function test_returnOpensAndAClosedSheetGivesTheFocusBack() {
            mouseClick(walk, 50, 25)
            keyClick(Qt.Key_Return)
            compare(host.opened, ["r0"])
            AppModel.isAdding = true
            elsewhere.forceActiveFocus()
            verify(!walk.hasKeyboard)
            AppModel.isAdding = false
            verify(walk.hasKeyboard)
            keyClick(Qt.Key_Down)
            compare(host.chosenId, "r1")
        }

        function test_aShortMoveStaysAClickALongOneExplains() {
            AppModel.agendaMode = UiState.Month
            verify(!cardDrag.draggable)
            const before = card.clicks
            mousePress(card, 20, 20)
            mouseMove(card, 23, 20)
            mouseRelease(card, 23, 20)
            compare(card.clicks, before + 1)
            verify(!AppModel.hasToast)
            mousePress(card, 20, 20)
            mouseMove(card, 24, 20)
            mouseMove(card, 28, 20)
            mouseMove(card, 32, 20)
            mouseRelease(card, 32, 20)
            compare(card.clicks, before + 1)
            tryCompare(AppModel, "hasToast", true, patience)
        }
    }
}
