import QtQuick
import Sorrelby

// A pile row's clicks and menu, laid under its card (anchors.fill its parent, below
// it): a click chooses the thing, a double click opens it, a secondary click shows the
// thing menu. The card's own buttons keep their clicks.
Item {
    id: modifiers

    property string trackerId

    anchors.fill: parent

    ItemClicks {
        choose: () => { AppModel.chosenTrackerId = modifiers.trackerId }
        open: () => { AppModel.selectedTrackerId = modifiers.trackerId }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    MenuOnDemand {
        id: menu
        sourceComponent: ThingMenu {
            trackerId: modifiers.trackerId
        }
    }
}
