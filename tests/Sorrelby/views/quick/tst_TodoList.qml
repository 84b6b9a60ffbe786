import QtQuick
import QtTest
import Sorrelby

// The to-do list over the demonstration state: the arrows walk the rows across the
// groups and Return opens the chosen thing; done asks first, then completes the thing
// cancelling leaves it as it was.
Item {
    id: host
    width: 640
    height: 900

    TodoListView {
        id: screen
        anchors.fill: parent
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
                if (Pile.cardActions(id, false).some(button => button.kind === "confirmDone"))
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
            tryVerify(() => screen.rows.count > 2 && screen.rows.content === "list", patience)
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
