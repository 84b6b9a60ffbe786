import QtQuick
import QtTest
import Sorrelby

// The to-do list over the demonstration state: the arrows walk the rows across the
// groups and Return opens the chosen thing; Tab reaches the rows from the control
// before them; Delete on a chosen row says how a thing is deleted and deletes nothing;
// done asks first, then completes the thing; cancelling leaves it as it was.
Item {
    id: host
    width: 640
    height: 900

    // The control before the list in the tab chain (the window's search field).
    Item {
        id: before
        width: 10
        height: 10
        activeFocusOnTab: true
    }

    TodoListView {
        id: screen
        anchors.fill: parent
        anchors.topMargin: 10
    }

    TestCase {
        name: "TodoList"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function rowItem(id) {
            const index = screen.rows.indexOf(id)
            if (index < 0)
                return null
            screen.list.positionViewAtIndex(index, ListView.Contain)
            return screen.list.itemAtIndex(index)
        }
        // The visible button of that text (a card's actions lay out a row and a column).
        function findText(item, text) {
            if (!item.visible)
                return null
            if (item.text === text && item.clicked !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findText(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }
        function groupOf(id) { return screen.rows.value(id, "groupId") }
        // The first row whose thing can be marked done.
        function doneableRow() {
            for (let i = 0; i < screen.rows.count; ++i) {
                const id = screen.rows.valueAt(i, "trackerId")
                if (Pile.cardActions(id, false).some(button => button.kind === Pile.ConfirmDone))
                    return id
            }
            return ""
        }
        function pressDone(id) {
            AppModel.chosenTrackerId = id
            tryVerify(() => rowItem(id) !== null && screen.rows.value(id, "chosen"), patience)
            // The button's own press: a synthetic click may land while the list still scrolls.
            let done = null
            tryVerify(() => (done = findText(rowItem(id), Texts.plain("action.done"))) !== null, patience)
            done.clicked()
            const alert = findDialog(rowItem(id))
            tryCompare(alert, "opened", true, patience)
            return alert
        }
        function test_rightClickOpensTheThingMenu() {
            const id = screen.rows.valueAt(0, "trackerId")
            let row = null
            tryVerify(() => (row = rowItem(id)) !== null, patience)
            const holder = findChild(row, "thingMenu")
            verify(holder !== null)
            compare(holder.menu, null)
            mouseClick(row, row.width / 2, 12, Qt.RightButton)
            tryVerify(() => holder.menu !== null && holder.menu.opened, patience)
            verify(holder.menu.count > 1)
            holder.menu.close()
            tryCompare(holder.menu, "opened", false, patience)
        }
        function findDialog(item) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.alert !== undefined && child.confirmed !== undefined)
                    return child.alert
                const found = findDialog(child)
                if (found)
                    return found
            }
            return null
        }

        function init() {
            failOnWarning(/.*/)
            AppModel.selectedTrackerId = ""
            AppModel.chosenTrackerId = ""
            AppModel.search = ""
            tryVerify(() => screen.rows.count > 2 && screen.rows.content === TodoListModel.List, patience)
        }
        function cleanupTestCase() {
            AppModel.selectedTrackerId = ""
            AppModel.chosenTrackerId = ""
            AppModel.closeToast()
        }

        function test_arrowsWalkAcrossGroupsAndReturnOpens() {
            const order = screen.rows.walkOrder
            // The last row of the first group, then the first of the next.
            let last = 0
            while (last + 1 < order.length && groupOf(order[last + 1]) === groupOf(order[0]))
                ++last
            verify(last + 1 < order.length, "more than one group")
            AppModel.chosenTrackerId = order[last]
            tryVerify(() => screen.walk.activeFocus, patience)
            keyClick(Qt.Key_Down)
            compare(AppModel.chosenTrackerId, order[last + 1])
            verify(groupOf(order[last + 1]) !== groupOf(order[last]))
            keyClick(Qt.Key_Up)
            compare(AppModel.chosenTrackerId, order[last])
            keyClick(Qt.Key_Return)
            compare(AppModel.selectedTrackerId, order[last])
        }

        function test_tabReachesTheRowsAndTheArrowsWalkThem() {
            before.forceActiveFocus()
            verify(before.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(screen.walk.activeFocus, "Tab gives the rows the keyboard")
            // Nothing chosen yet: Down chooses the first row, then walks on.
            const order = screen.rows.walkOrder
            keyClick(Qt.Key_Down)
            compare(AppModel.chosenTrackerId, order[0])
            keyClick(Qt.Key_Down)
            compare(AppModel.chosenTrackerId, order[1])
            // Up on the first row keeps it and keeps the key.
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(AppModel.chosenTrackerId, order[0])
            verify(screen.walk.activeFocus)
        }

        function test_deleteOnAChosenRowHintsAndKeepsTheThing() {
            const order = screen.rows.walkOrder
            const count = screen.rows.count
            const template = Texts.plain("edit.deleteThingHint")
            const hintStart = template.substring(0, template.indexOf("{1}"))
            verify(hintStart.length > 3)
            AppModel.chosenTrackerId = order[1]
            tryVerify(() => screen.walk.activeFocus, patience)
            for (const key of [Qt.Key_Delete, Qt.Key_Backspace]) {
                AppModel.closeToast()
                keyClick(key)
                tryVerify(() => AppModel.hasToast && AppModel.toastText.startsWith(hintStart), patience)
                compare(screen.rows.count, count)
                compare(AppModel.chosenTrackerId, order[1])
            }
            // With a modifier the key is not the list's.
            AppModel.closeToast()
            keyClick(Qt.Key_Delete, Qt.ShiftModifier)
            verify(!AppModel.hasToast)
            AppModel.closeToast()
        }

        function test_doneAsksThenCompletes() {
            const id = doneableRow()
            verify(id !== "")
            const before = screen.rows.indexOf(id)
            const status = screen.rows.value(id, "statusText")
            const alert = pressDone(id)
            let confirm = null
            function find(item) {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (child.text === Texts.plain("done.confirm") && child.answerRole !== undefined)
                        confirm = child
                    find(child)
                }
            }
            find(alert.contentItem)
            verify(confirm !== null)
            mouseClick(confirm)
            tryCompare(alert, "visible", false, patience)
            // Completed: the thing left its place or its status changed.
            tryVerify(() => screen.rows.indexOf(id) !== before || screen.rows.value(id, "statusText") !== status, patience)
        }

        function test_cancelLeavesTheThing() {
            const id = doneableRow()
            const before = screen.rows.indexOf(id)
            const status = screen.rows.value(id, "statusText")
            const alert = pressDone(id)
            keyClick(Qt.Key_Escape)
            tryCompare(alert, "visible", false, patience)
            compare(screen.rows.indexOf(id), before)
            compare(screen.rows.value(id, "statusText"), status)
            compare(AppModel.chosenTrackerId, id)
        }
    }
}
