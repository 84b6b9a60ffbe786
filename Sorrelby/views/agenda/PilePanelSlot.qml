import QtQuick
import Sorrelby

// Least form until the pile panel lands: where the agenda screen puts the pile panel,
// with the panel's one input, the edge that borders the agenda ("leading" beside it,
// "top" below it). Swap the placeholder for `PilePanel { edge: slot.edge }`.
Item {
    id: slot
    objectName: "pilePanelSlot"

    property string edge: "leading"

    Rectangle {
        anchors.fill: parent
        color: Theme.cream
        Rectangle {
            width: slot.edge === "leading" ? 1 : parent.width
            height: slot.edge === "leading" ? parent.height : 1
            color: Theme.creamDeep
        }
        ScreenPlaceholder {
            anchors.fill: parent
            titleKey: "pile.title"
            symbol: "tray.and.arrow.down"
        }
    }
}
