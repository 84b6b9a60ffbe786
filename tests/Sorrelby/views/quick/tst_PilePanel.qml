import QtQuick
import QtTest
import Sorrelby

// The pile panel over the demonstration state: a click on a row chooses it and gives the
// panel the keyboard; Down, Up, Return and Space; switching to a view that lists the
// chosen thing brings its row to the top.
Item {
    id: host
    width: 380
    height: 360

    PilePanel {
        id: panel
        anchors.fill: parent
    }
    TextInput { id: elsewhere; y: host.height - 10; width: 10; height: 10 }
    // Another screen's walk, as the week grid's.
    KeyboardWalk { id: otherWalk; x: host.width - 10; y: host.height - 10; width: 10; height: 10 }

    TestCase {
        name: "PilePanel"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function rowItem(key) {
            const index = panel.rows.indexOf(key)
            return index < 0 ? null : panel.list.itemAtIndex(index)
        }
        function keyAt(index) { return panel.rows.valueAt(index, "trackerId") }

        function init() {
            failOnWarning(/.*/)
            AppModel.selectedTrackerId = ""
            AppModel.chosenTrackerId = ""
            AppModel.panelView = UiState.ToPlace
            AppModel.agendaMode = UiState.Week
            // The to-place rows (no section), not those of the view before.
            tryVerify(() => panel.rows.count > 2 && panel.rows.valueAt(0, "section") === "", patience)
            panel.list.positionViewAtBeginning()
        }
        function cleanupTestCase() {
            AppModel.selectedTrackerId = ""
            AppModel.chosenTrackerId = ""
            AppModel.panelView = UiState.ToPlace
            AppModel.closeToast()
        }

        function test_clickChoosesAndFocuses() {
            elsewhere.forceActiveFocus()
            verify(!panel.activeFocus)
            const second = keyAt(1)
            panel.list.positionViewAtIndex(1, ListView.Beginning)
            tryVerify(() => rowItem(second) !== null, patience)
            const row = rowItem(second)
            mouseClick(row, 40, 12)
            compare(AppModel.chosenTrackerId, second)
            tryCompare(panel, "activeFocus", true, patience)
        }

        function tabOf(view) {
            const found = []
            const walk = (item) => {
                if (item.tab !== undefined && item.tab.view === view && item.visible)
                    found.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(panel)
            return found.length > 0 ? found[0] : null
        }

        function test_theCurrentTabIsMarkedAndTheKeyboardSwitches() {
            const toPlace = tabOf(UiState.ToPlace)
            const planned = tabOf(UiState.Planned)
            verify(toPlace !== null && planned !== null)
            verify(toPlace.isCurrent)
            verify(!planned.isCurrent)
            compare(toPlace.Accessible.selected, true)
            planned.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(AppModel.panelView, UiState.Planned)
            tryVerify(() => tabOf(UiState.Planned).isCurrent && !tabOf(UiState.ToPlace).isCurrent)
        }

        function test_aThingChosenFromAnotherWalkLeavesItTheKeyboard() {
            otherWalk.forceActiveFocus()
            AppModel.chosenTrackerId = keyAt(1)
            verify(otherWalk.activeFocus)
            verify(!panel.activeFocus)
            // From a text field, the pile takes the keyboard as before.
            elsewhere.forceActiveFocus()
            AppModel.chosenTrackerId = keyAt(0)
            tryCompare(panel, "activeFocus", true)
        }

        function test_keys() {
            panel.forceActiveFocus()
            // Nothing chosen: the first row is the current one.
            keyClick(Qt.Key_Down)
            compare(AppModel.chosenTrackerId, keyAt(1))
            keyClick(Qt.Key_Up)
            compare(AppModel.chosenTrackerId, keyAt(0))
            keyClick(Qt.Key_Up)
            compare(AppModel.chosenTrackerId, keyAt(0))
            keyClick(Qt.Key_Return)
            compare(AppModel.selectedTrackerId, keyAt(0))
            AppModel.selectedTrackerId = ""
            const bookmarked = Widgets.isBookmarked(keyAt(0))
            const first = keyAt(0)
            keyClick(Qt.Key_Space)
            tryVerify(() => Widgets.isBookmarked(first) !== bookmarked, patience)
            keyClick(Qt.Key_Space)
            tryVerify(() => Widgets.isBookmarked(first) === bookmarked, patience)
        }

        function test_switchingViewScrollsTheChosenRowToTheTop() {
            AppModel.panelView = UiState.Estimated
            tryVerify(() => panel.rows.count > 0 && panel.rows.valueAt(0, "section") !== "", patience)
            const last = keyAt(panel.rows.count - 1)
            AppModel.panelView = UiState.ToPlace
            AppModel.chosenTrackerId = last
            AppModel.panelView = UiState.Estimated
            // At the top of the list, unless the list ends before it can be. The row is looked
            // up on each try: the list may make its delegate again while the rows refresh and
            // the scroll runs.
            tryVerify(() => {
                const row = rowItem(last)
                return row !== null && (Math.abs(row.y - panel.list.contentY) < 40 || panel.list.atYEnd)
            }, patience)
            tryCompare(panel.elsewhere, "length", 0, patience)
        }
    }
}
