import QtQuick
import QtQuick.Controls
import Sorrelby

// The actions menu of one thing, for a card's, a row's or a block's context menu.
Menu {
    id: menu

    property string trackerId

    readonly property ThingMenuItems rows: ThingMenuItems {
        menu: menu
        trackerId: menu.trackerId
    }
}
