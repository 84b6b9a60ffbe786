import QtQuick
import QtQuick.Controls
import QtTest
import Sorrelby

// The done confirmation's keys and buttons, and the bookmark button's press and room.
Item {
    id: root
    width: 800
    height: 600

    property bool asking: false

    DoneConfirmation {
        id: confirmation
        open: root.asking
        trackerId: "demo-plants"
        onClosed: root.asking = false
    }
    SignalSpy { id: confirmed; target: confirmation; signalName: "confirmed" }
    SignalSpy { id: closings; target: confirmation; signalName: "closed" }

    Row {
        id: row
        y: 100
        BookmarkButton { id: active; trackerId: "demo-eyes"; ribbonWidth: 20; ribbonHeight: 28 }
        BookmarkButton { id: hidden; trackerId: "demo-plants"; isActive: false; ribbonWidth: 20; ribbonHeight: 28 }
        Rectangle { id: after; width: 10; height: 10 }
    }

    TestCase {
        name: "ItemWidgets"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function init() {
            failOnWarning(/.*/)
            confirmed.clear()
            closings.clear()
        }

        function cleanup() { root.asking = false }

        function alert() { return confirmation.alert }

        function ask() {
            root.asking = true
            tryCompare(alert(), "opened", true, patience)
            verify(alert().message !== "")
        }

        function test_returnCancels() {
            ask()
            keyClick(Qt.Key_Return)
            tryCompare(alert(), "visible", false, patience)
            compare(confirmed.count, 0)
            compare(closings.count, 1)
            compare(root.asking, false)
        }

        function test_escapeCancels() {
            ask()
            keyClick(Qt.Key_Escape)
            tryCompare(alert(), "visible", false, patience)
            compare(confirmed.count, 0)
            compare(closings.count, 1)
        }

        function test_confirmButtonConfirmsOnce() {
            ask()
            let confirm = null
            function find(item) {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (child.text === Texts.plain("done.confirm") && child.answerRole !== undefined)
                        confirm = child
                    find(child)
                }
            }
            find(alert().contentItem)
            verify(confirm !== null)
            mouseClick(confirm)
            tryCompare(alert(), "visible", false, patience)
            compare(confirmed.count, 1)
            compare(closings.count, 1)
        }

        function test_inactiveWithoutBookmarkTakesNoRoom() {
            compare(hidden.visible, false)
            compare(hidden.width, 0)
            compare(after.x, active.width)
        }

        function test_pressingTheRibbonRemovesTheBookmark() {
            compare(active.bookmarked, true)
            compare(active.look.text, Texts.plain("bookmark.remove"))
            mouseClick(active)
            tryCompare(active, "bookmarked", false, patience)
            compare(active.look.text, Texts.plain("bookmark.add"))
            // Without showsEmpty it stays in its frame, unseen and deaf.
            compare(active.width, 20)
            compare(active.look.takesClicks, false)
        }
    }
}
