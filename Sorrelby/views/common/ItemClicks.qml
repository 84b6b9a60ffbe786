import QtQuick
import Sorrelby

// Clicks on an item, over its whole rectangle: a single click runs `choose` (when
// given), a double click `open`; a third click opens again. No click waits for a
// second one. A press that moves past the drag threshold is no click, and the press
// stays visible to the handlers around (a keyboard walk takes the focus with it).
TapHandler {
    id: clicks

    // Functions without arguments; `choose` may be left out.
    property var choose: null
    property var open: null

    acceptedButtons: Qt.LeftButton
    gesturePolicy: TapHandler.DragThreshold

    onTapped: {
        const action = Interactions.clickAction(tapCount, typeof choose === "function")
        if (action === Interactions.Open && typeof open === "function")
            open()
        else if (action === Interactions.Choose)
            choose()
    }
}
