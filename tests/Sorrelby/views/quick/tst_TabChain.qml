import QtQuick
import QtTest
import Sorrelby

// Tab walks the main window's content the same way on every round: a list or grid
// that walks with the arrows (the week, the to-do list) and the pile keep their own
// stops after the keyboard went through them and left (the scope used to send Tab back
// to the item inside that last had the keyboard, passing over every stop before it).
Item {
    id: host
    width: 1180
    height: 800

    RootView { anchors.fill: parent }

    TestCase {
        name: "TabChain"
        when: windowShown

        // The focus stops of one round of Tab, from the item that has the keyboard.
        function round() {
            const first = host.Window.activeFocusItem
            const stops = []
            for (let i = 0; i < 60; ++i) {
                keyClick(Qt.Key_Tab)
                const item = host.Window.activeFocusItem
                stops.push(item)
                if (item === first)
                    return stops
            }
            fail("Tab never came back to where it started")
        }

        function test_everyRoundStopsAtTheSameItems_data() {
            return [{ tag: "agenda", screen: UiState.Agenda }, { tag: "todo", screen: UiState.Todo }]
        }
        function test_everyRoundStopsAtTheSameItems(data) {
            AppModel.screen = data.screen
            waitForRendering(host)
            keyClick(Qt.Key_Tab)
            const once = round()
            verify(once.length > 3)
            compare(round(), once)
        }
    }
}
