import QtQuick
import QtQuick.Controls
import Sorrelby

// The rows of a thing's menu, put at the top of `menu` each time it is about to open,
// so that the menu always shows what the thing offers now and the menu's own entries
// follow them. No icons, no shortcuts.
QtObject {
    id: rows

    property Menu menu
    property string trackerId

    property var made: []

    // Takes out the rows of the last opening and puts in today's.
    function build() {
        if (!menu)
            return
        // Removing an item destroys it.
        for (const item of made)
            menu.removeItem(item)
        const next = []
        const items = Widgets.thingMenuItems(trackerId)
        for (let i = 0; i < items.length; ++i) {
            const row = items[i]
            const item = row.separator ? separator.createObject(null)
                                       : button.createObject(null, { text: row.title, menuAction: row.action })
            menu.insertItem(i, item)
            next.push(item)
        }
        made = next
    }

    readonly property Connections opening: Connections {
        target: rows.menu
        // While the menu goes with its row, it no longer offers its signals.
        ignoreUnknownSignals: true
        function onAboutToShow() { rows.build() }
    }

    readonly property Component button: Component {
        MenuItem {
            // An AppModel.ThingMenuAction.
            property int menuAction
            onTriggered: AppModel.runThingMenuAction(rows.trackerId, menuAction)
        }
    }
    readonly property Component separator: Component { MenuSeparator {} }
}
